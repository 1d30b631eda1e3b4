// The import frame on the real files of tests/data/plantillas, read by a small reader of
// parcels (kind 2) or producers (kind 1): encodings and line ends, header, fields, the
// error list, all or nothing, the file choice and the number rule.
#include "common/DatosRejilla.h"
#include "platform/core/Contexto.h"
#include "platform/core/IndicadorProgreso.h"
#include "platform/core/NumerosError.h"
#include "support/DiscoPequeno.h"
#include "support/LecturaQueFalla.h"
#include "support/Soporte.h"
#include "ImportacionPrueba.h"
#include "templates/MarcoImportacion.h"
#include "templates/NumeroPlantilla.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace pi;

namespace {

// Shared opening of the frame's refusal messages. Each expected message appends its own cause to
// it, so the whole text is compared verbatim.
const QString kAntes = QStringLiteral("La importación de datos no se ha realizado porque el ");
// Expected text when a kind 2 (parcels) file lacks the mandatory header. The producers' version of
// this message is written out inside the header test's table.
const QString kCabeceraParcelas =
    kAntes + QStringLiteral("fichero carece de cabecera obligatoria. Puede descargar un fichero "
                            "Excel, con cabecera válida, pulsando el botón 'Descargar plantilla "
                            "parcelas'.");
// The leading blank is part of the message shown when rows of a parcels file go to the error list;
// it is compared verbatim.
const QString kListaParcelas = QStringLiteral(
    " Se ha generado un archivo con las parcelas que impiden continuar con la importación. Se "
    "abrirá el fichero para su revisión y estará guardado en el mismo directorio del archivo "
    "importado.");
// Ends in "Linea " so each test appends the line of the offending field, for example "6" for
// columnas-extra.txt.
const QString kColumnas = QStringLiteral(
    "La importación no se ha realizado porque en el fichero hay más columnas de las requeridas. "
    "Linea ");

// What the frame did to the form's bar.
struct ProgresoPrueba : IndicadorProgreso {
    // visible holds the bar's current state, while mostrada counts show calls. Together they let a
    // test check that the bar was shown once and hidden again by the end.
    bool visible = false;
    int mostrada = 0;
    // -1 means the frame never set the value. fijarLimites also moves valor back to the minimum,
    // as a new run starts from there.
    qint64 minimo = -1, maximo = -1, valor = -1;
    void mostrar() override {
        visible = true;
        ++mostrada;
    }
    void fijarLimites(qint64 mn, qint64 mx) override {
        minimo = mn;
        maximo = mx;
        valor = mn;
    }
    void fijarValor(qint64 v) override { valor = v; }
    void ocultar() override { visible = false; }
};

// The fixture holds a grid of ten columns with two earlier rows, a temporary folder, the installed
// script of expected dialogs and a recording bar. Most tests end by checking that a refused import
// left those two rows as they were.
class MarcoImportacion : public ::testing::Test {
  protected:
    MarcoImportacion() {
        // Ten columns fit the test reader's cells: eight values, then the field count and the line
        // number.
        datos.lNumColumnas = 10;
        // Two rows the grid held before the import.
        AgregarFilaMatriz({QStringLiteral("antes 1")}, datos);
        AgregarFilaMatriz({QStringLiteral("antes 2")}, datos);
    }

    // A copy of a data file in the test's folder, its version line made this program's.
    QString copia(const QString& nombre) {
        // An empty read means the data file is missing. It is reported here with its name instead
        // of surfacing later as a header refusal.
        QByteArray b = test::leerFichero(QStringLiteral(PI_TEST_DATA "/plantillas/") + nombre);
        EXPECT_FALSE(b.isEmpty()) << nombre.toStdString();
        // Data files write their version line with the @VERSION@ placeholder. Replacing it makes
        // the header match this program, so only files with another version, such as
        // cabecera-otra-version.txt, are refused for it.
        b.replace("@VERSION@", versionPrograma().toLatin1());
        const QString ruta = dir.filePath(nombre);
        EXPECT_TRUE(test::escribirFichero(ruta, b));
        return ruta;
    }

    // The test reader: province digits only, a surface by the number rule; the row's cells are
    // the eight values, then the line's field count and line number.
    LectorPlantilla lector(int tipo = 2) {
        // A fresh reader per import. recortar is set only for producers (kind 1), which is why
        // blanks past the last column count as a field for parcels and as nothing for producers.
        LectorPlantilla l;
        l.tipo = tipo;
        l.nombre = QStringLiteral("bImportarPrueba");
        l.recortar = tipo == 1;
        l.progreso = &progreso;
        l.fila = [tipo](FilaImportacion& f, std::span<QVariant> celdas) {
            const QStringList& v = f.valores();
            if (tipo == 2) {
                if (!esCifrasPlantilla(v[0])) f.error(QStringLiteral("ERROR PROVINCIA"));
                if (!leerSuperficiePlantilla(v[4])) f.error(QStringLiteral("ERROR SUPERFICIE"));
            }
            for (int c = 0; c < 8; ++c) celdas[c] = v[c];
            celdas[8] = f.campos();
            celdas[9] = f.linea();
        };
        return l;
    }

    // Each call copies the data file afresh, so the version placeholder is replaced again and an
    // earlier import's list does not affect the read.
    bool importar(const QString& nombre, int tipo = 2) {
        return bLeerPlantilla(lector(tipo), datos, copia(nombre));
    }

    // Row r's first cells as text. The default of 8 covers the file's values, and 10 adds the
    // field count and line number.
    QStringList fila(int r, int columnas = 8) const {
        QStringList l;
        for (int c = 0; c < columnas; ++c) l << datos.matriz(c, r).toString();
        return l;
    }

    // The data as on entry: its two rows and nothing after them.
    void comoAlEntrar() const {
        // Both the counter and the matrix's real row count are checked, since a refused import
        // must undo both. The content of row 1 shows the earlier rows were not overwritten.
        EXPECT_EQ(datos.lNumFilas, 2);
        EXPECT_EQ(datos.matriz.filas(), 2);
        EXPECT_EQ(datos.matriz(0, 1).toString(), QStringLiteral("antes 2"));
    }

    // Whether the bar showed at any message, report or opening while `importar` ran.
    bool barraAlDecirlo(const std::function<void()>& importar) {
        // The hook runs at every scripted call and ORs in the bar's state, so true means the bar
        // was still visible at some message, report or opening. It is cleared afterwards because
        // it captures this local.
        bool visible = false;
        guion->ponAlLlamar([&](const test::Llamada&) { visible |= progreso.visible; });
        importar();
        guion->ponAlLlamar({});
        return visible;
    }

    QTemporaryDir dir;
    test::GuionInstalado guion;
    ProgresoPrueba progreso;
    DatosRejilla datos;
};

}  // namespace

// One content saved in five encoding and line-end variants must give the same three rows. With the
// two earlier rows, that makes lNumFilas 5.
TEST_F(MarcoImportacion, OneContentInEveryEncodingAndLineEndGivesTheSameRows) {
    for (const char* nombre :
         {"parcelas-1252-crlf.txt", "parcelas-utf8-lf.txt", "parcelas-utf8bom-cr.txt",
          "parcelas-1252-cr-sinfin.txt", "parcelas-utf8-crlf-sinfin.txt"}) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(importar(QString::fromLatin1(nombre)));
        ASSERT_EQ(datos.lNumFilas, 5);
        EXPECT_EQ(fila(2, 10), (QStringList{"46", "250", "12", "345", "12.500000", "HAS.",
                                            "12345678Z", "1", "8", "4"}));
        // The blank line 5 is skipped but counted; a quoted field with ";" loses its quotes,
        // one without keeps them; values are upper-cased.
        EXPECT_EQ(fila(3, 10), (QStringList{"3", "14", "1", "7", "1.234,5", "M2.", "ABC;1",
                                            "\"ABC\"", "8", "6"}));
        // Trailing empty fields past the last column pass.
        EXPECT_EQ(fila(4, 10), (QStringList{"12", "40", "5", "6", "5.000", "HAS.",
                                            QStringLiteral("ÑAÑEZ"), "2", "10", "7"}));
        EXPECT_EQ(progreso.mostrada, 1);
        EXPECT_EQ(progreso.minimo, 0);
        EXPECT_EQ(progreso.maximo, 7);
        EXPECT_FALSE(progreso.visible);
        EXPECT_TRUE(guion->llamadas().empty());
        // The next file's rows go after the grid's own rows again.
        datos.lNumFilas = 2;
        datos.matriz.redimensionarFilas(2);
        progreso = {};
    }
}

// UTF-16 in either byte order, with or without a BOM, is refused with its own text before the bar
// is ever shown (mostrada stays 0).
TEST_F(MarcoImportacion, Utf16IsRefusedWithItsOwnMessage) {
    for (const char* nombre :
         {"parcelas-utf16le.txt", "parcelas-utf16be.txt", "parcelas-utf16le-sinbom.txt"}) {
        SCOPED_TRACE(nombre);
        guion->esperaMensaje(kAntes + QStringLiteral(
                                          "fichero está en Unicode (UTF-16). Guárdelo como "
                                          "texto delimitado por tabulaciones en Windows-1252 "
                                          "(ANSI) o UTF-8."));
        EXPECT_FALSE(importar(QString::fromLatin1(nombre)));
        comoAlEntrar();
        EXPECT_EQ(progreso.mostrada, 0);
    }
}

TEST_F(MarcoImportacion, HeaderLinesAreComparedWithoutTabsAndBlanks) {
    // A header-only file is refused as empty, while the same header followed by one blank line
    // passes but appends nothing. A parcels file read as producers gets the producers' download
    // hint.
    const struct {
        const char* fichero;
        int tipo;
        QString mensaje;  // "" when the file passes
        int filas;        // appended when it passes
    } casos[] = {
        {"cabecera-tabuladores.txt", 2, {}, 1},
        {"cabecera-mayusculas.txt", 2, kCabeceraParcelas, 0},
        {"cabecera-sin-acento.txt", 2, kCabeceraParcelas, 0},
        {"cabecera-otra-version.txt", 2, kCabeceraParcelas, 0},
        {"tres-lineas.txt", 2,
         kAntes + QStringLiteral("fichero está vacío o no posee la cabecera obligatoria."), 0},
        {"tres-lineas.txt", 1,
         kAntes + QStringLiteral("fichero está vacío  o no posee la cabecera obligatoria."), 0},
        {"tres-lineas-y-blanca.txt", 2, {}, 0},
        {"parcelas-1252-crlf.txt", 1,
         kAntes + QStringLiteral("fichero carece de cabecera obligatoria. Puede descargar un "
                                 "fichero Excel, con cabecera válida, pulsando el botón "
                                 "'Descargar plantilla productores'."),
         0},
    };
    // A message is scripted only for refused cases, and verificar checks it was shown. The rows
    // are reset after each case because passing cases append.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        if (!c.mensaje.isEmpty()) guion->esperaMensaje(c.mensaje);
        EXPECT_EQ(importar(QString::fromLatin1(c.fichero), c.tipo), c.mensaje.isEmpty());
        EXPECT_EQ(datos.lNumFilas, 2 + c.filas);
        EXPECT_FALSE(progreso.visible);
        guion->verificar();
        datos.lNumFilas = 2;
        datos.matriz.redimensionarFilas(2);
    }
}

TEST_F(MarcoImportacion, ANonEmptyFieldPastTheLastColumnStopsAtItsLine) {
    guion->esperaMensaje(kColumnas + QStringLiteral("6"));
    const bool visible =
        barraAlDecirlo([&] { EXPECT_FALSE(importar(QStringLiteral("columnas-extra.txt"))); });
    comoAlEntrar();
    // The bar is gone before the message.
    EXPECT_FALSE(visible);
    EXPECT_FALSE(progreso.visible);

    // Blanks past the last column are a field for the parcels, which take fields as they
    // stand, and nothing for the producers, who trim them.
    guion->esperaMensaje(kColumnas + QStringLiteral("4"));
    EXPECT_FALSE(importar(QStringLiteral("columnas-blanco-extra.txt")));
    comoAlEntrar();
    // The same kind of trailing blanks pass for producers because recortar trims them away.
    EXPECT_TRUE(importar(QStringLiteral("productores-blanco-extra.txt"), 1));
    ASSERT_EQ(datos.lNumFilas, 3);
    // Cells 6 and 7 hold the producers' postal code and province.
    EXPECT_EQ(fila(2).mid(6), (QStringList{"46001", "46"}));
    // The field count still includes the extra fields past the last column: 14.
    EXPECT_EQ(datos.matriz(8, 2).toInt(), 14);
}

// The list is written beside the imported file as its name plus "(ERRORES).xls". The last scripted
// call opens it, with the platform's separators.
TEST_F(MarcoImportacion, FaultyRowsGoToTheErrorListAndNoRowStays) {
    const QString ruta = copia(QStringLiteral("errores.txt"));
    const QString lista = ruta + QStringLiteral("(ERRORES).xls");
    guion->esperaMensaje(kListaParcelas).esperaDocumento(QStringLiteral("errores.txt(ERRORES).xls"));
    const bool visible =
        barraAlDecirlo([&] { EXPECT_FALSE(bLeerPlantilla(lector(), datos, ruta)); });
    comoAlEntrar();
    EXPECT_EQ(guion->llamadas().back().texto, QDir::toNativeSeparators(lista));
    // Gone before the message and the list's opening.
    EXPECT_FALSE(visible);
    EXPECT_FALSE(progreso.visible);
    EXPECT_EQ(test::leerFichero(lista),
              QByteArray("TIPO DE ERROR\tLINEA\tPROVINCIA\tMUNICIPIO\tPOLIGONO\tPARCELA\t"
                         "SUPERFICIE\tUNIDAD\tDNI/NIF\tRECINTO\r\n"
                         "ERROR PROVINCIA\t5\t4X\t250\t12\t345\t1\tHAS.\t12345678Z\t1\r\n"
                         "ERROR PROVINCIA\t7\tA\t250\t12\t345\t-3\tHAS.\t12345678Z\t1\r\n"
                         "ERROR SUPERFICIE\t7\tA\t250\t12\t345\t-3\tHAS.\t12345678Z\t1\r\n"));
    // Only the copied file and its list remain in the folder, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(MarcoImportacion, ACharacterOutsideWindows1252RefusesItsRow) {
    // The file is read as UTF-8 and each row's fields must fit Windows-1252. The refused field is
    // named in the record.
    const QString ruta = copia(QStringLiteral("caracteres-utf8.txt"));
    guion->esperaMensaje(kListaParcelas).esperaDocumento({});
    EXPECT_FALSE(bLeerPlantilla(lector(), datos, ruta));
    comoAlEntrar();
    // The row with the euro sign passes; the list writes the other character as "?".
    EXPECT_EQ(test::leerFichero(ruta + QStringLiteral("(ERRORES).xls")).split('\n').mid(1),
              (QList<QByteArray>{"ERROR CAR\xC1"
                                 "CTER NO V\xC1LIDO EN DNI/NIF\t5\t46\t250\t12\t345\t1\tHAS.\tW?1"
                                 "\t1\r",
                                 ""}));
}

TEST_F(MarcoImportacion, EveryRowIsCheckedForWindows1252AfterUpperCasing) {
    // The same value on two rows in a row is refused on both; "µ" fits the code page but its
    // capital does not.
    const QString fila = QStringLiteral("46\t250\t12\t345\t1\tHAS.\t");
    const QStringList lineas = cabeceraPlantilla(*tipoPlantilla(2)) +
                               QStringList{fila + QStringLiteral("W\u01411\t1"),
                                           fila + QStringLiteral("W\u01411\t1"),
                                           fila + QStringLiteral("12345678Z\t\u00B5"),
                                           fila + QStringLiteral("12345678Z\t1")};
    const QString ruta = dir.filePath(QStringLiteral("mayusculas.txt"));
    // Written as UTF-8 with CRLF, like a file saved by a spreadsheet program.
    ASSERT_TRUE(test::escribirFichero(ruta, lineas.join(QStringLiteral("\r\n")).toUtf8()));
    guion->esperaMensaje(kListaParcelas).esperaDocumento({});
    EXPECT_FALSE(bLeerPlantilla(lector(), datos, ruta));
    comoAlEntrar();
    const QString noValido = QStringLiteral("ERROR CARÁCTER NO VÁLIDO EN ");
    EXPECT_EQ(test::registrosErrores(ruta),
              (std::vector<test::Registro>{{noValido + QStringLiteral("DNI/NIF"), 4},
                                           {noValido + QStringLiteral("DNI/NIF"), 5},
                                           {noValido + QStringLiteral("RECINTO"), 6}}));
}

TEST_F(MarcoImportacion, AListThatCannotBeWrittenOpensNothingAndImportsNothing) {
    const QString ruta = copia(QStringLiteral("errores.txt"));
    // A folder of the list's name stands for a list still open in the spreadsheet program.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("errores.txt(ERRORES).xls")));
    guion->esperaMensaje(QStringLiteral(
        "El archivo de importación contiene errores y no ha sido posible cargar los datos. La "
        "aplicación ha intentado generear un fichero con los errores que impiden la importación, "
        "pero el disco está protegido contra escritura. Es posible que ya exista un fichero "
        "Excel abierto con el mismo nombre y en la misma carpeta. En este caso, cierrelo o "
        "cambie la carpeta de destino, y vuelva a intentar la importación de datos."));
    EXPECT_FALSE(bLeerPlantilla(lector(), datos, ruta));
    comoAlEntrar();
    // Only the message is shown. No list is opened and no rows are imported.
    EXPECT_EQ(guion->llamadas().size(), 1u);
    EXPECT_FALSE(progreso.visible);

    // Any other failure has its own text.
    guion->esperaMensaje(QStringLiteral("con los errores que impiden la importación, pero no ha "
                                        "sido posible."));
    // Writing into a folder that does not exist returns false and shows the other ending of the
    // message.
    EXPECT_FALSE(bGenerarErroresImportacion(QStringLiteral("x"),
                                            dir.filePath(QStringLiteral("no-existe/f.txt")),
                                            QStringLiteral("PRODUCTORES")));
}

// A disk without room for the error list: the user is told that the file has errors and that
// the list could not be written for want of space, naming it; an earlier list stays byte for
// byte, nothing is opened or imported, and no part of the new list is left.
TEST_F(MarcoImportacion, AFullDiskIsToldAndKeepsTheEarlierList) {
    test::DiscoPequeno disco;
    // The small disk may not be available on this machine, and the test is then skipped with the
    // reason it gives.
    if (!disco.montado()) GTEST_SKIP() << disco.motivo();
    const QString ruta = disco.fichero(QStringLiteral("errores.txt"));
    ASSERT_TRUE(QFile::copy(copia(QStringLiteral("errores.txt")), ruta));
    const QString lista = ruta + QStringLiteral("(ERRORES).xls");
    // An earlier list that must survive byte for byte when the new one cannot be written.
    const QByteArray anterior("TIPO DE ERROR\tLINEA\r\nERROR ANTERIOR\t4\r\n");
    ASSERT_TRUE(test::escribirFichero(lista, anterior));
    // Leaves the small disk without room before the import writes its list.
    disco.llenar(0);
    guion->esperaMensaje(
        QStringLiteral("El archivo de importación contiene errores y no ha sido posible cargar "
                       "los datos. La aplicación ha intentado generear un fichero con los errores "
                       "que impiden la importación, pero no ha sido posible. No queda espacio en "
                       "el disco para escribir el fichero «%1».")
            .arg(lista));
    EXPECT_FALSE(bLeerPlantilla(lector(), datos, ruta));
    comoAlEntrar();
    EXPECT_EQ(guion->llamadas().size(), 1u);
    EXPECT_FALSE(progreso.visible);
    EXPECT_EQ(test::leerFichero(lista), anterior);
    // Hidden files are listed too, so a leftover partial list would show up.
    EXPECT_EQ(
        QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{QStringLiteral("errores.txt"), QStringLiteral("errores.txt(ERRORES).xls")}));
}

// The kind text picks the list's header, and any other text ("OTRO") gets the parcels header. The
// header is written as Windows-1252 bytes, followed by the given records with CRLF.
TEST_F(MarcoImportacion, ErrorListHeadersFollowTheKindText) {
    const QString ruta = dir.filePath(QStringLiteral("f.txt"));
    const struct {
        const char* tipo;
        QByteArray cabecera;
    } casos[] = {
        {"PRODUCTORES",
         "TIPO DE ERROR\tLINEA\tTIPO PERSONA\tCIF/NIF\tNOMBRE\tAPELLIDO 1\tAPELLIDO 2\tDOMICILIO\t"
         "CODIGO POSTAL\tCOD. PROVINCIA\tCOD. MUNICIPIO\tTELEFONO\tFAX\tEN ROTACI\xD3N"},
        {"EXPLOTACIONES",
         "TIPO DE ERROR\tLINEA\tDNI/NIF\tN\xBA ORDEN P.A.\tIDENTIFICACI\xD3N P.A.\tPROVINCIA\t"
         "MUNICIPIO\tPOLIGONO\tPARCELA\tRECINTO\tSUBRECINTO\tSUPERFICIE\tUNIDAD\t"
         "TIPO SUPERFICIE\tSERVICIO T\xC9"
         "CNICO\tPRODUCTO\tVARIEDAD PRODUCTO\tCICLO 1\tVARIEDAD CICLO 1\tCICLO 2\t"
         "VARIEDAD CICLO 2\tCICLO 3\tVARIEDAD CICLO 3\tUHC"},
        {"OTRO",
         "TIPO DE ERROR\tLINEA\tPROVINCIA\tMUNICIPIO\tPOLIGONO\tPARCELA\tSUPERFICIE\tUNIDAD\t"
         "DNI/NIF\tRECINTO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        ASSERT_TRUE(bGenerarErroresImportacion(QStringLiteral("E\t4\tx"), ruta,
                                               QString::fromLatin1(c.tipo)));
        EXPECT_EQ(test::leerFichero(ruta + QStringLiteral("(ERRORES).xls")),
                  c.cabecera + "\r\nE\t4\tx\r\n");
    }
}

TEST_F(MarcoImportacion, ALargeFileIsAppendedWholeOrPutBackWhole) {
    QByteArray b = test::leerFichero(copia(QStringLiteral("tres-lineas.txt")));
    const QByteArray fila = "46\t250\t12\t345\t1,5\tHAS.\t12345678Z\t1\r\n";
    // Reserved once, so 100000 appends do not keep growing the buffer.
    b.reserve(b.size() + fila.size() * 100000 + 64);
    for (int i = 0; i < 100000; ++i) b += fila;
    const QString ruta = dir.filePath(QStringLiteral("grande.txt"));
    EXPECT_TRUE(test::escribirFichero(ruta, b));
    ASSERT_TRUE(bLeerPlantilla(lector(), datos, ruta));
    EXPECT_EQ(datos.lNumFilas, 100002);
    EXPECT_EQ(datos.matriz(9, 100001).toLongLong(), 100003);
    EXPECT_EQ(progreso.maximo, 100003);

    datos.lNumFilas = 2;
    datos.matriz.redimensionarFilas(2);
    EXPECT_TRUE(test::escribirFichero(ruta, b + "-\t250\t12\t345\t1\tHAS.\t12345678Z\t1\r\n"));
    guion->esperaMensaje(kListaParcelas).esperaDocumento({});
    EXPECT_FALSE(bLeerPlantilla(lector(), datos, ruta));
    comoAlEntrar();
    EXPECT_TRUE(test::leerFichero(ruta + QStringLiteral("(ERRORES).xls")).endsWith("\t100004\t-\t250\t12\t345\t1\tHAS.\t12345678Z\t1\r\n"));
}

TEST_F(MarcoImportacion, AnUnexpectedFailureIsReportedAndPutsTheDataBack) {
    test::CarpetaTemporal carpeta(false);
    LectorPlantilla l = lector();
    l.fila = [](FilaImportacion& f, std::span<QVariant>) {
        if (f.linea() == 6) throw Fallo(errores::Generico, QStringLiteral("fallo de prueba"));
    };
    guion->esperaError(QStringLiteral("fallo de prueba"));
    EXPECT_FALSE(bLeerPlantilla(l, datos, copia(QStringLiteral("parcelas-1252-crlf.txt"))));
    comoAlEntrar();
    EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("bImportarPrueba"));
    EXPECT_FALSE(progreso.visible);

    // A file that vanished after it was chosen.
    guion->esperaError();
    EXPECT_FALSE(bLeerPlantilla(lector(), datos, dir.filePath(QStringLiteral("no-existe.txt"))));
    EXPECT_EQ(guion->errores().back().numero, errores::ArchivoNoEncontrado);
    comoAlEntrar();
}

// A read that fails, after some lines or at once, is the file's failure: the report, nothing
// appended, and no message that takes it for an empty file.
TEST_F(MarcoImportacion, AFailedReadIsReportedAndNothingComesIn) {
    test::CarpetaTemporal carpeta(false);
    const QByteArray valido = test::leerFichero(copia(QStringLiteral("parcelas-1252-crlf.txt")));
    // A first import proves the file is valid, so the later failures come only from the failing
    // reads.
    ASSERT_TRUE(bLeerPlantilla(lector(), datos, copia(QStringLiteral("parcelas-1252-crlf.txt"))));
    datos.lNumFilas = 2;
    datos.matriz.redimensionarFilas(2);
    guion->verificar();

    {
        // A read that fails after some lines of valid content.
        test::LecturaQueFalla fichero(valido);
        guion->esperaError();
        EXPECT_FALSE(bLeerPlantilla(lector(), datos, fichero.ruta()));
    }
    guion->esperaError();
    // A producers read whose path fails at once. Both failures are reported as AccesoRuta, not as
    // an empty or headerless file.
    EXPECT_FALSE(bLeerPlantilla(lector(1), datos, test::rutaQueFallaAlLeer()));
    guion->verificar();
    ASSERT_EQ(guion->errores().size(), 2u);
    for (const auto& e : guion->errores()) EXPECT_EQ(e.numero, errores::AccesoRuta);
    EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("bImportarPrueba"));
    comoAlEntrar();
    EXPECT_FALSE(progreso.visible);
}

TEST_F(MarcoImportacion, TheCheckBeforeTheHeaderCanRefuseTheFile) {
    LectorPlantilla l = lector();
    bool visibleAlComprobar = false;
    // The previous check runs while the bar is shown. Returning false refuses the file with no
    // scripted message, and the bar is hidden again.
    l.comprobacionPrevia = [&] {
        visibleAlComprobar = progreso.visible;
        return false;
    };
    EXPECT_FALSE(bLeerPlantilla(l, datos, copia(QStringLiteral("parcelas-1252-crlf.txt"))));
    EXPECT_TRUE(visibleAlComprobar);
    EXPECT_FALSE(progreso.visible);
    comoAlEntrar();
}

// Answering "N" to the question returns an empty name after a single call. A cancelled dialog also
// returns empty, and a non-.txt choice is refused with a message. The extension check accepts
// ".TXT".
TEST(NombreFicheroImportacion, AsksThenLetsTheUserChooseATextFile) {
    test::GuionInstalado guion;
    const QString pregunta = QStringLiteral(
        "Se procederá a importar los datos pertenecientes a Parcelas Agrícolas.\r\nLocalice el "
        "archivo con los datos.");
    // No: no dialog.
    guion->esperaMensaje(pregunta, QStringLiteral("N"));
    // Kind 3 asks this question. Kinds 1 and 2 use other texts, matched here by their endings.
    EXPECT_EQ(sNombreFicheroImportacion(3), QString());
    EXPECT_EQ(guion->llamadas().size(), 1u);

    // Cancelled: nothing more shown.
    guion->esperaMensaje(QStringLiteral("Productores que integran la Agrupación de Dudozazera "
                                        "Varovodaz.\r\n"),
                         QStringLiteral("S"))
        .esperaFicheroAbrir({});
    EXPECT_EQ(sNombreFicheroImportacion(1), QString());
    EXPECT_EQ(guion->llamadas().back().tipo, test::Llamada::Tipo::FicheroAbrir);
    EXPECT_EQ(guion->llamadas().back().extra,
              QStringLiteral("Localizar ubicación del archivo origen de datos de Productores que "
                             "integran la Agrupación de Dudozazera Varovodaz."));

    // Another extension: told so, no file.
    guion->esperaMensaje(QStringLiteral("Parcelas.\r\n"), QStringLiteral("S"))
        .esperaFicheroAbrir(QStringLiteral("/tmp/datos.csv"))
        .esperaMensaje(QStringLiteral(
            "La importación no se realizó.\r\nEl archivo especificado debe ser del tipo Texto "
            "(delimitado por tabulaciones)(*.txt)."));
    EXPECT_EQ(sNombreFicheroImportacion(2), QString());

    guion->esperaMensaje(pregunta, QStringLiteral("S"))
        .esperaFicheroAbrir(QStringLiteral("/tmp/datos.TXT"));
    EXPECT_EQ(sNombreFicheroImportacion(3), QStringLiteral("/tmp/datos.TXT"));
}

// In these cases, a dot followed by three digits reads as thousands ("5.000" gives 5000), while
// "12.5" and "12.500000" give 12.5. Signs, exponents, inner spaces and two dots are refused.
// esCifrasPlantilla accepts only digits, with blanks around allowed (" 7 ", "007").
TEST(NumeroPlantilla, SurfacesAndCodesAsTheReadersTakeThem) {
    const struct {
        const char* texto;
        std::optional<double> superficie;
        bool codigo;
    } casos[] = {
        {"12.500000", 12.5, false}, {"12.5", 12.5, false},      {"12,5", 12.5, false},
        {"5.000", 5000, false},     {"1.234,5", 1234.5, false}, {" 7 ", 7, true},
        {"-3", {}, false},          {"1,5", 1.5, false},        {"1.234", 1234, false},
        {"", {}, false},            {"1e3", {}, false},         {"007", 7, true},
        {"1.2.3", {}, false},       {"1 234", {}, false},       {"+3", {}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = QString::fromLatin1(c.texto);
        const std::optional<double> s = leerSuperficiePlantilla(t);
        ASSERT_EQ(s.has_value(), c.superficie.has_value());
        if (s) {
            EXPECT_DOUBLE_EQ(*s, *c.superficie);
        }
        EXPECT_EQ(esCifrasPlantilla(t), c.codigo);
    }
}
