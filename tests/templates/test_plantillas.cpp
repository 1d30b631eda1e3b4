// The template files: the empty templates of the three kinds and the downloads of a request's
// stored rows, written into real folders from a real database.
#include "platform/core/Contexto.h"
#include "platform/core/NumerosError.h"
#include "platform/text/Ansi.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"
#include "templates/Plantillas.h"
#include "templates/ResultadoDescarga.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>

using namespace pi;

namespace {

QByteArray version() {
    return "Version de la plantilla:\t" + versionPrograma().toLatin1() + "\r\n";
}

// A folder that refuses new files: no write permission, and immutable as well when the tests
// run as root, whom permissions do not stop. Put back as it was at the end.
class CarpetaProtegida {
  public:
    // Makes the folder read-only with mode 0555 and, when running as root, also sets the immutable
    // flag. It then tries to create a file named "prueba" in it. protegida_ is true only if that
    // create fails. If the create succeeds, the probe file is removed, so the folder is left
    // without it either way.
    explicit CarpetaProtegida(const QString& ruta) : ruta_(QFile::encodeName(ruta)) {
        ::chmod(ruta_.constData(), 0555);
        if (::geteuid() == 0) cambiarInmutable(true);
        const QByteArray prueba = ruta_ + "/prueba";
        const int fd = ::open(prueba.constData(), O_CREAT | O_WRONLY, 0644);
        // The probe, not the chmod or ioctl results, decides the outcome, because the immutable
        // flag can fail to apply silently.
        protegida_ = fd < 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(prueba.constData());
        }
    }
    // The immutable flag is cleared before the chmod, because an immutable inode refuses mode
    // changes. Mode 0755 lets the temporary folder be written to and removed again.
    ~CarpetaProtegida() {
        if (::geteuid() == 0) cambiarInmutable(false);
        ::chmod(ruta_.constData(), 0755);
    }
    bool protegida() const { return protegida_; }

  private:
    // Reads the current inode flags and changes only the immutable bit, leaving the others as they
    // were. If the folder cannot be opened or its flags cannot be read, nothing is changed. The
    // result of the set call is not checked.
    void cambiarInmutable(bool inmutable) {
        const int fd = ::open(ruta_.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int marcas = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &marcas) == 0) {
            // Example: the flags read are combined with FS_IMMUTABLE_FL by OR to set it, or by AND
            // with its complement to clear it.
            marcas = inmutable ? (marcas | FS_IMMUTABLE_FL) : (marcas & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &marcas);
        }
        ::close(fd);
    }
    // The path is encoded with QFile::encodeName so the POSIX calls get the file system's byte
    // form.
    QByteArray ruta_;
    bool protegida_ = false;
};

// Each test gets its own temporary folder and a scripted user. The script queues expected prompts
// with esperaCarpeta, esperaMensaje and esperaDocumento, records what happened in llamadas(), and
// checks it with verificar().
class Plantillas : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    test::GuionInstalado guion;
};

// The kind name given to lDescargarPlantilla, the file it must write, and the title and column
// lines as the exact bytes expected. The \x escapes are single bytes, so these lines are not
// UTF-8.
struct Vacia {
    const char* tipo;
    const char* fichero;
    QByteArray titulo;
    QByteArray columnas;
};

// Strings such as "Tel\xE9" "fono" are split because a hex escape swallows every following hex
// digit. \xE9f would become one escape, and 'c' in "cnico" is a hex digit as well. kVacias[1] is
// used below as the PARCELAS entry.
const Vacia kVacias[] = {
    {"PRODUCTORES", "Productores.xls", "Plantilla Productores para el programa ZERVA REDIR",
     "Tipo Persona\tCIF/NIF\tNombre\tPrimer Apellido\tSegundo Apellido\tDomicilio\tC.P.\t"
     "C. Provincia\tC. Municipio\tTel\xE9"
     "fono\tFax\tEn rotaci\xF3n"},
    {"PARCELAS", "PA_API.xls",
     "Plantilla de parcelas para solicitud de reconocimiento de API para el programa ZERVA REDIR",
     "Provincia\tMunicipio\tPol\xEDgono\tParcela\tSup.Prod.Integrada\tUnidad Medida\tCIF/NIF\t"
     "Recinto"},
    {"EXPLOTACIONES", "PA_Operador.xls",
     "Plantilla de parcelas para solicitud de operador para el programa ZERVA REDIR",
     "CIF/Nif Productor\tN\xBA Orden PA\tIdentificaci\xF3n PA\tProvincia\tMunicipio\t"
     "Pol\xEDgono\tParcela\tRecinto\tSubrecinto\tSuperficie PI\tU.Medida\tTipo superficie\t"
     "CIF/NIF Servi. T\xE9"
     "cnico\tProducto\tVariedad Producto\tCiclo 1\tVariedad Ciclo 1\tCiclo 2\t"
     "Variedad Ciclo 2\tCiclo 3\tVariedad Ciclo 3\tUHC"},
};

// Three CRLF-terminated lines: the title, the version line and the TAB-separated columns. An empty
// template must equal exactly these bytes.
QByteArray cabecera(const Vacia& v) {
    return v.titulo + "\r\n" + version() + v.columnas + "\r\n";
}

}  // namespace

// The version format is checked first because it is embedded in the second header line that every
// comparison below relies on.
TEST_F(Plantillas, EachEmptyTemplateHoldsItsThreeHeaderLinesInWindows1252) {
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))
                    .match(versionPrograma())
                    .hasMatch());
    // Each kind starts from a 300-byte file of the same name. The overwrite question must appear
    // and be answered "S" before the template is written and opened.
    for (const Vacia& v : kVacias) {
        SCOPED_TRACE(v.tipo);
        const QString ruta = dir.filePath(QString::fromLatin1(v.fichero));
        // An earlier file of that name is replaced once the user says so.
        EXPECT_TRUE(test::escribirFichero(ruta, QByteArray(300, 'x')));
        guion->esperaCarpeta(dir.path())
            .esperaMensaje(QStringLiteral("Ya existe el fichero «%1»").arg(v.fichero),
                           QStringLiteral("S"))
            .esperaDocumento(QString::fromLatin1(v.fichero));
        EXPECT_EQ(lDescargarPlantilla(QString::fromLatin1(v.tipo)), kDescargaCorrecta);
        // front() is this kind's folder prompt and back() is the open of the written file, with
        // native separators.
        EXPECT_EQ(guion->llamadas().front().extra,
                  QStringLiteral("Seleccione la carpeta en la cual se descargará la plantilla"));
        EXPECT_EQ(guion->llamadas().back().texto, QDir::toNativeSeparators(ruta));
        EXPECT_EQ(test::leerFichero(ruta), cabecera(v));
        // Exactly three CRLFs means no extra or trailing line follows the column line.
        EXPECT_EQ(test::leerFichero(ruta).count("\r\n"), 3);
        guion->verificar();
        // The recorded calls are cleared so that front() and back() in the next iteration refer
        // only to that iteration's calls.
        const_cast<std::vector<test::Llamada>&>(guion->llamadas()).clear();
    }
    // Three files, one per kind, show that each template replaced its same-named file rather than
    // adding another.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// An empty folder answer stands for a cancelled folder prompt.
TEST_F(Plantillas, ACancelledOrRefusedTemplateLeavesTheFolderAsItWas) {
    // Cancelled: nothing written.
    guion->esperaCarpeta(QString());
    EXPECT_EQ(lDescargarPlantilla(QStringLiteral("PRODUCTORES")), kDescargaCancelada);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A folder that refuses the file: 70 with no question on the earlier template, which is
    // kept; nothing opened.
    const QString ruta = dir.filePath(QStringLiteral("PA_Operador.xls"));
    EXPECT_TRUE(test::escribirFichero(ruta, "anterior"));
    {
        // The inner block makes the destructor restore the folder before the checks below and
        // before QTemporaryDir removes it. It also runs on GTEST_SKIP's early return.
        CarpetaProtegida protegida(dir.path());
        // If the probe file could still be created, the permission case cannot be reproduced here.
        if (!protegida.protegida()) GTEST_SKIP() << "this machine cannot protect a folder";
        guion->esperaCarpeta(dir.path());
        // No esperaMensaje is queued, so any overwrite question would break the script.
        EXPECT_EQ(lDescargarPlantilla(QStringLiteral("EXPLOTACIONES")), errores::PermisoDenegado);
    }
    EXPECT_EQ(test::leerFichero(ruta), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("PA_Operador.xls")});
}

// The template is written all the same; the user is told where it is.
TEST_F(Plantillas, AShellThatCannotOpenTheTemplateStillGivesSuccess) {
    // Passing false makes opening the document fail. The message that follows gives the full path,
    // with CRLF line breaks.
    guion->esperaCarpeta(dir.path())
        .esperaDocumento(QStringLiteral("PA_API.xls"), false)
        .esperaMensaje(QStringLiteral("El escritorio no ha podido abrir el archivo:\r\n") +
                       dir.filePath(QStringLiteral("PA_API.xls")) +
                       QStringLiteral("\r\nÁbralo usted desde su carpeta con el programa que "
                                      "corresponda."));
    EXPECT_EQ(lDescargarPlantilla(QStringLiteral("PARCELAS")), kDescargaCorrecta);
    EXPECT_EQ(test::leerFichero(dir.filePath(QStringLiteral("PA_API.xls"))), cabecera(kVacias[1]));
}

// tipoPlantilla finds a kind by number or by exact, case-sensitive name. Number 4 and the
// lowercase name both give nullptr. cabeceraComparable yields the three header lines with blanks
// and TABs removed.
TEST(CabeceraPlantilla, ReadersCompareWithoutTabsAndBlanksAndNothingElse) {
    const TipoPlantilla& t = *tipoPlantilla(3);
    EXPECT_EQ(tipoPlantilla(QStringLiteral("EXPLOTACIONES")), &t);
    EXPECT_EQ(tipoPlantilla(QStringLiteral("explotaciones")), nullptr);
    EXPECT_EQ(tipoPlantilla(4), nullptr);
    const QStringList escritas = cabeceraPlantilla(t);
    const QStringList esperadas = cabeceraComparable(t);
    ASSERT_EQ(esperadas.size(), 3);
    // Example: "Version de la plantilla:\t1.2.3" becomes "Versiondelaplantilla:1.2.3".
    EXPECT_EQ(esperadas[1], QStringLiteral("Versiondelaplantilla:") + versionPrograma());
    EXPECT_FALSE(esperadas[2].contains(QLatin1Char(' ')));

    // As a spreadsheet program saves them: trailing TABs, blanks and TABs where TABs were.
    const QString guardadas[] = {
        escritas[0] + QStringLiteral("\t\t\t"),
        QStringLiteral("Version de la plantilla:   ") + versionPrograma() + QStringLiteral("\t\t"),
        QString(escritas[2]).replace(QLatin1Char('\t'), QStringLiteral("  ")) +
            QStringLiteral("\t")};
    // Each saved variant must reduce to the comparable line with the same index. Trailing TABs,
    // and runs of blanks in place of TABs, vanish entirely.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(formaComparable(guardadas[i]), esperadas[i]) << i;

    // Any other difference counts: case, accents, the ordinal sign, another version.
    const QString distintas[] = {
        escritas[0].toUpper(),
        QString(escritas[2]).replace(QStringLiteral("Nº"), QStringLiteral("No")),
        QString(escritas[2]).replace(QStringLiteral("Polígono"), QStringLiteral("Poligono")),
        QStringLiteral("Version de la plantilla:\t0.0.1")};
    // Each altered line must match none of the three comparable lines, so formaComparable removes
    // nothing beyond blanks and TABs.
    for (const QString& d : distintas)
        EXPECT_FALSE(esperadas.contains(formaComparable(d))) << d.toStdString();
}

// ---------------------------------------------------------------- data downloads

namespace {

// Downloads read rows from a test database built from a SQL script, writing into a per-test folder
// under the same scripted user as above.
class Descargas : public ::testing::Test {
  protected:
    // The lines of a download of request `codigo` into the test's folder, header included.
    QStringList descargar(const char* tipo, qint64 codigo, bool agrupacion,
                          const QString& cifNif = QStringLiteral("G41000001")) {
        // The file name depends only on the kind and the CIF/NIF. A second download of the same
        // request in one test therefore meets its own earlier file and needs the "S" answer.
        const TipoPlantilla& t = *tipoPlantilla(QString::fromLatin1(tipo));
        const QString nombre = sNombreFicheroDatos(t, cifNif);
        // An earlier download of the same request is replaced with the user's leave.
        if (QFileInfo::exists(dir.filePath(nombre)))
            guion->esperaMensaje(QStringLiteral("Ya existe el fichero «%1»").arg(nombre),
                                 QStringLiteral("S"));
        guion->esperaDocumento(nombre);
        // The folder is passed in a modifiable QString because lDescargarDatos takes it by
        // reference and can fill it, as TheFolderIsAskedOnlyWhenNoneIsGiven shows.
        QString carpeta = dir.path();
        const long r = lDescargarDatos(t.texto, cifNif, QStringLiteral("120"), QStringLiteral("23"),
                                       QString(), QString(), carpeta, agrupacion, codigo);
        EXPECT_EQ(r, kDescargaCorrecta);
        QStringList lineas;
        const QByteArray bytes = test::leerFichero(dir.filePath(nombre));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // Equal counts mean every line feed belongs to a CRLF. Example: "a\r\nb\n" has one CRLF
        // and two LFs, so it fails.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        text::leerLineasAnsi(dir.filePath(nombre), &lineas);
        // The first three lines must be the template header, and only the rows after it are
        // returned.
        EXPECT_EQ(lineas.mid(0, 3), cabeceraPlantilla(t));
        return lineas.mid(3);
    }
    // Columns are TAB-separated, so a row is its values joined by TAB, with empty strings for
    // empty cells.
    static QString fila(const QStringList& valores) { return valores.join(QLatin1Char('\t')); }

    test::BaseAbierta base{"plantillas/solicitud.sql"};
    QTemporaryDir dir;
    test::GuionInstalado guion;
};

}  // namespace

// Postal code, province and municipality appear zero-padded to five, two and three digits. A
// producer without them gets "00000", "00" and "000".
TEST_F(Descargas, ProducersInKeyOrderWithTheirCodesPadded) {
    EXPECT_EQ(descargar("PRODUCTORES", 1, false),
              (QStringList{fila({"J", "B41111111", "Agrícola Norvia SL", "", "", "Camino Real 1",
                                 "11001", "11", "850", "600000000", "956000000", "N"}),
                           fila({"F", "22222222J", "Luis", "Álvarez", "Mora", "C/ Baja 2", "41002",
                                 "41", "905", "", "", "S"}),
                           fila({"F", "33333333P", "Zoe", "Abad", "", "", "00000", "00", "000", "",
                                 "", "N"})}));
    EXPECT_EQ(descargar("PRODUCTORES", 2, false),
              (QStringList{fila({"J", "B55555555", "Olivares SA", "", "", "Ctra. Norte km 2",
                                 "41003", "41", "905", "", "", "N"}),
                           fila({"F", "44444444A", "Ana", "Ruiz", "", "C/ Sol 3", "04101", "41",
                                 "912", "", "", "N"})}));
}

// Parcel surfaces carry four decimals and activity surfaces six, always with a point. Both Qt's
// default locale and the C numeric locale are switched, so neither can turn the point into a
// comma.
TEST_F(Descargas, SurfacesUseAPointAndFixedDecimalsWhateverTheLocale) {
    const QStringList parcelas = {fila({"11", "850", "4", "8", "12.5000", "HAS.", "", "2"}),
                                  fila({"41", "905", "1", "2", "300.0000", "M2.", "55555555K", ""}),
                                  fila({"41", "912", "5", "9", "", "HAS.", "55555555K", "1"})};
    const QStringList explotaciones = {
        fila({"22222222J", "1",   "A", "41", "905", "1", "15", "3", "0", "12.500000", "HAS.", "R",
              "12345678Z", "120", "7", "1",  "7",   "2", "8",  "",  "",  "UHC Norte"}),
        // Producer, service and UHC gone, surface Null: empty values, the rest written.
        fila({"",  "2", "B",   "11", "850", "2", "7", "1", "", "", "M2.",
              "S", "",  "120", "8",  "",    "",  "",  "",  "", "", ""}),
        // A later activity, a service without NIF, no UHC.
        fila({"B41111111", "3", "C", "29", "803", "4", "8", "2", "1", "5000.000000", "M2.", "", "",
              "300",       "4", "",  "",   "",    "",  "",  "",  ""})};
    // The previous locales are saved and restored at the end so the switch does not reach other
    // tests.
    const QLocale antes;
    const std::string numerico = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* nombre : {"es_ES", "C"}) {
        SCOPED_TRACE(nombre);
        QLocale::setDefault(QLocale(QString::fromLatin1(nombre)));
        std::setlocale(LC_NUMERIC, nombre == std::string("C") ? "C" : "es_ES.UTF-8");
        // A different CIF/NIF gives a different file name. In the second pass, both files exist
        // from the first pass, and descargar answers the overwrite question.
        EXPECT_EQ(descargar("PARCELAS", 3, false, QStringLiteral("G11000003")), parcelas);
        EXPECT_EQ(descargar("EXPLOTACIONES", 1, true), explotaciones);
    }
    QLocale::setDefault(antes);
    std::setlocale(LC_NUMERIC, numerico.c_str());
}

// Without grouping, the first column is the request's lowest-key producer rather than each
// parcel's own.
TEST_F(Descargas, WithoutGroupingEveryParcelCarriesTheFirstProducer) {
    // Every activity's parcels, each with the request's producer of the lowest key.
    QStringList columna1;
    for (const QString& l : descargar("EXPLOTACIONES", 1, false))
        columna1 << l.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(columna1, (QStringList{"B41111111", "B41111111", "B41111111"}));

    // The 21 values after the producer column, which together make the 22 columns of the
    // EXPLOTACIONES header.
    const QString parcela =
        fila({"1",         "D",   "41", "912", "9", "1", "1", "", "0.250000", "HAS.", "R",
              "87654321X", "120", "7",  "",    "",  "",  "",  "", "",         ""});
    EXPECT_EQ(descargar("EXPLOTACIONES", 2, false),
              QStringList{QStringLiteral("B55555555\t") + parcela});
    // With request 2's producers deleted from the database, the producer column is left empty
    // instead of the row being dropped.
    base.bd().exec(QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 2"));
    EXPECT_EQ(descargar("EXPLOTACIONES", 2, false), QStringList{QStringLiteral("\t") + parcela});
}

// Request 4 has no rows of any kind. descargar has already checked the header and the final CRLF.
TEST_F(Descargas, ARequestWithoutRowsGivesTheHeaderAlone) {
    for (const char* tipo : {"PRODUCTORES", "PARCELAS", "EXPLOTACIONES"})
        EXPECT_TRUE(descargar(tipo, 4, false).isEmpty()) << tipo;
}

TEST_F(Descargas, TheNameKeepsTheCifNifsLettersAndDigitsInsideTheFolder) {
    const QString escrito = QStringLiteral("b12/../x");
    // Only letters and digits are kept, in upper case. Example: "b12/../x" loses the slashes and
    // dots and becomes "B12X", so the name cannot leave the folder.
    EXPECT_EQ(sNombreFicheroDatos(*tipoPlantilla(1), escrito),
              QStringLiteral("ProductoresB12X.xls"));
    EXPECT_EQ(sNombreFicheroDatos(*tipoPlantilla(2), escrito), QStringLiteral("PA_APIB12X.xls"));
    EXPECT_EQ(sNombreFicheroDatos(*tipoPlantilla(3), escrito),
              QStringLiteral("ParcelasAgricolas-OpB12X.xls"));
    descargar("PRODUCTORES", 1, false, escrito);
    // Only the one file exists afterwards, with no subfolder created from the slashes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("ProductoresB12X.xls")});
}

TEST_F(Descargas, TheFolderIsAskedOnlyWhenNoneIsGiven) {
    const QString nombre = QStringLiteral("ProductoresG41000001.xls");
    QString carpeta;
    guion->esperaCarpeta(QString());
    // With an empty folder argument, the user is asked for one. A cancelled answer returns
    // kDescargaCancelada and leaves the argument empty.
    EXPECT_EQ(lDescargarDatos(QStringLiteral("PRODUCTORES"), QStringLiteral("G41000001"), {}, {},
                              {}, {}, carpeta, false, 1),
              kDescargaCancelada);
    EXPECT_TRUE(carpeta.isEmpty());
    EXPECT_EQ(guion->llamadas().back().extra,
              QStringLiteral("Seleccione la carpeta en la cual se descargarán los datos."));

    // Answering with the test folder writes the file and stores the chosen folder back into
    // carpeta.
    guion->esperaCarpeta(dir.path()).esperaDocumento(nombre);
    EXPECT_EQ(lDescargarDatos(QStringLiteral("PRODUCTORES"), QStringLiteral("G41000001"), {}, {},
                              {}, {}, carpeta, false, 1),
              kDescargaCorrecta);
    // Comparing as QDir tolerates differences in separators between the stored and the given path.
    EXPECT_EQ(QDir(carpeta), QDir(dir.path()));

    // A folder given that is gone: 76, no question, nothing opened.
    QString perdida = dir.filePath(QStringLiteral("no-existe"));
    // The call count is saved so the check below can show that no prompt or open was recorded.
    const size_t llamadas = guion->llamadas().size();
    EXPECT_EQ(lDescargarDatos(QStringLiteral("PRODUCTORES"), QStringLiteral("G41000001"), {}, {},
                              {}, {}, perdida, false, 1),
              errores::RutaInexistente);
    EXPECT_EQ(guion->llamadas().size(), llamadas);
}

// A link where the download goes (another account's, in a folder it may write) is replaced by
// the download: the file it points to stays byte for byte.
TEST_F(Descargas, ALinkWhereTheDownloadGoesIsReplacedAndWhatItNamesStays) {
    QTemporaryDir fuera;
    const QString privado = fuera.filePath(QStringLiteral("privado"));
    ASSERT_TRUE(test::escribirFichero(privado, "secreto"));
    const QString ruta = dir.filePath(QStringLiteral("ProductoresG41000001.xls"));
    // QFileInfo::exists follows the link to an existing target, so descargar queues the overwrite
    // answer.
    ASSERT_TRUE(QFile::link(privado, ruta));
    // Request 2 has two producers, hence two rows.
    EXPECT_EQ(descargar("PRODUCTORES", 2, false).size(), 2);
    EXPECT_EQ(test::leerFichero(privado), QByteArray("secreto"));
    EXPECT_FALSE(QFileInfo(ruta).isSymLink());
    // Hidden and system entries are listed too, so no leftover temporary file can pass unseen.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden),
              QStringList{QStringLiteral("ProductoresG41000001.xls")});
}

TEST_F(Descargas, AFailedReadKeepsTheEarlierDownloadWhole) {
    const QString ruta = dir.filePath(QStringLiteral("ParcelasAgricolas-OpG41000001.xls"));
    EXPECT_TRUE(test::escribirFichero(ruta, "anterior"));
    // Dropping a table that the grouped activity download reads makes the read fail after the
    // overwrite question.
    base.bd().exec(QStringLiteral("DROP TABLE SOL_UHCS"));
    // The question is answered yes, so the failure comes from the read rather than from a refusal.
    guion->esperaMensaje(QStringLiteral("ParcelasAgricolas-OpG41000001.xls"), QStringLiteral("S"));
    QString carpeta = dir.path();
    const long r = lDescargarDatos(QStringLiteral("EXPLOTACIONES"), QStringLiteral("G41000001"), {},
                                   {}, {}, {}, carpeta, true, 1);
    EXPECT_NE(r, kDescargaCorrecta);
    EXPECT_NE(r, kDescargaCancelada);
    EXPECT_EQ(test::leerFichero(ruta), QByteArray("anterior"));
    // The folder must hold only the earlier file, with no partial or temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{ruta.section(QLatin1Char('/'), -1)});
}

// A template the user filled where the program writes: asked before it goes, "No" keeps it
// byte for byte and writes nothing; a folder without one is written unasked.
TEST_F(Descargas, AFileOfThatNameIsReplacedOnlyWhenTheUserSaysSo) {
    const QString cifNif = QStringLiteral("G41000001");
    // Every kind is tried both as an empty template and as a data download of request 1, with
    // grouping, under the file name each one writes.
    for (const TipoPlantilla& t : tiposPlantilla()) {
        for (const bool datos : {false, true}) {
            const QString nombre = datos ? sNombreFicheroDatos(t, cifNif) : t.ficheroVacio;
            SCOPED_TRACE(nombre.toStdString());
            const QString ruta = dir.filePath(nombre);
            // The empty template asks for its folder first; a download here is given it.
            const auto carpeta = [&]() -> test::InteraccionGuion& {
                // Only the empty template asks for its folder, so only that path queues the folder
                // answer before the question.
                return datos ? *guion : guion->esperaCarpeta(dir.path());
            };
            const auto escribir = [&] {
                if (!datos) return lDescargarPlantilla(t.texto);
                QString dada = dir.path();
                return lDescargarDatos(t.texto, cifNif, {}, {}, {}, {}, dada, true, 1);
            };
            // A plausible filled-in file: the real header plus one hand-written row, encoded as
            // the program writes.
            const QByteArray rellena =
                text::aAnsi(cabeceraPlantilla(t).join(QStringLiteral("\r\n")) +
                            QStringLiteral("\r\nF\t12345678Z\tRellenada a mano\r\n"));
            ASSERT_TRUE(test::escribirFichero(ruta, rellena));
            const QString pregunta =
                QStringLiteral(
                    "Ya existe el fichero «%1» en la carpeta «%2».\r\n¿Desea "
                    "sustituirlo? Si lo sustituye, se perderá lo que contiene.")
                    .arg(nombre, dir.path());

            // Answering "N" must cancel and leave the file and the folder exactly as they were.
            carpeta().esperaMensaje(pregunta, QStringLiteral("N"));
            EXPECT_EQ(escribir(), kDescargaCancelada);
            guion->verificar();
            EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("P"));
            EXPECT_EQ(test::leerFichero(ruta), rellena);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{nombre});

            // Answering "S" replaces the file, which must now start with the kind's title line.
            carpeta().esperaMensaje(pregunta, QStringLiteral("S")).esperaDocumento(nombre);
            EXPECT_EQ(escribir(), kDescargaCorrecta);
            guion->verificar();
            const QByteArray escrita = test::leerFichero(ruta);
            EXPECT_NE(escrita, rellena);
            EXPECT_TRUE(escrita.startsWith(text::aAnsi(t.titulo) + "\r\n"));

            // None there: no question.
            ASSERT_TRUE(QFile::remove(ruta));
            // With the file removed, the script queues no question. The result must match the
            // replaced file byte for byte. The final removal leaves the folder empty for the next
            // iteration.
            carpeta().esperaDocumento(nombre);
            EXPECT_EQ(escribir(), kDescargaCorrecta);
            guion->verificar();
            EXPECT_EQ(test::leerFichero(ruta), escrita);
            ASSERT_TRUE(QFile::remove(ruta));
        }
    }
}
