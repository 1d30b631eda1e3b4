/*
 * Tests of the download helpers: the progress step chosen for a count, the message shown for each
 * download result, and the file that lists parcels with faulty codes. Each fixture test works in a
 * temporary folder with a scripted service installed. Every message or document the code asks to
 * show must therefore be expected, and it is recorded in llamadas for the checks that follow.
 * Expectations left unused fail the test when the fixture ends.
 */
#include "support/Soporte.h"
#include "templates/ErroresCodParcela.h"
#include "templates/ResultadoDescarga.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// Passed as the success text and expected back unchanged for a successful download.
const QString kExito = QStringLiteral("Los datos se han descargado correctamente. ");
const QString kProtegido = QStringLiteral(
    "El disco está protegido contra escritura. Es posible que ya exista un fichero Excel abierto "
    "con el mismo nombre y en la misma carpeta. En este caso, cierrelo o cambie la carpeta de "
    "destino, y vuelva a intentar la descarga de datos.");
const QString kNoEsPosible = QStringLiteral("No es posible generar el fichero excel.");
const QString kFichero = QStringLiteral("B12345678(ERRORES-CodParcela).xls");

class ErroresCodParcela : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString ruta() const { return dir.path(); }
    QString fichero(const QString& n) const { return dir.filePath(n); }
    // Declared last, so it is destroyed, and its script verified, before the folder is removed.
    test::GuionInstalado guion;
};

}  // namespace

// Pairs on both sides of each boundary: below 10, negatives included, 100; up to 99, 250; up to
// 999, 500; up to 9999, 1000; up to 999999, 1200; a million or more, 0.
TEST(PasoProgreso, FollowsTheCountsBoundaries) {
    const struct {
        long long cantidad;
        long paso;
    } casos[] = {{-5, 100},      {0, 100},     {9, 100},         {10, 250},    {99, 250},
                 {100, 500},     {999, 500},   {1000, 1000},     {9999, 1000}, {10000, 1200},
                 {999999, 1200}, {1000000, 0}, {5000000000LL, 0}};
    for (const auto& c : casos) EXPECT_EQ(lCalcularPasoProgreso(c.cantidad), c.paso) << c.cantidad;
}

TEST_F(ErroresCodParcela, EachResultGivesItsOwnMessage) {
    const struct {
        long resultado;
        QString mensaje;
    } casos[] = {{kDescargaCorrecta, kExito},
                 {errores::PermisoDenegado, kProtegido},
                 {kDescargaCancelada, QStringLiteral("El usuario ha cancelado la operación.")},
                 {errores::RutaInexistente, kNoEsPosible},
                 {errores::EntradaSalida, kNoEsPosible}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resultado);
        // One expectation per case, used up by the call, so a result showing another text fails at
        // once.
        guion->esperaMensaje(c.mensaje);
        MostrarResultadoDescarga(c.resultado, kExito);
        EXPECT_EQ(guion->llamadas().back().texto, c.mensaje);
        // Every result is shown as a message of kind "M".
        EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("M"));
    }
}

TEST_F(ErroresCodParcela, ReplacesThePreviousListAndHandsTheNewOneToTheShell) {
    const QString destino = fichero(kFichero);
    QFile viejo(destino);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // The 500 old bytes must all be gone, so the list replaces the file rather than writing over
    // its start.
    viejo.write(QByteArray(500, 'x'));
    viejo.close();

    guion->esperaDocumento(kFichero);
    const QString filas = QStringLiteral("\r\n'0102'\tÑ\r\n'0304'\t€");
    EXPECT_EQ(lGenerarErroresCodParcela(ruta(), QStringLiteral("B12345678"), filas), 0);
    EXPECT_EQ(guion->llamadas().back().texto, destino);
    // A fixed header line comes first, then the rows exactly as given, in Windows-1252: Ñ as 0xD1
    // and € as 0x80.
    EXPECT_EQ(test::leerFichero(destino),
              QByteArray("CODIGO PARCELA AGRICOLA\tN\xBA ORDEN P.A.\tIDENTIFICACI\xD3N P.A.\t"
                         "PROVINCIA\tMUNICIPIO\tPOLIGONO\tPARCELA\tRECINTO\tSUBRECINTO\t"
                         "SUPERFICIE PI\tU. MEDIDA\tVARIEDAD\r\n"
                         "\r\n'0102'\t\xD1\r\n'0304'\t\x80\r\n"));
}

TEST_F(ErroresCodParcela, TheNameKeepsOnlyLettersAndDigitsOfTheCifNif) {
    EXPECT_EQ(sNombreFicheroErroresCodParcela(QStringLiteral("B12345678")), kFichero);
    // Everything but letters and digits is dropped and letters are capitalised, so "../b-1234
    // 5678" names the same file as "B12345678".
    EXPECT_EQ(sNombreFicheroErroresCodParcela(QStringLiteral("../b-1234 5678")), kFichero);
    EXPECT_EQ(sNombreFicheroErroresCodParcela(QString()),
              QStringLiteral("(ERRORES-CodParcela).xls"));

    guion->esperaDocumento(kFichero);
    EXPECT_EQ(lGenerarErroresCodParcela(ruta(), QStringLiteral("../B/12345678"), {}), 0);
    // The slashes of the CIF/NIF create no subfolder: the one file lands in the given folder.
    EXPECT_EQ(QDir(ruta()).entryList(QDir::Files), QStringList{kFichero});
}

TEST_F(ErroresCodParcela, AFileThatCannotBeWrittenGivesItsErrorAndOpensNothing) {
    // A directory holding the list's name stands for a list open in the spreadsheet program.
    ASSERT_TRUE(QDir(ruta()).mkdir(kFichero));
    const struct {
        QString carpeta;
        long resultado;
    } casos[] = {
        // No process may create files in /sys, whoever runs the tests.
        {QStringLiteral("/sys"), errores::PermisoDenegado},
        {ruta(), errores::PermisoDenegado},
        {fichero(QStringLiteral("no-existe")), errores::RutaInexistente},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.carpeta.toStdString());
        // Each folder fails with its own number; none may ask the scripted service for anything.
        EXPECT_EQ(lGenerarErroresCodParcela(c.carpeta, QStringLiteral("B12345678"),
                                            QStringLiteral("\r\nx")),
                  c.resultado);
    }
    EXPECT_TRUE(guion->llamadas().empty());
    // The directory is not a file, so this shows that no failed write left a file behind.
    EXPECT_EQ(QDir(ruta()).entryList(QDir::Files), QStringList{});
}
