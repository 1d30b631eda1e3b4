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
#include "platform/widgets/Controles.h"
#include "platform/shell/InstanciaUnica.h"
#include "platform/text/Ansi.h"
#include "support/EstadoFichero.h"
#include "support/FinPrograma.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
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

// What another account puts at a name: a file (a journal's header or a real hot journal), a
// link to a file of its own holding a journal's header, a folder or a named pipe.
enum class Planta { Cabecera, Caliente, Enlace, Carpeta, CarpetaLlena, Tuberia };

ClaseFichero clasePlantada(Planta p) {
    switch (p) {
        case Planta::Enlace:
            return ClaseFichero::Enlace;
        case Planta::Carpeta:
        case Planta::CarpetaLlena:
            return ClaseFichero::Carpeta;
        case Planta::Tuberia:
            return ClaseFichero::Tuberia;
        default:
            return ClaseFichero::Fichero;
    }
}

// What the other account does: that, of its own and of that mode, takes the name.
void ponerAjeno(const QString& ruta, Planta planta, const QByteArray& bytes, uid_t dueno,
                mode_t modo) {
    const QString nuevo = ruta + QStringLiteral(".nuevo");
    const QByteArray n = QFile::encodeName(nuevo);
    switch (planta) {
        case Planta::Enlace: {
            const QString destino = ruta + QStringLiteral(".destino");
            ASSERT_NO_FATAL_FAILURE(ponerAjeno(destino, Planta::Cabecera, bytes, dueno, modo));
            ASSERT_EQ(::symlink(QFile::encodeName(destino).constData(), n.constData()), 0);
            break;
        }
        case Planta::Carpeta:
        case Planta::CarpetaLlena:
            ASSERT_EQ(::mkdir(n.constData(), 0700), 0);
            if (planta == Planta::CarpetaLlena) {
                ASSERT_TRUE(test::escribirFichero(nuevo + QStringLiteral("/algo"), bytes));
            }
            break;
        case Planta::Tuberia:
            ASSERT_EQ(::mkfifo(n.constData(), 0600), 0);
            break;
        default:
            ASSERT_TRUE(test::escribirFichero(nuevo, bytes));
    }
    ASSERT_EQ(::lchown(n.constData(), dueno, 0), 0);
    if (planta != Planta::Enlace) {
        ASSERT_EQ(::chmod(n.constData(), modo), 0);
    }
    ASSERT_EQ(::rename(n.constData(), QFile::encodeName(ruta).constData()), 0);
}

// The kind of what stands at a name, looked at without opening it (a pipe would wait); 0 when
// nothing does.
mode_t tipoEn(const QString& ruta) {
    struct stat datos {};
    return ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0 ? datos.st_mode & S_IFMT : 0;
}

// Watches a named pipe at `ruta` from a thread of its own: what waits on it past the time limit
// is let go (the pipe opened at both ends and drained) and told.
class VigiaTuberia {
  public:
    explicit VigiaTuberia(const QString& ruta)
        : ruta_(QFile::encodeName(ruta)), hilo_([this] { vigilar(); }) {}
    ~VigiaTuberia() {
        fin_ = true;
        hilo_.join();
    }
    bool esperado() const { return esperado_; }

  private:
    void vigilar() {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fin_ && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // As the superuser, on this thread alone (the raw call, unlike seteuid, changes no other
        // thread): the pipe may be one the user may not write.
        ::syscall(SYS_setresuid, -1, 0, -1);
        int fd = -1;
        while (!fin_) {
            if (fd < 0 && tipoEn(QFile::decodeName(ruta_)) == S_IFIFO) {
                fd = ::open(ruta_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) esperado_ = true;
            }
            char resto[4096];
            while (fd >= 0 && ::read(fd, resto, sizeof resto) > 0) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (fd >= 0) ::close(fd);
    }

    QByteArray ruta_;
    std::atomic<bool> fin_{false};
    std::atomic<bool> esperado_{false};
    std::thread hilo_;
};

// The procedure the log names for the report `nota`; "" when it has none.
QString procedimientoDe(const QString& registro, const QString& nota) {
    const qsizetype en = registro.indexOf(nota);
    if (en < 0) return {};
    static const QString kLinea = QStringLiteral("Procedimiento o función: ");
    const qsizetype linea = registro.indexOf(kLinea, en);
    if (linea < 0) return {};
    const qsizetype desde = linea + kLinea.size();
    qsizetype hasta = desde;
    while (hasta < registro.size() && registro[hasta] != QLatin1Char('\r') &&
           registro[hasta] != QLatin1Char('\n'))
        ++hasta;
    return registro.mid(desde, hasta - desde);
}

// pi_mkdb as the build runs it, as the superuser: what it said.
QString piMkdbInstalar(const QString& carpeta) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PI_MKDB),
            {QStringLiteral("instalar"), QStringLiteral(PI_DEFAULT_DB), carpeta});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pi_mkdb waits";
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromLocal8Bit(p.readAll());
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
    // The user's group (the superuser's, 0, which the user keeps) may write in the second.
    const Carpeta kCompartida{"the user's 0775 folder", 0775, std::nullopt, kCompanero, true};
    const Carpeta kDelGrupo{"a 0775 folder of the user's group", 0775, kUsuario, kCompanero, true};
    const Carpeta kFija{"a sticky folder of root's", 01777, kUsuario, kOtra, false};
    enum class Cuando {
        AntesDelArranque,
        EntreGuardados,
        AlRecargar,   // a read after the start
        AlCompactar,  // the compaction at the exit
        AlInstalar,   // the build's pi_mkdb
    };
    using P = Planta;
    using W = Cuando;
    const struct Caso {
        const Carpeta& carpeta;
        const char* anexo;
        Planta planta;
        mode_t modo;
        Cuando cuando;
    } casos[] = {
        {kCompartida, "-journal", P::Cabecera, 0664, W::AntesDelArranque},
        {kCompartida, "-journal", P::Cabecera, 0666, W::EntreGuardados},
        {kCompartida, "-journal", P::Caliente, 0644, W::AntesDelArranque},
        {kCompartida, "-journal", P::Caliente, 0666, W::AntesDelArranque},
        {kCompartida, "-journal", P::Caliente, 0644, W::EntreGuardados},
        {kCompartida, "-wal", P::Cabecera, 0666, W::AntesDelArranque},
        {kCompartida, "-journal", P::Caliente, 0600, W::AlInstalar},
        {kCompartida, "-journal", P::CarpetaLlena, 0755, W::AlInstalar},
        {kDelGrupo, "-journal", P::Cabecera, 0600, W::AntesDelArranque},
        {kDelGrupo, "-wal", P::Cabecera, 0600, W::AntesDelArranque},
        {kDelGrupo, "-wal", P::Cabecera, 0644, W::AntesDelArranque},
        {kDelGrupo, "-wal", P::Cabecera, 0664, W::AntesDelArranque},
        {kDelGrupo, "-wal", P::Cabecera, 0664, W::EntreGuardados},
        {kDelGrupo, "-wal", P::Cabecera, 0644, W::EntreGuardados},
        {kDelGrupo, "-journal", P::Enlace, 0644, W::AntesDelArranque},
        {kDelGrupo, "-journal", P::Enlace, 0644, W::EntreGuardados},
        {kDelGrupo, "-journal", P::Carpeta, 0775, W::AntesDelArranque},
        {kDelGrupo, "-journal", P::Carpeta, 0755, W::EntreGuardados},
        {kDelGrupo, "-journal", P::Tuberia, 0644, W::AntesDelArranque},
        {kDelGrupo, "-journal", P::Tuberia, 0666, W::EntreGuardados},
        {kDelGrupo, "-journal", P::Tuberia, 0664, W::AlRecargar},
        {kDelGrupo, "-journal", P::Caliente, 0600, W::AlRecargar},
        {kDelGrupo, "-journal", P::Cabecera, 0664, W::AlCompactar},
        {kFija, "-journal", P::Cabecera, 0644, W::AntesDelArranque},
        {kFija, "-journal", P::Cabecera, 0666, W::AntesDelArranque},
        {kFija, "-journal", P::Caliente, 0666, W::AntesDelArranque},
        {kFija, "-journal", P::Cabecera, 0666, W::EntreGuardados},
        {kFija, "-journal", P::Caliente, 0644, W::EntreGuardados},
        {kFija, "-journal", P::Caliente, 0666, W::EntreGuardados},
        {kFija, "-journal", P::Cabecera, 0600, W::AntesDelArranque},
        {kFija, "-wal", P::Cabecera, 0600, W::AntesDelArranque},
        {kFija, "-wal", P::Cabecera, 0644, W::EntreGuardados},
        {kFija, "-journal", P::Enlace, 0644, W::AntesDelArranque},
        {kFija, "-journal", P::Enlace, 0644, W::EntreGuardados},
        {kFija, "-journal", P::Carpeta, 0755, W::AntesDelArranque},
        {kFija, "-journal", P::Tuberia, 0644, W::AntesDelArranque},
        {kFija, "-journal", P::Tuberia, 0666, W::EntreGuardados},
        {kFija, "-journal", P::Tuberia, 0644, W::AlRecargar},
        {kFija, "-journal", P::Cabecera, 0644, W::AlRecargar},
    };
    static const char* const kPlantas[] = {"a header", "a hot journal", "a link",
                                           "a folder", "a full folder", "a named pipe"};
    static const char* const kMomentos[] = {"before the start", "between two saves", "at a reload",
                                            "at the exit's compaction",
                                            "at the build's installation"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1, %2 at %3 of mode %4, %5")
                         .arg(QString::fromLatin1(c.carpeta.nombre),
                              QString::fromLatin1(kPlantas[int(c.planta)]),
                              QString::fromLatin1(c.anexo))
                         .arg(c.modo, 0, 8)
                         .arg(QString::fromLatin1(kMomentos[int(c.cuando)]))
                         .toStdString());
        test::CarpetaTemporal carpeta;
        test::FinInterceptado fin;
        test::GuionInstalado guion;
        const QString mdb = carpeta.rutaBaseDatos();
        const QString anexo = mdb + QString::fromLatin1(c.anexo);
        const QString errores = carpeta.fichero(QString::fromLatin1(kFicheroErrores));
        // The journal is of the database as it was before request 1 was stored.
        const QByteArray planta =
            c.planta == P::Caliente ? diarioCaliente(mdb) : diarioSoloCabecera();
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
        const auto plantar = [&] { ponerAjeno(anexo, c.planta, planta, c.carpeta.otra, c.modo); };
        const VigiaTuberia vigia(anexo);
        const ClaseFichero clase = clasePlantada(c.planta);
        QString mensaje;
        {
            ComoUsuario usuario(c.carpeta.usuario);
            mensaje = textoAnexoDeOtraCuenta(anexo, c.carpeta.otra, clase);
        }
        const bool antes = c.cuando == W::AntesDelArranque || c.cuando == W::AlInstalar;
        if (antes) {
            ASSERT_NO_FATAL_FAILURE(plantar());
        }
        const bool rechazado = !c.carpeta.quitable || c.planta == P::CarpetaLlena;
        // The user's window that runs the save and the reload, as a click on its buttons.
        QWidget ventana;
        ventana.setObjectName(QStringLiteral("frmPrueba"));
        QPushButton guardarBoton(&ventana), recargarBoton(&ventana);
        guardarBoton.setObjectName(QStringLiteral("cmdGuardar"));
        recargarBoton.setObjectName(QStringLiteral("cmdActualizar"));
        QString procedimiento = QStringLiteral("AbreBD");
        int guardadas = 1;
        const auto alPulsar = [&](QPushButton& boton, bool seRechaza,
                                  const std::function<void()>& accion) {
            procedimiento = boton.objectName() + QStringLiteral("_Click");
            const test::EstadoFichero antes = test::estadoFichero(mdb);
            sinFallos(&boton, QStringLiteral("_Click"), [&] {
                if (!seRechaza) return accion();
                try {
                    accion();
                    ADD_FAILURE() << "it went on";
                } catch (const db::FicheroAjeno& e) {
                    EXPECT_EQ(e.descripcion(), mensaje);
                }
            });
            if (seRechaza) {
                EXPECT_EQ(test::estadoFichero(mdb), antes) << "the database changed";
            }
        };
        // The start, and what the row does after it, as the user.
        const auto sesion = [&] {
            ComoUsuario usuario(c.carpeta.usuario);
            if (rechazado && antes) guion->esperaMensaje(mensaje);
            frmPrincipalSolicitud f;
            if (rechazado && antes) {
                const test::EstadoFichero antesMdb = test::estadoFichero(mdb);
                EXPECT_THROW(f.Form_Load(), test::ProgramaTerminado);
                EXPECT_EQ(test::estadoFichero(mdb), antesMdb) << "the database changed";
                return;
            }
            f.Form_Load();
            ASSERT_TRUE(gBaseDatos) << "the start did not open";
            if (!antes) {
                alPulsar(guardarBoton, false, [] { EXPECT_TRUE(guardar(2)); });
                ++guardadas;
                usuario.salir();
                ASSERT_NO_FATAL_FAILURE(plantar());
                ComoUsuario otraVez(c.carpeta.usuario);
                if (c.cuando == W::EntreGuardados) {
                    alPulsar(guardarBoton, rechazado, [] { EXPECT_TRUE(guardar(3)); });
                    if (!rechazado) ++guardadas;
                } else if (c.cuando == W::AlRecargar) {
                    alPulsar(recargarBoton, rechazado, [] {
                        const QString sql = QStringLiteral(
                            "SELECT CI_SOLICITUD FROM SOLICITUDES WHERE CI_SOLICITUD < 10");
                        EXPECT_EQ(gAccesoDatos->LeerLista(sql).numFilas(), 2);
                    });
                } else {
                    procedimiento = QStringLiteral("CompactarBaseDatos");
                    CompactarBaseDatos(true);
                }
            }
            if (gBaseDatos && !rechazado) {
                // The engine keeps its own journal: nothing another account put there makes it
                // work with a log.
                EXPECT_EQ(gBaseDatos->scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
                          QStringLiteral("delete"));
                EXPECT_EQ(
                    tipoEn(mdb + QStringLiteral("-wal")) | tipoEn(mdb + QStringLiteral("-shm")), 0u)
                    << "the engine works with a log";
            }
        };
        if (c.cuando == W::AlInstalar) {
            const test::EstadoFichero antesMdb = test::estadoFichero(mdb);
            const QString dicho = piMkdbInstalar(carpeta.ruta());
            EXPECT_TRUE(dicho.contains(
                rechazado ? QStringLiteral("pi_mkdb: %1 no se puede abrir; se deja como está. %2")
                                .arg(mdb, mensaje)
                          : QStringLiteral("pi_mkdb: ") +
                                textoAnexoAjenoQuitado(anexo, c.carpeta.otra, clase)))
                << dicho.toStdString();
            EXPECT_EQ(test::estadoFichero(mdb), antesMdb) << "the database changed";
        } else {
            // A row the program ends unasked fails alone.
            try {
                sesion();
            } catch (const test::ProgramaTerminado&) {
                ADD_FAILURE() << "the program ended";
            }
            CerrarBaseDatos();
        }
        InstanciaUnica::fijarCarpetaUsuario(QString());
        EXPECT_FALSE(vigia.esperado()) << "the program waited on the pipe";
        guion->verificar();
        if (!rechazado || !antes) {
            EXPECT_TRUE(guion->llamadas().empty()) << guion->llamadas().front().texto.toStdString();
        }
        const QString nota = textoAnexoAjenoQuitado(anexo, c.carpeta.otra, clase);
        const QString registro = text::desdeAnsi(test::leerFichero(errores));
        if (!rechazado) {
            EXPECT_EQ(tipoEn(anexo), 0u) << "the file is still there";
            if (c.cuando != W::AlInstalar) {
                EXPECT_TRUE(registro.contains(nota))
                    << "no note in Errores.log: " << registro.toStdString();
                EXPECT_EQ(procedimientoDe(registro, nota), procedimiento);
            }
        } else {
            EXPECT_EQ(tipoEn(anexo),
                      S_IFMT & (c.planta == P::Enlace                                   ? S_IFLNK
                                : c.planta == P::Tuberia                                ? S_IFIFO
                                : c.planta == P::Carpeta || c.planta == P::CarpetaLlena ? S_IFDIR
                                                                                        : S_IFREG))
                << "the other account's file is gone";
            if (c.planta == P::Cabecera || c.planta == P::Caliente) {
                EXPECT_EQ(test::estadoFichero(anexo).bytes, planta)
                    << "the other account's file changed";
            }
            EXPECT_FALSE(registro.contains(nota));
        }
        if (c.planta == P::Enlace) {
            EXPECT_EQ(test::estadoFichero(anexo + QStringLiteral(".destino")).bytes, planta)
                << "the file the link names changed";
        }
        // Nothing the user stored is lost, and the database is sound.
        if (c.carpeta.usuario)
            for (const QString& f : {mdb, carpeta.fichero(QStringLiteral("pi.ini"))})
                ::chown(QFile::encodeName(f).constData(), 0, 0);
        if (tipoEn(anexo) == S_IFDIR)
            QDir(anexo).removeRecursively();
        else
            QFile::remove(anexo);
        EXPECT_EQ(filas(mdb), guardadas);
        EXPECT_EQ(carpeta.abrir()->scalar(QStringLiteral("PRAGMA quick_check")).toString(),
                  QStringLiteral("ok"));
        ::chmod(QFile::encodeName(carpeta.ruta()).constData(), 0700);
    }
}
