/*
 * Exercises the line files written and read as Windows-1252 with CR LF, including a write that
 * meets a full disk, and the Spanish number and date formats that must not depend on the machine's
 * locale.
 */
#include "platform/text/Ansi.h"
#include "platform/text/FormatoEs.h"
#include "support/DiscoPequeno.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

using namespace pi;

TEST(Ansi, WritesWindows1252WithCrLfAndReadsItBack) {
    test::CarpetaTemporal carpeta{false};
    const QString ruta = carpeta.fichero(QStringLiteral("a.txt"));
    ASSERT_TRUE(
        text::escribirLineasAnsi(ruta, {QStringLiteral("Polígono"), QStringLiteral("€ Ω")}));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every line ends in CR LF, the last one too. Ω has no Windows-1252 byte, so it is written as
    // '?' and reads back as '?', not as the original letter.
    EXPECT_EQ(f.readAll(), QByteArray("Pol\xEDgono\r\n\x80 ?\r\n"));
    QStringList lineas;
    ASSERT_TRUE(text::leerLineasAnsi(ruta, &lineas));
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("Polígono"), QStringLiteral("€ ?")}));
}

// A disk without room for the new lines: the earlier file stays whole, never an empty or
// shortened one in its place, and the reason says so, naming the file.
TEST(Ansi, AFullDiskKeepsTheEarlierFileAndSaysSo) {
    test::DiscoPequeno disco;
    // Without a small disk to mount, the test is skipped with DiscoPequeno's own reason.
    if (!disco.montado()) GTEST_SKIP() << disco.motivo();
    const QString ruta = disco.fichero(QStringLiteral("lista.xls"));
    ASSERT_TRUE(text::escribirLineasAnsi(ruta, {QStringLiteral("anterior")}));
    // The disk is filled after the first list is written, so only the second write lacks room.
    disco.llenar(0);
    QString error;
    EXPECT_FALSE(
        text::escribirLineasAnsi(ruta, {QStringLiteral("nueva"), QStringLiteral("lista")}, &error));
    EXPECT_EQ(
        error,
        QStringLiteral("No queda espacio en el disco para escribir el fichero «%1».").arg(ruta));
    // The earlier content survives byte for byte, so a failed write never truncates the file in
    // place.
    EXPECT_EQ(test::leerFichero(ruta), QByteArray("anterior\r\n"));
    // Only lista.xls is listed, hidden files included: no partial or side file is left behind by
    // the failed write.
    EXPECT_EQ(QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("lista.xls")});
}

TEST(Ansi, ReadsLfOnlyFiles) {
    test::CarpetaTemporal carpeta{false};
    const QString ruta = carpeta.fichero(QStringLiteral("b.txt"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes mix lone LF separators, a byte outside ASCII, an empty line and a last line with
    // no line end; all four come back as entries.
    f.write("uno\nA\xD1O\n\ntres");
    f.close();
    QStringList lineas;
    ASSERT_TRUE(text::leerLineasAnsi(ruta, &lineas));
    EXPECT_EQ(lineas, (QStringList{"uno", "AÑO", "", "tres"}));
}

TEST(FormatoEs, IndependentOfMachineLocale) {
    for (const char* loc : {"C", "en_US.UTF-8", "de_DE.UTF-8"}) {
        // The locale is changed both in the C library and as Qt's default, so neither one can leak
        // into the formatting.
        std::setlocale(LC_ALL, loc);
        // QLocale gets the name without its encoding part, e.g. "en_US" from "en_US.UTF-8".
        QLocale::setDefault(QLocale(QString::fromLatin1(loc).section('.', 0, 0)));
        EXPECT_EQ(text::formatoNumero(1234.5, 2), QStringLiteral("1.234,50")) << loc;
        // The third argument false drops the thousands dot, as the expected "1234,5" shows.
        EXPECT_EQ(text::formatoNumero(1234.5, 1, false), QStringLiteral("1234,5")) << loc;
        EXPECT_EQ(text::formatoNumero(-1234567.0, 0), QStringLiteral("-1.234.567")) << loc;
        EXPECT_EQ(text::formatoFecha(QDate(2024, 3, 5)), QStringLiteral("05/03/2024")) << loc;
        EXPECT_EQ(text::leerFecha(QStringLiteral("05/03/2024")), QDate(2024, 3, 5)) << loc;
        EXPECT_EQ(text::leerNumero(QStringLiteral("1.234,5")), 1234.5) << loc;
    }
    // Both locales go back to "C" so that later tests do not inherit the last one tried.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

TEST(FormatoEs, RejectsMalformedNumbersAndDates) {
    // Rejected: groups after a dot that are not three digits long, a dot with no comma after it,
    // inner spaces, trailing text, a lone sign or comma, more than one comma, and empty input.
    for (const char* s : {"", "1,2,3", "12.34,5", "abc", "1.2345,0", ",", "1.234.5", "1234.567",
                          "1 234", "-", "+,", "1,5x", "1,5 a"}) {
        EXPECT_FALSE(text::leerNumero(QString::fromLatin1(s)).has_value()) << s;
    }
    // Accepted: surrounding spaces, a leading '+' or '-', a missing integer or fractional part,
    // leading zeros and trailing fractional zeros.
    const std::pair<const char*, double> bien[] = {{"-0,5", -0.5}, {"1.234.567,89", 1234567.89},
                                                   {" 12 ", 12},   {"+3", 3},
                                                   {",5", 0.5},    {"5,", 5},
                                                   {"007", 7},     {"1,500000", 1.5}};
    for (const auto& [s, v] : bien) EXPECT_EQ(text::leerNumero(QString::fromLatin1(s)), v) << s;
    // A day the month does not have and the ISO form are both invalid; only dd/MM/yyyy is read.
    EXPECT_FALSE(text::leerFecha(QStringLiteral("31/02/2024")).isValid());
    EXPECT_FALSE(text::leerFecha(QStringLiteral("2024-03-05")).isValid());
}
