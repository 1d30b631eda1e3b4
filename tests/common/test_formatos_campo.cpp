/*
 * Checks the text each field formatter produces for a value and a width, as a file expects it. One
 * table of cases pairs a name, a call wrapped in a lambda and the exact expected text, and a
 * single loop compares them, so a new case needs only one more row. Separate tests cover the
 * rounding of decimals to a number of places at its edges, the es-ES text of a single value, the
 * left padding helper and the one-byte-per-character form of an accented field.
 */
#include "common/Validadores.h"

#include "platform/text/Ansi.h"
#include "support/Soporte.h"

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

namespace pi {
namespace {

// Expected texts for null or empty values: a numeric field reads as zeros and other fields as
// blanks of the same width, e.g. ceros(3) is "000".
QString ceros(int n) {
    return QString(n, QLatin1Char('0'));
}
QString blancos(int n) {
    return QString(n, QLatin1Char(' '));
}

// One row of the case table. nombre is streamed after a failing comparison so the report names the
// row. formatear is a lambda, so each formatter runs only inside the loop.
struct CasoFormato {
    const char* nombre;
    std::function<QString()> formatear;
    QString esperado;
};

TEST(FormatosCampo, CadaFormateadorComoElFicheroLoPide) {
    // nulo has no value and vacio holds an empty QString. The two differ for the optional numeric
    // field: empty gives blanks and null gives zeros.
    const QVariant nulo;
    const QVariant vacio = QString();
    // Wraps a UTF-8 literal as a text QVariant, so a case can hand a formatter text where it could
    // otherwise get a number.
    const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    // The width is a minimum: longer text or digits come back whole (12345 in width 3). Numeric
    // fields put the zeros before the minus sign (-3 in width 5 gives 000-3), write a REAL with a
    // comma and do not check for digits (AB gives 00AB). sCampoDecimal drops the comma after
    // scaling by the decimals: 12.5 at 2 places is 1250, padded with 14 zeros to width 18. Dates
    // come out day, month, year with no separators, whether given as a QDate, as 2010-03-05 or as
    // 05/03/2010.
    const CasoFormato casos[] = {
        {"texto recortado de blancos", [&] { return sCampoAlfanumerico(t("  abcdefg "), 10); },
         QStringLiteral("abcdefg   ")},
        {"texto largo entero", [&] { return sCampoAlfanumerico(t("abcdefghijkl"), 10); },
         QStringLiteral("abcdefghijkl")},
        {"texto nulo", [&] { return sCampoAlfanumerico(nulo, 4); }, blancos(4)},
        {"tabulador al principio", [&] { return sCampoAlfanumerico(t("\tab "), 5); },
         QStringLiteral("\tab  ")},
        {"número 7", [&] { return sCampoNumerico(7, 4); }, QStringLiteral("0007")},
        {"número largo entero", [&] { return sCampoNumerico(t("12345"), 3); },
         QStringLiteral("12345")},
        {"número nulo", [&] { return sCampoNumerico(nulo, 3); }, ceros(3)},
        {"número vacío", [&] { return sCampoNumerico(vacio, 3); }, ceros(3)},
        {"número sin comprobar cifras", [&] { return sCampoNumerico(t("AB"), 4); },
         QStringLiteral("00AB")},
        {"ceros antes del signo", [&] { return sCampoNumerico(-3, 5); }, QStringLiteral("000-3")},
        {"REAL entero sin decimales", [&] { return sCampoNumerico(12.0, 4); },
         QStringLiteral("0012")},
        {"REAL con coma", [&] { return sCampoNumerico(1.5, 4); }, QStringLiteral("01,5")},
        {"ceros a la izquierda es lo mismo", [&] { return sCerosIzquierda(12.0, 4); },
         QStringLiteral("0012")},
        {"opcional vacío", [&] { return sCampoNumericoOpcional(vacio, 4); }, blancos(4)},
        {"opcional nulo", [&] { return sCampoNumericoOpcional(nulo, 4); }, ceros(4)},
        {"opcional un blanco", [&] { return sCampoNumericoOpcional(t(" "), 4); }, ceros(4)},
        {"opcional número", [&] { return sCampoNumericoOpcional(7, 4); }, QStringLiteral("0007")},
        {"blancos delante", [&] { return sCampoNumericoBlancos(12, 5); }, QStringLiteral("   12")},
        {"blancos redondea", [&] { return sCampoNumericoBlancos(2.5, 3); }, QStringLiteral("  3")},
        {"blancos texto que no es número", [&] { return sCampoNumericoBlancos(t("x"), 3); },
         QStringLiteral("  x")},
        {"fecha nula", [&] { return sCampoFecha(nulo); }, blancos(8)},
        {"fecha vacía", [&] { return sCampoFecha(t("  ")); }, blancos(8)},
        {"fecha", [&] { return sCampoFecha(QDate(2010, 3, 5)); }, QStringLiteral("05032010")},
        {"fecha guardada", [&] { return sCampoFecha(t("2010-03-05")); },
         QStringLiteral("05032010")},
        {"fecha escrita", [&] { return sCampoFecha(t("05/03/2010")); }, QStringLiteral("05032010")},
        {"decimal 12,5", [&] { return sCampoDecimal(12.5, 18, 2); },
         ceros(14) + QStringLiteral("1250")},
        {"decimal 0", [&] { return sCampoDecimal(0, 18, 2); }, ceros(18)},
        {"decimal negativo", [&] { return sCampoDecimal(-2.5, 18, 2); },
         ceros(14) + QStringLiteral("-250")},
        {"superficie 3,25", [&] { return sCampoDecimal(3.25, 12, 6); },
         ceros(5) + QStringLiteral("3250000")},
        {"superficie mínima", [&] { return sCampoDecimal(0.000001, 9, 6); },
         QStringLiteral("000000001")},
        {"decimal de texto es-ES", [&] { return sCampoDecimal(t("1.234,5"), 8, 2); },
         QStringLiteral("00123450")},
        // The binary values just below 0.125 and 2.675 still round up, as their 15-digit
        // text does.
        {"0,125 a dos decimales", [&] { return sReglaDecimal(0.125, 2); }, QStringLiteral("013")},
        {"2,675 a dos decimales", [&] { return sReglaDecimal(2.675, 2); }, QStringLiteral("268")},
        {"-2,675 a dos decimales", [&] { return sReglaDecimal(-2.675, 2); },
         QStringLiteral("-268")},
    };
    // EXPECT_EQ does not stop the loop, so every row is checked even after one fails.
    for (const CasoFormato& c : casos) EXPECT_EQ(c.formatear(), c.esperado) << c.nombre;
}

// sReglaDecimal rounds to the places given and drops the decimal point. 999.9999996 to 6 places
// rounds up to 1000.000000, which is ten digits. -0.001 to 2 places becomes 000 with no minus
// sign.
TEST(FormatosCampo, ReglaDecimalEnSusBordes) {
    EXPECT_EQ(sReglaDecimal(999.9999996, 6), QStringLiteral("1000000000"));
    EXPECT_EQ(sReglaDecimal(-0.001, 2), QStringLiteral("000"));
    EXPECT_EQ(sReglaDecimal(qlonglong(7), 2), QStringLiteral("700"));
    // Numbers whose shortest text needs more than 15 digits, and a short one far from 1.
    EXPECT_EQ(sReglaDecimal(0.1 + 0.2, 2), QStringLiteral("030"));
    // Only 15 significant digits are kept: 1234567890123456.7 times 100 is 123456789012345670,
    // rounded to 123456789012346000.
    EXPECT_EQ(sReglaDecimal(1234567890123456.7, 2), QStringLiteral("123456789012346000"));
    // 1e20 at one place is 1 followed by 20 zeros, plus one more zero for the decimal.
    EXPECT_EQ(sReglaDecimal(1e20, 1), QStringLiteral("1") + QString(21, QLatin1Char('0')));
    // reglaDecimal gives the same digits as sReglaDecimal for a double and for a qint64, compared
    // here with plain character text.
    EXPECT_EQ(reglaDecimal(-2.675, 2), "-268");
    EXPECT_EQ(reglaDecimal(qint64(-7), 1), "-70");
    // A null variant and an empty string both give an empty result, not zeros.
    EXPECT_EQ(sReglaDecimal(QVariant(), 2), QString());
    EXPECT_EQ(sReglaDecimal(QString(), 2), QString());
}

TEST(FormatosCampo, TextoDeUnValorEnEsES) {
    EXPECT_EQ(sTextoValor(QVariant()), QString());
    EXPECT_EQ(sTextoValor(12.0), QStringLiteral("12"));
    EXPECT_EQ(sTextoValor(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(sTextoValor(-1234.25), QStringLiteral("-1234,25"));
    EXPECT_EQ(sTextoValor(qlonglong(9000000000)), QStringLiteral("9000000000"));
    EXPECT_EQ(sTextoValor(QDate(2024, 2, 29)), QStringLiteral("29/02/2024"));
    // A text is never read as a date or number.
    EXPECT_EQ(sTextoValor(QStringLiteral("2024-02-29")), QStringLiteral("2024-02-29"));
}

// sRellenarIzquierda trims blanks before padding on the left, so "  ab " in width 5 gives 000ab. A
// text longer than the width is returned whole.
TEST(FormatosCampo, RellenosYAcentosComoBytesDelFichero) {
    EXPECT_EQ(sRellenarIzquierda(QStringLiteral("  ab "), 5, QStringLiteral("0")),
              QStringLiteral("000ab"));
    EXPECT_EQ(sRellenarIzquierda(QStringLiteral("abcdef"), 3, QStringLiteral("0")),
              QStringLiteral("abcdef"));
    // The leading blank is dropped and two blanks bring the five letters to width 7. The expected
    // bytes are seven, one for each character.
    const QByteArray bytes = text::aAnsi(sCampoAlfanumerico(QStringLiteral(" ÑANDÚ"), 7));
    EXPECT_EQ(bytes, QByteArray("\xD1\x41\x4E\x44\xDA  ", 7));
}

}  // namespace
}  // namespace pi
