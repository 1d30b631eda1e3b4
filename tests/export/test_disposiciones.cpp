#include "export/Disposiciones.h"

#include "support/Soporte.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pi
