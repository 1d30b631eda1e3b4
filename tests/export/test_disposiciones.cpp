#include "export/Disposiciones.h"

#include "common/Validadores.h"
#include "support/Soporte.h"

#include "platform/text/Ansi.h"

#include <gtest/gtest.h>

#include <functional>

namespace pi {
namespace {

// A record of each kind of field the layouts use, to see how a line is built and refused.
const DisposicionRegistro kPrueba = {
    "PRU",
    "",
    {
        {"MODALIDAD", "modalidad", 1, FormatoCampo::SinRelleno},
        {"NOMBRE", "nombre", 5, FormatoCampo::Alfanumerico},
        {"CANTIDAD", "cantidad", 8, FormatoCampo::Decimal, 2},
        {"HUECO", "reservado", 2, FormatoCampo::Blancos, 0, false},
        {"FECHA", "fecha", 8, FormatoCampo::Fecha},
        {"OPCIONAL", "opcional", 3, FormatoCampo::NumericoOpcional},
    }};

TEST(Disposiciones, LineaConCadaClaseDeCampo) {
    QString rechazo;
    ValoresRegistro v = {{"MODALIDAD", QStringLiteral(" A ")},
                         {"NOMBRE", QStringLiteral("Ana")},
                         {"CANTIDAD", 12.5},
                         {"HUECO", QStringLiteral("xx")},
                         {"OPCIONAL", QString()}};
    EXPECT_EQ(construirLinea(kPrueba, v, 1, &rechazo), QStringLiteral("PRUAAna  00001250          "
                                                                      "   "));
    EXPECT_TRUE(rechazo.isEmpty());
    // Without a modality the line is one shorter; a long name moves the rest right.
    v.insert(QStringLiteral("MODALIDAD"), QString());
    v.insert(QStringLiteral("NOMBRE"), QStringLiteral("Ana María"));
    EXPECT_EQ(construirLinea(kPrueba, v, 1, &rechazo),
              QStringLiteral("PRUAna María00001250          "
                             "   "));
    EXPECT_EQ(kPrueba.longitud(), 30);
    EXPECT_EQ(kPrueba.posicion(QStringLiteral("CANTIDAD")), 10);
    EXPECT_STREQ(kPrueba.campoEnPosicion(17)->nombre, "CANTIDAD");
    EXPECT_EQ(kPrueba.campoEnPosicion(3), nullptr);
}

TEST(Disposiciones, ValoresQueRompenElRegistro) {
    const struct {
        const char* campo;
        QVariant valor;
        const char* motivo;
    } casos[] = {
        {"CANTIDAD", QVariant(), "«cantidad» (CANTIDAD) del registro PRU, fila 7, está vacío"},
        {"CANTIDAD", QStringLiteral(" "), "(CANTIDAD) del registro PRU, fila 7, está vacío"},
        {"CANTIDAD", QStringLiteral("mucho"),
         "(CANTIDAD) del registro PRU, fila 7, no es un número"},
        {"NOMBRE", QStringLiteral("a\nb"), "(NOMBRE) del registro PRU, fila 7, contiene un salto"},
        {"NOMBRE", QStringLiteral("a\rb"), "contiene un salto de línea"},
        {"NOMBRE", QStringLiteral("Ω"), "contiene el carácter «Ω»"},
    };
    for (const auto& c : casos) {
        ValoresRegistro v = {{"CANTIDAD", 1}};
        v.insert(QLatin1String(c.campo), c.valor);
        QString rechazo;
        EXPECT_TRUE(construirLinea(kPrueba, v, 7, &rechazo).isEmpty()) << c.motivo;
        EXPECT_TRUE(rechazo.contains(QString::fromUtf8(c.motivo))) << rechazo.toStdString();
    }
    // Windows-1252 has the euro sign, the guillemets and a literal "?".
    QString rechazo;
    EXPECT_FALSE(
        construirLinea(kPrueba, {{"NOMBRE", QStringLiteral("€«?»")}, {"CANTIDAD", 0}}, 1, &rechazo)
            .isEmpty());
    EXPECT_TRUE(rechazo.isEmpty());
}

// One value offered as the database stores it, as the export reads a row's column.
class UnAlmacenado : public FuenteValores {
  public:
    explicit UnAlmacenado(const QVariant& v) : v_(v), utf8_(v.toString().toUtf8()) {}
    bool almacenado(size_t, ValorAlmacenado& a) const override {
        using T = ValorAlmacenado::Tipo;
        switch (v_.typeId()) {
            case QMetaType::UnknownType:
                a.tipo = T::Nulo;
                break;
            case QMetaType::LongLong:
                a.tipo = T::Entero;
                a.entero = v_.toLongLong();
                break;
            case QMetaType::Double:
                a.tipo = T::Real;
                a.real = v_.toDouble();
                break;
            default:
                a.tipo = T::Texto;
                a.texto = utf8_.constData();
                a.largo = utf8_.size();
        }
        return true;
    }
    QVariant valor(size_t) const override { return v_; }

  private:
    QVariant v_;
    QByteArray utf8_;
};

// Values read straight from a row give each field what the field's formatter gives the
// same value, or the same refusal.
TEST(Disposiciones, ValorAlmacenadoComoSuFormateador) {
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    const QVariant valores[] = {QVariant(),
                                qlonglong(0),
                                qlonglong(42),
                                qlonglong(-7),
                                2.5,
                                0.000001,
                                999.999999,
                                2.675,
                                -0.004,
                                0.1 + 0.2,
                                1234567890123456.7,
                                1e20,
                                t(""),
                                t("  "),
                                t(" ab "),
                                t("007"),
                                t("2024-03-05"),
                                t("2024-02-30"),
                                t("0999-01-01"),
                                t("5/3/2024"),
                                t("2024-03-05 10:00:00"),
                                t("Peña"),
                                t("a\nb"),
                                t("1,5"),
                                t("x"),
                                QByteArray(" 12 "),
                                QByteArray("2024-03-05")};
    const struct {
        FormatoCampo formato;
        std::function<QString(const QVariant&)> formateador;
    } formatos[] = {
        {FormatoCampo::Alfanumerico, [](const QVariant& v) { return sCampoAlfanumerico(v, 6); }},
        {FormatoCampo::Numerico, [](const QVariant& v) { return sCampoNumerico(v, 6); }},
        {FormatoCampo::NumericoOpcional,
         [](const QVariant& v) {
             return sCampoNumericoOpcional(v.isNull() ? QVariant(QString()) : v, 6);
         }},
        {FormatoCampo::Fecha, [](const QVariant& v) { return sCampoFecha(v); }},
        {FormatoCampo::Decimal, [](const QVariant& v) { return sCampoDecimal(v, 6, 2); }},
        {FormatoCampo::SinRelleno,
         [](const QVariant& v) { return sRellenarDerecha(sTextoValor(v), 0, QString()); }},
    };
    for (const auto& f : formatos) {
        const DisposicionRegistro d = {"PRU", "", {{"V", "valor", 6, f.formato, 2}}};
        for (const QVariant& v : valores) {
            const std::string caso = QStringLiteral("formato %1, valor «%2»")
                                         .arg(int(f.formato))
                                         .arg(v.toString())
                                         .toStdString();
            QString rechazoGeneral;
            const QString general = construirLinea(d, {v}, 1, &rechazoGeneral);
            QString rechazo;
            const QByteArray directo = construirLineaAnsi(d, UnAlmacenado(v), 1, &rechazo);
            EXPECT_EQ(text::desdeAnsi(directo), general) << caso;
            EXPECT_EQ(rechazo, rechazoGeneral) << caso;
            if (rechazo.isEmpty())
                EXPECT_EQ(general, QStringLiteral("PRU") + f.formateador(v)) << caso;
        }
    }
}

}  // namespace
}  // namespace pi
