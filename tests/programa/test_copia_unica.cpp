// One copy of the program per installation folder: the real program started twice on one
// folder, at the same moment, with one temporary folder or with two, in a folder deep in the
// user's documents, by a second user, and while the first copy compacts on its way out.
#include "app/ui/frmPrincipalSolicitud.h"
#include "platform/core/Contexto.h"
#include "platform/shell/InstanciaUnica.h"
#include "support/ProgramaReal.h"
#include "support/Soporte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <grp.h>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pi;

namespace {

constexpr int kPlazoMs = 30000;

std::string salida(QProcess& p) {
    return p.readAll().toStdString();
}

bool enMarcha(const QProcess& p) {
    return p.state() != QProcess::NotRunning;
}

const char* const kVariableCarpeta = "PI_CIERRE_CARPETA";
const char* const kVariableControl = "PI_CIERRE_CONTROL";

// A stale engine lock file, which the copy that goes on with the start-up deletes: its going
// tells that copy apart from one still starting.
QString ldbEn(const QString& carpeta) {
    return QDir(carpeta).filePath(QStringLiteral("Pi.ldb"));
}
void dejarLdbEn(const QString& carpeta) {
    EXPECT_TRUE(test::escribirFichero(ldbEn(carpeta), "x"));
}
bool arrancadaEn(const QString& carpeta) {
    return QTest::qWaitFor([&] { return !QFile::exists(ldbEn(carpeta)); }, kPlazoMs);
}

class CopiaUnica : public ::testing::Test {
  protected:
    CopiaUnica() { EXPECT_TRUE(test::instalarPrograma(carpeta.ruta())); }

    QString ldb() const { return ldbEn(carpeta.ruta()); }
    void dejarLdb() const { dejarLdbEn(carpeta.ruta()); }
    bool arrancada() const { return arrancadaEn(carpeta.ruta()); }

    test::CarpetaTemporal carpeta;
    QTemporaryDir temporalA, temporalB;
};

// A program folder deep in the user's documents: its path passes what a socket's path may
// hold (108 bytes) by far.
QString carpetaHonda(const QTemporaryDir& raiz) {
    const QString honda = raiz.filePath(
        QStringLiteral("Documentos/Explotación Agrícola Hermanos García/Programas de la "
                       "Consejería/Producción Integrada/Solicitudes 2024"));
    EXPECT_TRUE(QDir().mkpath(honda));
    return honda;
}

// Another account of the computer, in a process of its own: on each order it takes what it can
// of the user's copy, as anyone may: every socket name the system lists (bound and listened
// on where free, a socket file put in place of one it can reach) and a shared record lock on
// byte 1 of the folder's lock file.
class OtraCuenta {
  public:
    explicit OtraCuenta(const QString& bloqueo) {
        const QByteArray ruta = QFile::encodeName(bloqueo);
        int par[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(par[0]);
            test::comoOtraCuenta();
            // Only system calls from here: the parent's other threads do not exist here.
            for (char orden; ::read(par[1], &orden, 1) == 1;) {
                if (orden == 'n') tomarNombres();
                if (orden == 'm') marcar(ruta.constData());
                ::write(par[1], &orden, 1);
            }
            ::_exit(0);
        }
        ::close(par[1]);
        orden_ = par[0];
    }
    ~OtraCuenta() {
        if (orden_ >= 0) ::close(orden_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool ocuparNombres() { return pedir('n'); }
    bool marcarBloqueo() { return pedir('m'); }

  private:
    bool pedir(char orden) {
        char hecho = 0;
        return orden_ >= 0 && ::write(orden_, &orden, 1) == 1 && ::read(orden_, &hecho, 1) == 1 &&
               hecho == orden;
    }
    static void tomarNombres() {
        static char lista[1 << 16];
        const int fd = ::open("/proc/net/unix", O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        ssize_t n = 0;
        for (ssize_t r; n < ssize_t(sizeof lista) - 1 &&
                        (r = ::read(fd, lista + n, sizeof lista - 1 - size_t(n))) > 0;)
            n += r;
        ::close(fd);
        lista[n] = 0;
        // The name is the eighth column, when there is one; "@" starts an abstract one.
        for (char* linea = std::strtok(lista, "\n"); linea; linea = std::strtok(nullptr, "\n")) {
            char* nombre = std::strrchr(linea, ' ');
            if (!nombre || (nombre[1] != '@' && nombre[1] != '/')) continue;
            ++nombre;
            sockaddr_un dir{};
            dir.sun_family = AF_UNIX;
            const size_t largo = std::min(std::strlen(nombre), sizeof dir.sun_path - 1);
            std::memcpy(dir.sun_path, nombre, largo);
            if (nombre[0] == '@')
                dir.sun_path[0] = 0;
            else
                ::unlink(dir.sun_path);
            const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::bind(s, reinterpret_cast<sockaddr*>(&dir),
                       socklen_t(offsetof(sockaddr_un, sun_path) + largo)) != 0 ||
                ::listen(s, 16) != 0)
                ::close(s);
        }
    }
    static void marcar(const char* ruta) {
        const int fd = ::open(ruta, O_RDONLY | O_CLOEXEC);
        struct flock marca {};
        marca.l_type = F_RDLCK;
        marca.l_whence = SEEK_SET;
        marca.l_start = 1;
        marca.l_len = 1;
        ::fcntl(fd, F_OFD_SETLK, &marca);
    }

    pid_t pid_ = -1;
    int orden_ = -1;
};

// A program folder deep in the user's documents that every account of the computer reaches.
QString carpetaHondaComun(const QTemporaryDir& raiz) {
    const QString honda = carpetaHonda(raiz);
    for (QString c = honda; c.startsWith(raiz.path()); c = QFileInfo(c).path())
        EXPECT_EQ(::chmod(QFile::encodeName(c).constData(), 0755), 0);
    return honda;
}

// Whether a start handed over to the running copy: it ended at once, cleanly, and left the
// start-up's work undone.
void esperarTraspaso(QProcess& segunda, const QString& carpeta) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !enMarcha(segunda); }, kPlazoMs))
        << "the start neither handed over nor ended: " << salida(segunda);
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0) << salida(segunda);
    EXPECT_TRUE(QFile::exists(ldbEn(carpeta))) << "the start went on beside the running copy";
}

// Whether a process holds the write lock a running copy holds on its lock file.
bool bloqueadoParaEscribir(const QString& bloqueo) {
    const int fd = ::open(QFile::encodeName(bloqueo).constData(), O_RDONLY | O_CLOEXEC);
    struct flock marca {};
    marca.l_type = F_RDLCK;
    marca.l_whence = SEEK_SET;
    const bool si = fd >= 0 && ::fcntl(fd, F_GETLK, &marca) == 0 && marca.l_type == F_WRLCK;
    if (fd >= 0) ::close(fd);
    return si;
}

// ---------------------------------------------------------------- the closing copy

// Held in the middle of the exit's compaction copy until the test lets it go on.
int pausaCompactacion(void* conexion) {
    static bool pausada = false;
    const char* copia = sqlite3_db_filename(static_cast<sqlite3*>(conexion), "compacta");
    if (pausada || !copia || !*copia) return 0;
    pausada = true;
    const QDir control(QString::fromLocal8Bit(qgetenv(kVariableControl)));
    test::escribirFichero(control.filePath(QStringLiteral("en_pausa")), {});
    for (int i = 0; i < 3000 && !control.exists(QStringLiteral("sigue")); ++i) QThread::msleep(20);
    return 0;
}

int alAbrir(sqlite3* conexion, const char**, const struct sqlite3_api_routines*) {
    sqlite3_progress_handler(conexion, 100, pausaCompactacion, conexion);
    return SQLITE_OK;
}

}  // namespace

// Runs in the child process only: the program started on the parent's folder and closed by the
// user, its exit's compaction held until the parent says.
TEST(CierreHijo, StartsClosesAndIsHeldInTheExitCompaction) {
    const QString carpeta = QString::fromLocal8Bit(qgetenv(kVariableCarpeta));
    if (carpeta.isEmpty()) GTEST_SKIP() << "run by the single-copy test as its child";
    fijarCarpetaPrograma(carpeta);
    test::GuionInstalado guion;
    guion->esperaMensaje(QStringLiteral("¿Desea abandonar la aplicación?"), QStringLiteral("S"));
    frmPrincipalSolicitud inicio;
    inicio.Form_Load();
    inicio.show();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(alAbrir));
    EXPECT_TRUE(inicio.close());
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(alAbrir));
    guion->verificar();
    fijarCarpetaPrograma(QString());
}

// Each round kills the copy that runs: the next round finds the lock given back by the system
// and the socket that copy left, and still ends with one copy.
TEST_F(CopiaUnica, TwoCopiesStartedTogetherLeaveExactlyOneRunningWhateverTheTemporaryFolder) {
    for (const bool mismoTemporal : {true, false}) {
        for (int ronda = 0; ronda < 3; ++ronda) {
            SCOPED_TRACE(std::string(mismoTemporal ? "one" : "two") + " temporary folders, round " +
                         std::to_string(ronda));
            dejarLdb();
            QProcess a, b;
            test::iniciarPrograma(a, carpeta.ruta(), temporalA.path());
            test::iniciarPrograma(b, carpeta.ruta(),
                                  mismoTemporal ? temporalA.path() : temporalB.path());
            ASSERT_TRUE(a.waitForStarted(kPlazoMs) && b.waitForStarted(kPlazoMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !enMarcha(a) || !enMarcha(b); }, kPlazoMs))
                << "both copies run";
            QProcess& segunda = enMarcha(a) ? b : a;
            QProcess& primera = enMarcha(a) ? a : b;
            EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(segunda.exitCode(), 0) << salida(segunda);
            EXPECT_TRUE(arrancada()) << "the copy left did not start";
            ASSERT_TRUE(enMarcha(primera)) << salida(primera);
            primera.kill();
            EXPECT_TRUE(primera.waitForFinished(kPlazoMs));
        }
    }
}

// Whatever listens in a temporary folder, a program with no copy running in its own folder
// starts.
TEST_F(CopiaUnica, ASocketListenedOnInTheTemporaryFolderDoesNotStopTheProgram) {
    QLocalServer intruso;
    ASSERT_TRUE(intruso.listen(
        temporalA.filePath(QStringLiteral("ZERVA_REDIR-") + QString::number(::getuid()))));
    dejarLdb();
    QProcess p;
    test::iniciarPrograma(p, carpeta.ruta(), temporalA.path());
    EXPECT_TRUE(arrancada()) << salida(p);
    EXPECT_TRUE(enMarcha(p));
}

// A folder deep in the user's documents: the running copy is reached there like anywhere else,
// and the second copy hands over at once instead of waiting and saying that it does not answer.
TEST_F(CopiaUnica, ACopyInAFolderDeepInTheUsersDocumentsHandsOverToTheRunningOne) {
    QTemporaryDir raiz;
    test::CarpetaTemporal honda(true, carpetaHonda(raiz));
    ASSERT_GT(QFile::encodeName(honda.ruta()).size(), 110);
    ASSERT_TRUE(test::instalarPrograma(honda.ruta()));
    dejarLdbEn(honda.ruta());
    QProcess primera, segunda;
    test::iniciarPrograma(primera, honda.ruta(), temporalA.path());
    ASSERT_TRUE(arrancadaEn(honda.ruta())) << salida(primera);
    dejarLdbEn(honda.ruta());
    test::iniciarPrograma(segunda, honda.ruta(), temporalB.path());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !enMarcha(segunda); }, kPlazoMs)) << "the second copy did not hand over";
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0) << salida(segunda);
    EXPECT_TRUE(QFile::exists(ldbEn(honda.ruta()))) << "the second copy went on with the start-up";
    EXPECT_TRUE(enMarcha(primera)) << salida(primera);
}

// A folder that every user of the computer uses: the first start, by a user whose files are
// private to him (umask 077), does not keep the next user out once it has ended.
TEST_F(CopiaUnica, AnotherUserStartsTheProgramAfterAFirstStartWithPrivateFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting the program as another user needs the superuser";
    QTemporaryDir raiz, compartido;
    const QString honda = carpetaHonda(raiz);
    for (QString c = honda; c.startsWith(raiz.path()); c = QFileInfo(c).path())
        ASSERT_EQ(::chmod(QFile::encodeName(c).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(compartido.path()).constData(), 01777), 0);
    test::CarpetaTemporal carpetaComun(true, honda);
    ASSERT_TRUE(test::instalarPrograma(carpetaComun.ruta()));
    // The installation is everybody's: its folder, its database and its key.
    for (const auto& [ruta, modo] : {std::pair{carpetaComun.ruta(), 0777},
                                     {carpetaComun.rutaBaseDatos(), 0666},
                                     {carpetaComun.fichero(QStringLiteral("pi.ini")), 0644}})
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), mode_t(modo)), 0);

    dejarLdbEn(carpetaComun.ruta());
    QProcess primera;
    test::iniciarPrograma(primera, carpetaComun.ruta(), temporalA.path(),
                          {nullptr, [] { ::umask(077); }, {}});
    ASSERT_TRUE(arrancadaEn(carpetaComun.ruta())) << salida(primera);
    primera.terminate();
    ASSERT_TRUE(primera.waitForFinished(kPlazoMs));
    EXPECT_TRUE(QFile::permissions(InstanciaUnica::rutaBloqueo(carpetaComun.ruta())) &
                QFile::ReadOther);

    // The program opens only a key and a database of the account that runs it: the next user
    // is given them.
    for (const QString& ruta :
         {carpetaComun.rutaBaseDatos(), carpetaComun.fichero(QStringLiteral("pi.ini"))})
        ASSERT_EQ(::chown(QFile::encodeName(ruta).constData(), 65534, 65534), 0);
    dejarLdbEn(carpetaComun.ruta());
    QProcess otra;
    test::iniciarPrograma(otra, carpetaComun.ruta(), compartido.path(),
                          {nullptr, test::comoOtraCuenta, {}});
    EXPECT_TRUE(arrancadaEn(carpetaComun.ruta()))
        << "the other user's copy did not go on (" << (enMarcha(otra) ? "running" : "ended")
        << "); it printed:\n"
        << salida(otra);
    otra.kill();
    otra.waitForFinished();
}

// The user closes the program, which compacts the database on its way out; a start meanwhile
// neither hands over to the closing copy (which would never come to the front) nor gives up on
// it: it waits, however long the compaction takes, and then opens.
TEST_F(CopiaUnica, AStartDuringTheExitCompactionOpensOnceTheClosingCopyHasEnded) {
    QTemporaryDir control;
    QProcess primera;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariableCarpeta), carpeta.ruta());
    entorno.insert(QString::fromLatin1(kVariableControl), control.path());
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    primera.setProcessEnvironment(entorno);
    primera.setProcessChannelMode(QProcess::MergedChannels);
    primera.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=CierreHijo.*")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(control.filePath("en_pausa")); }, 60000))
        << "the closing copy did not reach its compaction; it printed:\n"
        << salida(primera);

    dejarLdb();
    QProcess segunda, tercera;
    // Started otherwise than the closing copy: another runtime folder and another home.
    QTemporaryDir runtime, casa;
    test::iniciarPrograma(segunda, carpeta.ruta(), temporalB.path(),
                          {nullptr, {}, [&](QProcessEnvironment& e) {
                               e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
                               e.insert(QStringLiteral("HOME"), casa.path());
                           }});
    test::iniciarPrograma(tercera, carpeta.ruta(), temporalA.path());
    // Longer than a copy that does not answer is given.
    EXPECT_FALSE(segunda.waitForFinished(6500)) << "the new copy ended: " << salida(segunda);
    EXPECT_TRUE(QFile::exists(ldb())) << "the new copy went on beside the closing one";
    // A SIGTERM ends a waiting copy at once, with nothing opened.
    ASSERT_TRUE(enMarcha(tercera)) << salida(tercera);
    tercera.terminate();
    EXPECT_TRUE(tercera.waitForFinished(kPlazoMs)) << "a waiting copy ignored a SIGTERM";
    EXPECT_EQ(tercera.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tercera.exitCode(), 0) << salida(tercera);
    EXPECT_TRUE(QFile::exists(ldb()));

    ASSERT_TRUE(test::escribirFichero(control.filePath("sigue"), {}));
    ASSERT_TRUE(primera.waitForFinished(60000));
    EXPECT_EQ(primera.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(primera.exitCode(), 0) << salida(primera);
    EXPECT_TRUE(arrancada()) << "the new copy did not open; it printed:\n" << salida(segunda);
    EXPECT_TRUE(enMarcha(segunda));
    segunda.kill();
    segunda.waitForFinished();
}

// Another account sees the names of the user's sockets and may lock the lock file as any
// reader may; whatever it takes, while the user's copy runs or after it has ended, the user's
// next starts hand over or open, never waiting in silence or speaking of another user.
TEST_F(CopiaUnica, AnotherAccountTakingWhatItCanSeeNeitherStallsNorMisleadsTheUsersStarts) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    QTemporaryDir raiz;
    test::CarpetaTemporal honda(true, carpetaHondaComun(raiz));
    ASSERT_EQ(::chmod(QFile::encodeName(honda.ruta()).constData(), 0755), 0);
    ASSERT_TRUE(test::instalarPrograma(honda.ruta()));
    OtraCuenta otra(InstanciaUnica::rutaBloqueo(honda.ruta()));

    QProcess primera, segunda, tercera, cuarta;
    // A copy opens, the other account takes what it can, and the user's next start hands over.
    const auto ronda = [&](QProcess& abierta, QProcess& siguiente) {
        dejarLdbEn(honda.ruta());
        test::iniciarPrograma(abierta, honda.ruta(), temporalA.path());
        ASSERT_TRUE(arrancadaEn(honda.ruta())) << salida(abierta);
        ASSERT_TRUE(otra.ocuparNombres() && otra.marcarBloqueo());
        dejarLdbEn(honda.ruta());
        test::iniciarPrograma(siguiente, honda.ruta(), temporalB.path());
        esperarTraspaso(siguiente, honda.ruta());
        EXPECT_TRUE(enMarcha(abierta)) << salida(abierta);
    };
    ronda(primera, segunda);
    // The user's copy ends; the other account takes the names it leaves before the next start.
    primera.kill();
    ASSERT_TRUE(primera.waitForFinished(kPlazoMs));
    ASSERT_TRUE(otra.ocuparNombres() && otra.marcarBloqueo());
    ronda(tercera, cuarta);
}

// A folder clean-up deletes the lock file, or an update puts a new one in its place, under the
// running copy: a later start still finds that copy and hands over to it, and the running copy
// takes the folder's new lock file for itself.
TEST_F(CopiaUnica, ACopyWhoseLockFileWentIsStillHandedOverTo) {
    const QString bloqueo = InstanciaUnica::rutaBloqueo(carpeta.ruta());
    const std::vector<std::pair<const char*, std::function<void()>>> casos = {
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(bloqueo)); }},
        {"replaced",
         [&] {
             const QString nuevo = carpeta.fichero(QStringLiteral("pi.enmarcha.nuevo"));
             ASSERT_TRUE(test::escribirFichero(nuevo, {}));
             ASSERT_EQ(::rename(QFile::encodeName(nuevo).constData(),
                                QFile::encodeName(bloqueo).constData()),
                       0);
         }},
    };
    for (const auto& [nombre, quitar] : casos) {
        SCOPED_TRACE(nombre);
        dejarLdb();
        QProcess primera, segunda;
        test::iniciarPrograma(primera, carpeta.ruta(), temporalA.path());
        ASSERT_TRUE(arrancada()) << salida(primera);
        ASSERT_NO_FATAL_FAILURE(quitar());
        dejarLdb();
        test::iniciarPrograma(segunda, carpeta.ruta(), temporalB.path());
        esperarTraspaso(segunda, carpeta.ruta());
        ASSERT_TRUE(enMarcha(primera)) << salida(primera);
        const auto tomado = [&] { return bloqueadoParaEscribir(bloqueo); };
        EXPECT_TRUE(QTest::qWaitFor(tomado, kPlazoMs)) << "the running copy left the folder free";
        primera.kill();
        primera.waitForFinished();
    }
}

// Two starts of one user hand over whatever each one's environment says: the second start may
// come from a terminal, another session or su, with its own runtime folder, temporary folder or
// home, or none, or a runtime folder whose path leaves no room for a socket's name.
TEST_F(CopiaUnica, TwoStartsOfOneUserHandOverWhateverTheirEnvironments) {
    QTemporaryDir raiz;
    const auto privada = [&](QString ruta) {
        EXPECT_TRUE(QDir().mkpath(ruta));
        EXPECT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0700), 0);
        return ruta;
    };
    const QString runtimeA = privada(raiz.filePath(QStringLiteral("runtime-a")));
    const QString runtimeB = privada(raiz.filePath(QStringLiteral("runtime-b")));
    QString larga = raiz.filePath(QStringLiteral("runtime"));
    while (QFile::encodeName(larga).size() < 100) larga += QStringLiteral("/sesión");
    larga = privada(larga);
    const QString casa = privada(raiz.filePath(QStringLiteral("casa")));
    const auto poner = [](const char* variable, const QString& valor) {
        return [=](QProcessEnvironment& e) { e.insert(QString::fromLatin1(variable), valor); };
    };
    dejarLdb();
    QProcess primera;
    test::iniciarPrograma(primera, carpeta.ruta(), temporalA.path(),
                          {nullptr, {}, poner("XDG_RUNTIME_DIR", runtimeA)});
    ASSERT_TRUE(arrancada()) << salida(primera);
    const std::vector<std::pair<const char*, std::function<void(QProcessEnvironment&)>>> casos = {
        {"the same environment", poner("XDG_RUNTIME_DIR", runtimeA)},
        {"another runtime folder", poner("XDG_RUNTIME_DIR", runtimeB)},
        {"another temporary folder",
         [&](QProcessEnvironment& e) {
             e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeA);
             e.insert(QStringLiteral("TMPDIR"), temporalB.path());
         }},
        {"none set",
         [](QProcessEnvironment& e) {
             for (const char* v : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"})
                 e.remove(QString::fromLatin1(v));
         }},
        {"a runtime folder of 100 bytes", poner("XDG_RUNTIME_DIR", larga)},
        {"another home", poner("HOME", casa)},
    };
    for (const auto& [nombre, entorno] : casos) {
        SCOPED_TRACE(nombre);
        dejarLdb();
        QProcess segunda;
        test::iniciarPrograma(segunda, carpeta.ruta(), temporalA.path(), {nullptr, {}, entorno});
        esperarTraspaso(segunda, carpeta.ruta());
        ASSERT_TRUE(enMarcha(primera)) << salida(primera);
    }
}

// Another account that may write the shared program folder puts a link or a pipe where the
// lock file is, before the user's first start or while the user's copy runs: nothing is ever
// opened or changed through it, the first start opens, and the user's next start still hands
// over to the running copy.
TEST_F(CopiaUnica, WhatAnotherAccountPutsInPlaceOfTheLockFileOpensNothingThroughIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account needs the superuser";
    QTemporaryDir raiz, fuera;
    test::CarpetaTemporal comun(true, carpetaHondaComun(raiz));
    ASSERT_TRUE(test::instalarPrograma(comun.ruta()));
    ASSERT_EQ(::chmod(QFile::encodeName(comun.ruta()).constData(), 0777), 0);
    const QString bloqueo = InstanciaUnica::rutaBloqueo(comun.ruta());
    const QString ini = comun.fichero(QStringLiteral("pi.ini"));
    const QString privado = fuera.filePath(QStringLiteral("privado"));
    ASSERT_TRUE(test::escribirFichero(privado, "secreto"));
    ASSERT_EQ(::chmod(QFile::encodeName(privado).constData(), 0600), 0);
    const QString nada = fuera.filePath(QStringLiteral("nada"));
    const auto modo = [](const QString& ruta) { return QFileInfo(ruta).permissions(); };
    const QFile::Permissions modoIni = modo(ini), modoPrivado = modo(privado);
    // What the other account does, in a process of its own.
    const auto poner = [&](const char* destino) {
        const QByteArray b = QFile::encodeName(bloqueo);
        const QByteArray d = destino ? QFile::encodeName(QString::fromUtf8(destino)) : QByteArray();
        const pid_t pid = ::fork();
        if (pid == 0) {
            test::comoOtraCuenta();
            ::unlink(b.constData());
            const int r = destino ? ::symlink(d.constData(), b.constData())
                                  : ::mkfifo(b.constData(), 0666);
            ::_exit(r == 0 ? 0 : 1);
        }
        int estado = 0;
        return ::waitpid(pid, &estado, 0) == pid && WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    };
    const QByteArray rutaIni = ini.toUtf8(), rutaPrivado = privado.toUtf8(),
                     rutaNada = nada.toUtf8();
    const std::pair<const char*, const char*> casos[] = {
        {"a link to the key file", rutaIni.constData()},
        {"a link to a private file elsewhere", rutaPrivado.constData()},
        {"a link to nothing", rutaNada.constData()},
        {"a pipe", nullptr},
    };
    for (const bool antes : {true, false}) {
        for (const auto& [nombre, destino] : casos) {
            SCOPED_TRACE(std::string(nombre) + (antes ? ", before the first start" : ", while a "
                                                                                    "copy runs"));
            dejarLdbEn(comun.ruta());
            if (antes) {
                ASSERT_TRUE(poner(destino));
            }
            QProcess primera, segunda;
            test::iniciarPrograma(primera, comun.ruta(), temporalA.path());
            if (antes) {
                // What the other account put there is replaced, never opened, and the start opens.
                ASSERT_TRUE(arrancadaEn(comun.ruta())) << salida(primera);
                EXPECT_FALSE(QFileInfo(bloqueo).isSymLink());
            } else {
                ASSERT_TRUE(arrancadaEn(comun.ruta())) << salida(primera);
                ASSERT_TRUE(poner(destino));
                // Longer than the running copy takes to look at its lock file again.
                QTest::qWait(2500);
                dejarLdbEn(comun.ruta());
                test::iniciarPrograma(segunda, comun.ruta(), temporalB.path());
                esperarTraspaso(segunda, comun.ruta());
                EXPECT_TRUE(enMarcha(primera)) << salida(primera);
                EXPECT_TRUE(test::leerFichero(comun.fichero(QStringLiteral("Errores.log")))
                                .contains("pi.enmarcha"));
            }
            EXPECT_EQ(modo(ini), modoIni);
            EXPECT_EQ(modo(privado), modoPrivado);
            EXPECT_EQ(test::leerFichero(privado), "secreto");
            EXPECT_FALSE(QFileInfo::exists(nada)) << "the link's target was made";
            primera.kill();
            primera.waitForFinished();
            QFile::remove(bloqueo);
            QFile::remove(comun.fichero(QStringLiteral("Errores.log")));
        }
    }
}

// A copy that ends removes its names from the user's private folder; one killed leaves them,
// and the next start, of any installation, removes them.
TEST_F(CopiaUnica, ACopyLeavesNothingInThePrivateFolderAndAStartClearsWhatAKilledOneLeft) {
    const QString aviso = InstanciaUnica::direccionAviso(carpeta.ruta());
    ASSERT_FALSE(aviso.isEmpty());
    const auto restos = [&] {
        return QDir(QFileInfo(aviso).path())
            .entryList({QFileInfo(aviso).fileName() + QLatin1Char('*')},
                       QDir::AllEntries | QDir::System | QDir::Hidden);
    };
    for (const bool matar : {false, true}) {
        SCOPED_TRACE(matar ? "killed" : "ended");
        dejarLdb();
        QProcess p;
        test::iniciarPrograma(p, carpeta.ruta(), temporalA.path());
        ASSERT_TRUE(arrancada()) << salida(p);
        EXPECT_FALSE(restos().isEmpty()) << "the copy does not listen where it should";
        if (matar)
            p.kill();
        else
            p.terminate();
        ASSERT_TRUE(p.waitForFinished(kPlazoMs));
        EXPECT_EQ(restos().isEmpty(), !matar) << restos().join(QLatin1Char(' ')).toStdString();
    }
    test::CarpetaTemporal otra;
    ASSERT_TRUE(test::instalarPrograma(otra.ruta()));
    dejarLdbEn(otra.ruta());
    QProcess p;
    test::iniciarPrograma(p, otra.ruta(), temporalA.path());
    ASSERT_TRUE(arrancadaEn(otra.ruta())) << salida(p);
    EXPECT_EQ(restos(), QStringList());
    p.terminate();
    p.waitForFinished(kPlazoMs);
}

// A program folder whose name is no UTF-8 (a Latin-1 "ñ", as an old archive unpacks it),
// started from a working folder the user may write: the program finds its own folder, opens
// its database there and makes nothing where it was started.
TEST_F(CopiaUnica, AProgramFolderWithALatin1NameIsFoundAndNothingIsWrittenWhereItWasStarted) {
    QTemporaryDir raiz, trabajo;
    QString original;
    {
        test::CarpetaTemporal instalada(true, raiz.path());
        ASSERT_TRUE(test::instalarPrograma(instalada.ruta()));
        dejarLdbEn(instalada.ruta());
        original = instalada.ruta();
        // The folder goes before CarpetaTemporal would remove it; it comes back at the end.
        ASSERT_TRUE(QDir().rename(original, raiz.filePath(QStringLiteral("instalada"))));
    }
    const QByteArray latina = QFile::encodeName(raiz.path()) + "/Pe\xf1" "a";
    ASSERT_EQ(::rename(QFile::encodeName(raiz.filePath(QStringLiteral("instalada"))).constData(),
                       latina.constData()),
              0);
    QProcess p;
    p.setWorkingDirectory(trabajo.path());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The path's bytes reach the shell as an escape: a QString cannot hold them.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$(printf '%1/Pe\\361a/pi')\"")
                                       .arg(raiz.path())});
    const QByteArray ldb = latina + "/Pi.ldb";
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::access(ldb.constData(), F_OK) != 0; }, kPlazoMs))
        << "the program did not go on in its own folder: " << salida(p);
    EXPECT_EQ(::access((latina + "/pi.enmarcha").constData(), F_OK), 0);
    EXPECT_TRUE(enMarcha(p)) << salida(p);
    EXPECT_EQ(QDir(trabajo.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    p.kill();
    p.waitForFinished();
    EXPECT_EQ(::rename(latina.constData(), QFile::encodeName(original).constData()), 0);
}
