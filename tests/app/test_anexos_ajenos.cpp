// A file another account puts at a name the engine keeps beside the database (its journal, its
// log) never changes the database: no other account can hold a rollback of a database it cannot
// open. Where the user may remove it, it goes, with a note in Errores.log, and the start or the
// save goes on; where the user may not (a sticky folder of root's), the start or the save stops
// with a message that names it, and the database keeps its bytes.
#include "app/BaseDatos.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/CuentaAjena.h"
#include "platform/db/Database.h"
#include "platform/shell/InstanciaUnica.h"
#include "platform/text/Ansi.h"
#include "support/EstadoFichero.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

namespace {

constexpr uid_t kUsuario = 4242;    // the user, where the user must not be the superuser
constexpr uid_t kCompanero = 4243;  // a member of the folder's group (root's, 0)
constexpr uid_t kOtra = 65534;      // any other account

void ponerBE(QByteArray& d, int en, quint32 valor) {
    for (int i = 0; i < 4; ++i) d[en + i] = char(valor >> (24 - 8 * i));
}

// The header of a rollback journal that records no page and an original size of one page:
// played back, it cuts the database to that page.
QByteArray diarioSoloCabecera() {
    QByteArray d(512, '\0');
    d.replace(0, 8, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8));
    ponerBE(d, 16, 1);     // pages before the transaction
    ponerBE(d, 20, 512);   // sector
    ponerBE(d, 24, 1024);  // page
    return d;
}

// A real hot journal of the database at `base` as it is now: the engine's own, from a
// transaction on the requests whose pages reached the disk, taken before it ends. Played back
// later, it puts the requests' pages back as they are now.
QByteArray diarioCaliente(const QString& base) {
    QTemporaryDir aparte;
    const QString copia = aparte.filePath(QStringLiteral("copia.mdb"));
    EXPECT_TRUE(QFile::copy(base, copia));
    auto conn = db::Connection::open(copia, test::CarpetaTemporal::clave());
    conn->exec(QStringLiteral("PRAGMA cache_size = 10; BEGIN"));
    for (int i = 0; i < 5000; ++i)
        conn->execute(QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (?)"),
                      {1000 + i});
    const QByteArray diario = test::leerFichero(copia + QStringLiteral("-journal"));
    conn->exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(diario.startsWith(diarioSoloCabecera().left(8)) && diario.size() > 1024)
        << "no hot journal: " << diario.size() << " bytes";
    return diario;
}

// What the other account does: a file of its own, of that mode, takes the name.
void ponerAjeno(const QString& ruta, const QByteArray& bytes, uid_t dueno, mode_t modo) {
    const QString nuevo = ruta + QStringLiteral(".nuevo");
    ASSERT_TRUE(test::escribirFichero(nuevo, bytes));
    ASSERT_EQ(::chown(QFile::encodeName(nuevo).constData(), dueno, 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(nuevo).constData(), modo), 0);
    ASSERT_EQ(::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(ruta).constData()),
              0);
}

// The running process as the user for the scope (the effective account only; the superuser
// comes back after).
class ComoUsuario {
  public:
    explicit ComoUsuario(std::optional<uid_t> usuario)
        : cambiado_(usuario && ::seteuid(*usuario) == 0) {
        if (usuario) {
            EXPECT_TRUE(cambiado_) << "seteuid";
        }
    }
    ~ComoUsuario() { salir(); }
    void salir() {
        if (cambiado_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
        cambiado_ = false;
    }
    ComoUsuario(const ComoUsuario&) = delete;
    ComoUsuario& operator=(const ComoUsuario&) = delete;

  private:
    bool cambiado_;
};

int filas(const QString& ruta) {
    return db::Connection::open(ruta, test::CarpetaTemporal::clave())
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES WHERE CI_SOLICITUD < 10"))
        .toInt();
}

bool guardar(int solicitud) {
    return gAccesoDatos->Ejecutar(
        QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (?)"), true, {solicitud});
}

}  // namespace

TEST(AnexosAjenos, AnotherAccountsFileBesideTheDatabaseIsRemovedWithANoteOrStopsTheWorkUnchanged) {
    if (::geteuid() != 0) GTEST_SKIP() << "other accounts need the superuser";
    struct Carpeta {
        const char* nombre;
        mode_t modo;
        std::optional<uid_t> usuario;  // the superuser when none
        uid_t otra;                    // who may put a file there
        bool quitable;                 // whether the user may remove it
    };
    const Carpeta kCompartida{"the user's 0775 folder", 0775, std::nullopt, kCompanero, true};
    const Carpeta kFija{"a sticky folder of root's", 01777, kUsuario, kOtra, false};
    const QByteArray cabecera = diarioSoloCabecera();
    const struct Caso {
        const Carpeta& carpeta;
        const char* anexo;
        bool caliente;  // a real hot journal, else only its header
        mode_t modo;
        bool enMarcha;  // put between two saves, else before the start
    } casos[] = {
        {kCompartida, "-journal", false, 0664, false}, {kCompartida, "-journal", false, 0666, true},
        {kCompartida, "-journal", true, 0644, false},  {kCompartida, "-journal", true, 0666, false},
        {kCompartida, "-journal", true, 0644, true},   {kCompartida, "-wal", false, 0666, false},
        {kFija, "-journal", false, 0644, false},       {kFija, "-journal", false, 0666, false},
        {kFija, "-journal", true, 0666, false},        {kFija, "-journal", false, 0666, true},
        {kFija, "-journal", true, 0644, true},         {kFija, "-journal", true, 0666, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1, %2 %3 of mode %4, %5")
                .arg(QString::fromLatin1(c.carpeta.nombre),
                     c.caliente ? QStringLiteral("a hot journal") : QStringLiteral("a header"),
                     QString::fromLatin1(c.anexo))
                .arg(c.modo, 0, 8)
                .arg(c.enMarcha ? QStringLiteral("between two saves")
                                : QStringLiteral("before the start"))
                .toStdString());
        test::CarpetaTemporal carpeta;
        test::FinInterceptado fin;
        test::GuionInstalado guion;
        const QString mdb = carpeta.rutaBaseDatos();
        const QString anexo = mdb + QString::fromLatin1(c.anexo);
        const QString errores = carpeta.fichero(QString::fromLatin1(kFicheroErrores));
        // The journal is of the database as it was before request 1 was stored.
        const QByteArray planta = c.caliente ? diarioCaliente(mdb) : cabecera;
        carpeta.abrir()->execute(
            QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD) VALUES (1)"));
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta.ruta()).constData(), c.carpeta.modo), 0);
        QTemporaryDir casa;
        if (c.carpeta.usuario) {
            for (const QString& f : {mdb, carpeta.fichero(QStringLiteral("pi.ini"))})
                ASSERT_EQ(::chown(QFile::encodeName(f).constData(), *c.carpeta.usuario, 0), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 0700), 0);
            ASSERT_EQ(::chown(QFile::encodeName(casa.path()).constData(), *c.carpeta.usuario, 0),
                      0);
            InstanciaUnica::fijarCarpetaUsuario(casa.path());
        }
        const auto plantar = [&] { ponerAjeno(anexo, planta, c.carpeta.otra, c.modo); };
        if (!c.enMarcha) {
            ASSERT_NO_FATAL_FAILURE(plantar());
        }
        std::optional<QString> mensaje;
        {
            ComoUsuario usuario(c.carpeta.usuario);
            if (!c.carpeta.quitable) mensaje = textoAnexoDeOtraCuenta(anexo, c.carpeta.otra);
            if (mensaje && !c.enMarcha) guion->esperaMensaje(*mensaje);
            frmPrincipalSolicitud f;
            if (mensaje && !c.enMarcha) {
                const test::EstadoFichero antes = test::estadoFichero(mdb);
                EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
                EXPECT_EQ(test::estadoFichero(mdb), antes) << "the database changed";
            } else {
                f.Form_Load();
                ASSERT_TRUE(gBaseDatos) << "the start did not open";
            }
            if (c.enMarcha) {
                EXPECT_TRUE(guardar(2));
                usuario.salir();
                ASSERT_NO_FATAL_FAILURE(plantar());
                ComoUsuario otraVez(c.carpeta.usuario);
                const test::EstadoFichero antes = test::estadoFichero(mdb);
                if (mensaje) {
                    try {
                        guardar(3);
                        ADD_FAILURE() << "the save went on";
                    } catch (const db::FicheroAjeno& e) {
                        EXPECT_EQ(e.descripcion(), *mensaje);
                    }
                    EXPECT_EQ(test::estadoFichero(mdb), antes) << "the database changed";
                } else {
                    EXPECT_TRUE(guardar(3));
                }
            }
            CerrarBaseDatos();
        }
        InstanciaUnica::fijarCarpetaUsuario(QString());
        guion->verificar();
        if (!mensaje) {
            EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
        }
        const QString nota = textoAnexoAjenoQuitado(anexo, c.carpeta.otra);
        if (c.carpeta.quitable) {
            EXPECT_FALSE(test::estadoFichero(anexo).existe) << "the file is still there";
            const QString registro = text::desdeAnsi(test::leerFichero(errores));
            EXPECT_TRUE(registro.contains(nota))
                << "no note in Errores.log: " << registro.toStdString();
        } else {
            const test::EstadoFichero puesto = test::estadoFichero(anexo);
            EXPECT_EQ(puesto.bytes, planta) << "the other account's file changed";
        }
        // Nothing the user stored is lost, and the database is sound.
        const int guardadas = !c.enMarcha ? 1 : c.carpeta.quitable ? 3 : 2;
        if (c.carpeta.usuario)
            for (const QString& f : {mdb, carpeta.fichero(QStringLiteral("pi.ini"))})
                ::chown(QFile::encodeName(f).constData(), 0, 0);
        if (!c.carpeta.quitable) QFile::remove(anexo);
        EXPECT_EQ(filas(mdb), guardadas);
        EXPECT_EQ(carpeta.abrir()->scalar(QStringLiteral("PRAGMA quick_check")).toString(),
                  QStringLiteral("ok"));
        ::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0700);
    }
}
