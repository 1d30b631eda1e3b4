/*
 * Tests for the fixed-width record layouts. They cover how a line is assembled from a record's
 * values and how a field is refused when its value would break the line. The generic path
 * `construirLinea` takes QVariants and returns text. The stored-value path `construirLineaAnsi`
 * reads each column through a `FuenteValores` and returns ANSI bytes. Both paths must agree on the
 * text and on the refusal for every field format and every kind of value. Further tests check that
 * `cabeEnCampo` and `superficieNoCabe` predict a refusal exactly when the line builder would make
 * one, including at the rounding edge of a decimal field.
 */
#include "export/Disposiciones.h"

#include "common/Validadores.h"
#include "support/Soporte.h"

#include "platform/text/Ansi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace pi {
namespace {

// A record of each kind of field the layouts use, to see how a line is built and refused.
// A refusal as "«description» (NAME) reason.", empty when there is none.
QString texto(const RechazoCampo& r) {
    // With no refused field this is an empty string, so comparing two refusals through `texto`
    // counts "neither refused" as equal.
    if (!r.campo) return {};
    return QStringLiteral("«%1» (%2) %3.")
        .arg(QString::fromUtf8(r.campo->descripcion), QLatin1String(r.campo->nombre), r.motivo);
}

// The layout is 30 places: the 3-character prefix plus field widths 1 + 5 + 8 + 2 + 8 + 3.
// `CANTIDAD` keeps 2 decimals, and `HUECO` takes two extra arguments, 0 and false.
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
    RechazoCampo rechazo;
    // FECHA gets no value, so it is written as eight blanks. HUECO is given "xx", but a `Blancos`
    // field writes only blanks.
    ValoresRegistro v = {{"MODALIDAD", QStringLiteral(" A ")},
                         {"NOMBRE", QStringLiteral("Ana")},
                         {"CANTIDAD", 12.5},
                         {"HUECO", QStringLiteral("xx")},
                         {"OPCIONAL", QString()}};
    // Trace of the expected line: "PRU", then " A " trimmed to "A", then "Ana" padded to 5. Next,
    // 12.5 with 2 decimals becomes 1250, zero-filled to 8 as "00001250". After that come 2 + 8 + 3
    // = 13 blanks for HUECO, FECHA and the empty OPCIONAL.
    EXPECT_EQ(construirLinea(kPrueba, v, &rechazo), QStringLiteral("PRUAAna  00001250          "
                                                                   "   "));
    EXPECT_EQ(rechazo.campo, nullptr);
    // Without a modality the line is one shorter; a long name moves the rest right.
    v.insert(QStringLiteral("MODALIDAD"), QString());
    v.insert(QStringLiteral("NOMBRE"), QStringLiteral("Ana María"));
    EXPECT_EQ(construirLinea(kPrueba, v, &rechazo), QStringLiteral("PRUAna María00001250          "
                                                                   "   "));
    // `longitud` adds up the declared widths, not the length of a built line; the second line
    // above is longer than 30.
    EXPECT_EQ(kPrueba.longitud(), 30);
    // Positions count from 1 and include the prefix: "PRU" takes 1–3, MODALIDAD 4 and NOMBRE 5–9,
    // so CANTIDAD starts at 10 and ends at 17.
    EXPECT_EQ(kPrueba.posicion(QStringLiteral("CANTIDAD")), 10);
    EXPECT_STREQ(kPrueba.campoEnPosicion(17)->nombre, "CANTIDAD");
    // Position 3 lies inside the prefix, which belongs to no field.
    EXPECT_EQ(kPrueba.campoEnPosicion(3), nullptr);
}

// Each case sets one field on top of a valid CANTIDAD. `motivo` only needs to be a substring of
// the refusal text, so a case can check the description, the name or the reason on its own.
TEST(Disposiciones, ValoresQueRompenElRegistro) {
    const struct {
        const char* campo;
        QVariant valor;
        const char* motivo;
    } casos[] = {
        {"CANTIDAD", QVariant(), "«cantidad» (CANTIDAD) está vacío"},
        {"CANTIDAD", QStringLiteral(" "), "(CANTIDAD) está vacío"},
        {"CANTIDAD", QStringLiteral("mucho"), "(CANTIDAD) no es un número"},
        {"NOMBRE", QStringLiteral("a\nb"), "(NOMBRE) contiene un salto"},
        {"NOMBRE", QStringLiteral("a\rb"), "contiene un salto de línea"},
        {"NOMBRE", QStringLiteral("Ω"), "contiene el carácter «Ω»"},
        // Any other control character, at either end too: only the blank is trimmed.
        {"NOMBRE", QString::fromLatin1("a\0b", 3),
         "(NOMBRE) contiene un carácter de control (código 0), que el "
         "fichero no admite"},
        // A tab, as a paste leaves it, in words the user knows; DEL as the others.
        {"NOMBRE", QStringLiteral("\tab"),
         "(NOMBRE) contiene un tabulador, que el fichero no admite"},
        {"NOMBRE",
         QStringLiteral("a\x7F"
                        "b"),
         "(NOMBRE) contiene un carácter de control (código 127), que "
         "el fichero no admite"},
        {"MODALIDAD", QStringLiteral(" \x1F "),
         "(MODALIDAD) contiene "
         "un carácter de control (código 31)"},
        {"OPCIONAL", QStringLiteral("1\x01"),
         "(OPCIONAL) contiene un "
         "carácter de control (código 1)"},
    };
    for (const auto& c : casos) {
        // CANTIDAD starts valid so that only the field under test can refuse. For the CANTIDAD
        // cases, `insert` replaces this value.
        ValoresRegistro v = {{"CANTIDAD", 1}};
        v.insert(QLatin1String(c.campo), c.valor);
        RechazoCampo rechazo;
        // A refused line comes back empty; the case's reason is printed when it does not.
        EXPECT_TRUE(construirLinea(kPrueba, v, &rechazo).isEmpty()) << c.motivo;
        EXPECT_TRUE(texto(rechazo).contains(QString::fromUtf8(c.motivo)))
            << texto(rechazo).toStdString();
    }
    // Windows-1252 has the euro sign, the guillemets and a literal "?".
    RechazoCampo rechazo;
    // The value has characters outside ASCII that the encoding holds, so the line is built with no
    // refusal.
    EXPECT_FALSE(
        construirLinea(kPrueba, {{"NOMBRE", QStringLiteral("€«?»")}, {"CANTIDAD", 0}}, &rechazo)
            .isEmpty());
    EXPECT_EQ(rechazo.campo, nullptr);
}

// One value offered as the database stores it, as the export reads a row's column.
class UnAlmacenado : public FuenteValores {
  public:
    // The UTF-8 bytes are kept as a member so that the pointer handed out in `a.texto` stays valid
    // for as long as this object lives.
    explicit UnAlmacenado(const QVariant& v) : v_(v), utf8_(v.toString().toUtf8()) {}
    // The column index is ignored, and one value answers every column. An invalid QVariant is
    // passed as null, a qlonglong as an integer and a double as a real. Any other type, whether a
    // QString, a QByteArray or a plain int, is passed as UTF-8 text with its byte length.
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
    // The generic reading gives back the same QVariant, so both paths start from one value.
    QVariant valor(size_t) const override { return v_; }

  private:
    QVariant v_;
    QByteArray utf8_;
};

// Values read straight from a row give each field what the field's formatter gives the
// same value, or the same refusal.
TEST(Disposiciones, ValorAlmacenadoComoSuFormateador) {
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    // The values cover nulls, integers, and doubles at rounding edges such as 2.675, -0.004 and
    // 0.1 + 0.2. They also include texts with blanks, valid and impossible dates, control
    // characters, byte arrays, and a number written with a comma.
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
                                t("a\tb"),
                                t("\x1B"),
                                t("a\x7F"),
                                QString::fromLatin1("a\0b", 3),
                                QByteArray("x\x01", 2),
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
             // A null reaches this formatter as an empty string, so a missing optional number is
             // compared with what the formatter writes for an empty text.
             return sCampoNumericoOpcional(v.isNull() ? QVariant(QString()) : v, 6);
         }},
        {FormatoCampo::Fecha, [](const QVariant& v) { return sCampoFecha(v); }},
        {FormatoCampo::Decimal, [](const QVariant& v) { return sCampoDecimal(v, 6, 2); }},
        {FormatoCampo::SinRelleno,
         [](const QVariant& v) { return sRellenarDerecha(sTextoValor(v), 0, QString()); }},
    };
    for (const auto& f : formatos) {
        // The field has width 6 and 2 decimals, the same width and decimals each formatter is
        // called with.
        const DisposicionRegistro d = {"PRU", "", {{"V", "valor", 6, f.formato, 2}}};
        for (const QVariant& v : valores) {
            const std::string caso = QStringLiteral("formato %1, valor «%2»")
                                         .arg(int(f.formato))
                                         .arg(v.toString())
                                         .toStdString();
            RechazoCampo rechazoGeneral;
            const QString general = construirLinea(d, {v}, &rechazoGeneral);
            RechazoCampo rechazo;
            const QByteArray directo = construirLineaAnsi(d, UnAlmacenado(v), &rechazo);
            // The ANSI bytes are decoded before comparing, so both paths must give the same
            // characters, not merely the same length.
            EXPECT_EQ(text::desdeAnsi(directo), general) << caso;
            EXPECT_EQ(texto(rechazo), texto(rechazoGeneral)) << caso;
            // The line is compared with the formatter's output only when the field was accepted; a
            // refused line is empty on both paths.
            if (!rechazo.campo) {
                EXPECT_EQ(general, QStringLiteral("PRU") + f.formateador(v)) << caso;
            }
        }
    }
}

// A number never takes more places than its field: the rest of the line would move and be
// misread. The value read as stored and the value a writer gives are refused alike, naming
// the field's width; a value that fits is written as before, and a text is still whole.
TEST(Disposiciones, UnNumeroMasAnchoQueSuCampoSeRechaza) {
    using F = FormatoCampo;
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    const struct {
        F formato;
        int ancho;
        QVariant valor;
        const char* esperado;  // the field as written, or the refusal after the field
    } casos[] = {
        {F::Numerico, 4, qlonglong(9999), "9999"},
        {F::Numerico, 4, qlonglong(10000),
         "contiene «10000», que ocupa 5 posiciones y el campo sólo tiene 4 (admite como máximo "
         "9999)."},
        {F::Numerico, 4, t(" 12345 "), "contiene «12345», que ocupa 5 posiciones"},
        {F::Numerico, 4, 10000.0, "contiene «10000», que ocupa 5 posiciones"},
        {F::Numerico, 5, qlonglong(-1000), "-1000"},
        {F::Numerico, 5, qlonglong(-10000), "contiene «-10000», que ocupa 6 posiciones"},
        {F::NumericoOpcional, 4, qlonglong(12345),
         "contiene «12345», que ocupa 5 posiciones y el campo sólo tiene 4 (admite como máximo "
         "9999)."},
        {F::Decimal, 9, 0.25, "000250000"},
        {F::Decimal, 9, 999.999999, "999999999"},
        {F::Decimal, 9, -99.999999, "-99999999"},
        {F::Decimal, 9, 1000.0,
         "contiene «1000», que ocupa 10 posiciones y el campo sólo tiene 9 (admite como máximo "
         "999,999999)."},
        {F::Decimal, 9, qlonglong(5000), "contiene «5000», que ocupa 10 posiciones"},
        {F::Decimal, 9, t("5000"), "contiene «5000», que ocupa 10 posiciones"},
        {F::Decimal, 9, 999.9999996, "contiene «999,9999996», que ocupa 10 posiciones"},
        {F::Decimal, 9, -100.0, "contiene «-100», que ocupa 10 posiciones"},
        {F::Alfanumerico, 4, t("ABCDEF"), "ABCDEF"},
    };
    for (const auto& c : casos) {
        // Every case uses 6 decimals. For the Decimal field of width 9 that leaves three integer
        // places, so the largest value is 999,999999 and 0.25 is written as 250000 zero-filled to
        // "000250000".
        const DisposicionRegistro d = {"PRU", "", {{"V", "valor", c.ancho, c.formato, 6}}};
        const std::string caso =
            QStringLiteral("%1 en %2").arg(c.valor.toString()).arg(c.ancho).toStdString();
        const QString esperado = QString::fromUtf8(c.esperado);
        // Only refusal texts mention "posiciones", so each expected string also marks whether the
        // value fits. "ABCDEF" in 4 places counts as fitting because text is written whole.
        const bool cabe = !esperado.contains(QStringLiteral("posiciones"));
        // `cabeEnCampo` must predict, without building a line, the same verdict the line builder
        // reaches.
        EXPECT_EQ(cabeEnCampo(d.campos[0], c.valor), cabe) << caso;
        RechazoCampo rechazoDado, rechazoAlmacenado;
        const QString dado = construirLinea(d, {c.valor}, &rechazoDado);
        const QByteArray almacenado =
            construirLineaAnsi(d, UnAlmacenado(c.valor), &rechazoAlmacenado);
        // Both paths must refuse with the same wording: the description, the name and then the
        // reason.
        for (const RechazoCampo& rechazo : {rechazoDado, rechazoAlmacenado}) {
            if (cabe) {
                EXPECT_EQ(texto(rechazo), QString()) << caso;
                continue;
            }
            EXPECT_TRUE(texto(rechazo).startsWith(QStringLiteral("«valor» (V) ") + esperado))
                << texto(rechazo).toStdString();
        }
        // A refused field leaves both lines empty, and the ANSI line decodes to exactly the text
        // line.
        EXPECT_EQ(dado, cabe ? QStringLiteral("PRU") + esperado : QString()) << caso;
        EXPECT_EQ(text::desdeAnsi(almacenado), dado) << caso;
    }
}

// A grouping parcel's surface is refused as too wide exactly when its PAR line would refuse
// it, also at the edge of the field, where the decimal rule's rounding decides.
TEST(Disposiciones, UnaSuperficieCabeComoLaEscribeSuLinea) {
    // This is the surface field of the program's PAR record, nine places with six decimals.
    const CampoRegistro& campo = *campoRegistro("PAR", "N_SUPERFICIE");
    // The cases step one representable double at a time around 999.9999995. That is where rounding
    // to six decimals crosses from 999,999999 to 1000,000000, which needs ten places. They also
    // include huge values and infinity.
    const double casos[] = {0.000001,
                            12.5,
                            999.5,
                            999.999998,
                            std::nextafter(999.999999, 0.0),
                            999.999999,
                            999.9999994,
                            std::nextafter(999.9999995, 0.0),
                            999.9999995,
                            std::nextafter(999.9999995, 2000.0),
                            1000,
                            5000,
                            1e300,
                            -99.9999994,
                            -99.9999995,
                            std::numeric_limits<double>::infinity()};
    for (const double s : casos) {
        SCOPED_TRACE(QString::number(s, 'g', 17).toStdString());
        // The optional message from `superficieNoCabe` must be present exactly when the field
        // refuses the value.
        EXPECT_EQ(superficieNoCabe(s, QStringLiteral("HAS.")).has_value(), !cabeEnCampo(campo, s));
    }
    EXPECT_FALSE(superficieNoCabe(999.999999, QStringLiteral("HAS.")));
    EXPECT_TRUE(superficieNoCabe(999.9999995, QStringLiteral("HAS.")));
}

// Every surface field is asked alike: a surface wider than its field, or other than zero
// that the field would write as zero (the decimal rule rounds it), does not fit, with what the
// field admits; at the edge the rule's rounding decides.
TEST(Disposiciones, UnaSuperficieQueSuCampoNoGuardaTalCualNoCabe) {
    const CampoRegistro& par = *campoRegistro("PAR", "N_SUPERFICIE");
    const CampoRegistro& exp = *campoRegistro("EXP", "N_SUPERFICIE");
    // %1 is the surface as measured, with a decimal comma and its unit; %2 is the minimum or
    // maximum the field admits.
    const QString mide = QStringLiteral("no cabe en el fichero de exportación: mide %1 y el "
                                        "fichero admite como %2 en su unidad.");
    const QString minimo = QStringLiteral("mínimo 0,000001");
    const struct {
        const CampoRegistro& campo;
        QVariant superficie;
        const char* unidad;
        QString motivo;  // empty when it fits
    } casos[] = {
        {par, 0.0, "HAS.", {}},
        {par, 0.000001, "HAS.", {}},
        {par, 0.0000005, "M2", {}},
        {par, 0.0000004, "M2", mide.arg("0,0000004 M2", minimo)},
        {par, 0.0000001, "HAS.", mide.arg("0,0000001 HAS.", minimo)},
        {par, -0.0000001, "HAS.", mide.arg("-0,0000001 HAS.", minimo)},
        {par, qlonglong(0), "HAS.", {}},
        {par, 1000.0, "HAS.", mide.arg("1000 HAS.", QStringLiteral("máximo 999,999999"))},
        {exp, 0.0000001, "HAS.", mide.arg("0,0000001 HAS.", minimo)},
        {exp, 1000.0, "HAS.", {}},
        {exp, 999999999999.0, "HAS.", {}},
        {exp, 1e12, "HAS.",
         mide.arg("1000000000000 HAS.", QStringLiteral("máximo 999999999999,999999"))},
        {exp, 1e21, "HAS.",
         mide.arg("1000000000000000000000 HAS.", QStringLiteral("máximo 999999999999,999999"))},
        {exp, 5e12, "M2",
         mide.arg("5000000000000 M2", QStringLiteral("máximo 999999999999,999999")) +
             QStringLiteral(" Indíquela en hectáreas: 500000000 HAS.")},
        {exp, 1e13, "M2",
         mide.arg("10000000000000 M2", QStringLiteral("máximo 999999999999,999999"))},
        {exp, QStringLiteral("12,5"), "HAS.", {}},
    };
    for (const auto& c : casos) {
        // Only the PAR field has width 9, so the width tells the two fields apart in the trace.
        SCOPED_TRACE(QStringLiteral("%1 %2 en %3")
                         .arg(c.superficie.toString(), QLatin1String(c.unidad),
                              QLatin1String(c.campo.ancho == 9 ? "PAR" : "EXP"))
                         .toStdString());
        // The three-argument form checks the field it is given. The two-argument form uses the PAR
        // field, as the last assertion shows.
        const std::optional<QString> noCabe =
            superficieNoCabe(c.superficie, QLatin1String(c.unidad), c.campo);
        EXPECT_EQ(noCabe.value_or(QString()), c.motivo);
    }
    // The grouping's parcels ask the PAR field.
    EXPECT_EQ(superficieNoCabe(0.0000001, QStringLiteral("HAS.")),
              superficieNoCabe(0.0000001, QStringLiteral("HAS."), par));
}

}  // namespace
}  // namespace pi
