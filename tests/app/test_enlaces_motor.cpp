// A link another account puts at the name of the database's journal, or of the compaction's,
// writes nothing of the program's anywhere else: the user's start, saves and compaction go on,
// and the file it names keeps its bytes and its mode, or is not made.
#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "support/EstadoFichero.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <span>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

namespace {

// A link (or another name) another account could put in the program folder.
struct Enlace {
    const char* nombre;
    const char* destino;  // in a folder of the user's elsewhere
    bool simbolico;
    bool poner(const QString& carpeta, const QString& nombre) const {
        const QByteArray d =
            QFile::encodeName(QDir(carpeta).filePath(QString::fromLatin1(destino)));
        const QByteArray n = QFile::encodeName(nombre);
        return (simbolico ? ::symlink(d.constData(), n.constData())
                          : ::link(d.constData(), n.constData())) == 0;
    }
};
const Enlace kEnlaces[] = {{"a link to the user's login script", ".bash_profile", true},
                           {"a link to an empty file of the user's", "vacio", true},
                           {"a link to nothing", ".profile", true},
                           {"another name of the user's login script", ".bash_profile", false},
                           {"another name of an empty file of the user's", "vacio", false}};

// A folder of the user's elsewhere, new for each case: a login script, an empty file, and a
// name with nothing (another account's link there would make a login script).
class CarpetaDelUsuario {
  public:
    CarpetaDelUsuario() {
        for (const auto& [nombre, bytes] :
             {std::pair{".bash_profile", "echo hola\n"}, std::pair{"vacio", ""}}) {
            EXPECT_TRUE(test::escribirFichero(ruta(nombre), bytes));
            EXPECT_EQ(::chmod(QFile::encodeName(ruta(nombre)).constData(), 0640), 0);
        }
    }
    QString ruta(const char* nombre) const { return dir_.filePath(QString::fromLatin1(nombre)); }
    QString carpeta() const { return dir_.path(); }
    std::vector<test::EstadoFichero> ficheros() const {
        std::vector<test::EstadoFichero> r;
        for (const char* f : {".bash_profile", "vacio", ".profile"})
            r.push_back(test::estadoFichero(ruta(f)));
        return r;
    }

  private:
    QTemporaryDir dir_;
};

class EnlacesMotor : public ::testing::Test {
  protected:
    ~EnlacesMotor() override { CerrarBaseDatos(); }

    test::FinInterceptado fin;
    test::GuionInstalado guion;
};

}  // namespace

// Put before the start or while the program runs (each commit removes the journal): the start
// and a save store, nothing is said, and the user's files are as they were.
TEST_F(EnlacesMotor, ALinkAtTheJournalsNameKeepsTheStartAndTheSaveAndWritesNothingElsewhere) {
    int solicitud = 0;
    for (const Enlace& e : kEnlaces) {
        for (const bool enMarcha : {false, true}) {
            SCOPED_TRACE(std::string(e.nombre) + (enMarcha ? ", while it runs" : ", before"));
            test::CarpetaTemporal carpeta;
            const CarpetaDelUsuario usuario;
            const QString diario = carpeta.rutaBaseDatos() + QStringLiteral("-journal");
            const std::vector<test::EstadoFichero> antes = usuario.ficheros();
            if (!enMarcha) {
                ASSERT_TRUE(e.poner(usuario.carpeta(), diario));
            }
            frmPrincipalSolicitud f;
            f.Form_Load();
            ASSERT_TRUE(gBaseDatos) << "the start did not open";
            if (enMarcha) {
                ASSERT_TRUE(e.poner(usuario.carpeta(), diario));
            }
            EXPECT_TRUE(gAccesoDatos->Ejecutar(
                QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (?)"), true,
                {++solicitud}));
            CerrarBaseDatos();
            EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
            EXPECT_EQ(usuario.ficheros(), antes);
            EXPECT_EQ(carpeta.abrir()
                          ->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES WHERE "
                                                  "CI_SOLICITUD = ?"),
                                   {solicitud})
                          .toInt(),
                      1);
        }
    }
}

// The compaction's work copy has a name of its own each time; a link put beside it as its
// journal the moment it is made writes nothing where it points, and the compaction goes on.
TEST_F(EnlacesMotor, ALinkAtTheCompactionsJournalWritesNothingElsewhere) {
    const PasosCompactacion reales = pasosCompactacionPorDefecto();
    // The symbolic links: another name there meets the same rule as at pi.mdb's journal.
    for (const Enlace& e : std::span(kEnlaces).first(3)) {
        SCOPED_TRACE(e.nombre);
        test::CarpetaTemporal carpeta;
        const CarpetaDelUsuario usuario;
        const std::vector<test::EstadoFichero> antes = usuario.ficheros();
        PasosCompactacion pasos = reales;
        pasos.copiar = [&](const QString& origen, const QString& copia, const QString& clave) {
            ASSERT_TRUE(e.poner(usuario.carpeta(), copia + QStringLiteral("-journal")));
            reales.copiar(origen, copia, clave);
        };
        AbreBD();
        CompactarBaseDatos(true, pasos);
        EXPECT_TRUE(gBaseDatos);
        CerrarBaseDatos();
        EXPECT_FALSE(QFile::exists(carpeta.fichero(QStringLiteral("Errores.log"))))
            << test::leerFichero(carpeta.fichero(QStringLiteral("Errores.log"))).toStdString();
        EXPECT_EQ(usuario.ficheros(), antes);
        EXPECT_EQ(QDir(carpeta.ruta())
                      .entryList({QStringLiteral("PI_COMPACTA_*")}, QDir::Files | QDir::System),
                  QStringList());
    }
}

// pi.mdb itself a link to a database elsewhere, or another name of one: the start opens
// neither, says why in its error report, and ends; the database there is as it was.
TEST_F(EnlacesMotor, APiMdbThatIsALinkOrAnotherNameIsReportedAndNotOpened) {
    for (const bool simbolico : {true, false}) {
        SCOPED_TRACE(simbolico ? "a link" : "another name");
        test::CarpetaTemporal carpeta;
        const CarpetaDelUsuario usuario;
        const QString otra = usuario.ruta("otra.mdb");
        ASSERT_TRUE(QFile::rename(carpeta.rutaBaseDatos(), otra));
        ASSERT_TRUE(test::enlazarFichero(otra, carpeta.rutaBaseDatos(), simbolico));
        const test::EstadoFichero antes = test::estadoFichero(otra);
        guion->esperaError(QStringLiteral("Funciones AbreBD 75 No se puede abrir «%1»: %2")
                               .arg(carpeta.rutaBaseDatos(),
                                    simbolico ? QStringLiteral("es un enlace a otro fichero")
                                              : QStringLiteral("es otro nombre de un fichero")));
        EXPECT_THROW(AbreBD(), test::ProgramaTerminado);
        EXPECT_FALSE(gBaseDatos);
        EXPECT_EQ(test::estadoFichero(otra), antes);
    }
}
