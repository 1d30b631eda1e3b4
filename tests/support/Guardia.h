#pragma once
// What the single-copy guard's tests need of other processes: locks held by a process of its
// own (this user's or another account's), and starts of the guard in a process of their own.
#include "app/ui/frmPrincipalSolicitud.h"
#include "support/FinPrograma.h"
#include "support/ProgramaReal.h"
#include "support/Soporte.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pi::test {

// The process it is called in, as `uid` whose only group is `gid`; only the superuser can. Only
// system calls: it may run between fork and exec.
inline void comoCuenta(uid_t uid, gid_t gid) {
    if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(97);
}

// Starts the real start-up form in this process, as a copy whose start-up ends the program (a
// hand-over, a refusal) with what `guion` expects; whether it ran the migration.
inline bool arrancarHastaElFin(GuionInstalado& guion) {
    bool migrada = false;
    frmPrincipalSolicitud f;
    f.ponPasoMigracion([&] { return migrada = true; });
    EXPECT_THROW(f.Form_Load(), ProgramaTerminado);
    guion->verificar();
    return migrada;
}

// A process of another account (uid 65534) that holds a lock with `flock` on a file or folder
// until it goes; `opcion` is "-s" or "-x".
class FlockAjeno {
  public:
    FlockAjeno(const QString& ruta, const QString& opcion) {
        proceso_.setChildProcessModifier(comoOtraCuenta);
        // -o: the command does not keep the lock after flock itself has gone.
        proceso_.start(QStringLiteral("flock"), {opcion, QStringLiteral("-o"), ruta,
                                                 QStringLiteral("sleep"), QStringLiteral("60")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return flockTomado(ruta); }, 10000))
            << "flock " << opcion.toStdString() << " did not take " << ruta.toStdString();
    }
    ~FlockAjeno() {
        proceso_.kill();
        proceso_.waitForFinished();
    }
    static bool flockTomado(const QString& ruta) {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
        const bool tomado = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return tomado;
    }

  private:
    QProcess proceso_;
};

// A process of its own holding a record lock on a file until it goes. By default as a running
// copy holds the lock file: a process's write lock on the whole file, its first byte written.
class BloqueoEnHijo {
  public:
    struct Forma {
        std::function<void()> cuenta = {};  // as another account (comoOtraCuenta, comoCuenta)
        int orden = F_SETLK;                // F_OFD_SETLK for an OFD lock
        short tipo = F_WRLCK;
        off_t desde = 0, largo = 0;  // the bytes locked; by default the whole file
        bool enMarcha = true;        // writes the file's first byte, as a copy that has gone on
        bool reemplazar = false;     // a new file, made beside it, takes the name once locked
        mode_t modo = 0600;          // of the file it makes
    };
    BloqueoEnHijo(const QString& ruta, Forma forma) {
        const QByteArray nombre = QFile::encodeName(ruta);
        const QByteArray aparte = nombre + ".hijo";
        int par[2];
        if (::pipe2(par, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only system calls from here: the parent's other threads do not exist here.
            if (forma.cuenta) forma.cuenta();
            const char* abrir = forma.reemplazar ? aparte.constData() : nombre.constData();
            const int fd = ::open(
                abrir,
                (forma.tipo == F_WRLCK ? O_RDWR : O_RDONLY) | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                forma.modo);
            struct stat datos {};
            if (fd >= 0 && ::fstat(fd, &datos) == 0 && datos.st_uid == ::geteuid())
                ::fchmod(fd, forma.modo);
            struct flock marca {};
            marca.l_type = forma.tipo;
            marca.l_whence = SEEK_SET;
            marca.l_start = forma.desde;
            marca.l_len = forma.largo;
            bool hecho = fd >= 0 && ::fcntl(fd, forma.orden, &marca) == 0 &&
                         (!forma.enMarcha || ::pwrite(fd, "1", 1, 0) == 1);
            if (hecho && forma.reemplazar) hecho = ::rename(abrir, nombre.constData()) == 0;
            const char respuesta = hecho ? 's' : 'n';
            ::write(par[1], &respuesta, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(par[1]);
        char respuesta = 0;
        EXPECT_TRUE(::read(par[0], &respuesta, 1) == 1 && respuesta == 's')
            << "the child did not lock " << ruta.toStdString();
        ::close(par[0]);
    }
    ~BloqueoEnHijo() { terminar(); }
    BloqueoEnHijo(const BloqueoEnHijo&) = delete;
    BloqueoEnHijo& operator=(const BloqueoEnHijo&) = delete;
    void terminar() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

// The process that holds a write-keeping lock on a file, as another process sees it (0 for
// none; -1 for an OFD lock).
inline pid_t titularVisto(const QString& ruta) {
    const QByteArray nombre = QFile::encodeName(ruta);
    int par[2];
    if (::pipe2(par, O_CLOEXEC) != 0) return 0;
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        const int fd = ::open(nombre.constData(), O_RDONLY | O_CLOEXEC);
        struct flock marca {};
        marca.l_type = F_WRLCK;
        marca.l_whence = SEEK_SET;
        pid_t pid = 0;
        if (fd >= 0 && ::fcntl(fd, F_GETLK, &marca) == 0 && marca.l_type != F_UNLCK)
            pid = marca.l_pid;
        ::write(par[1], &pid, sizeof pid);
        ::_exit(0);
    }
    ::close(par[1]);
    pid_t pid = 0;
    if (::read(par[0], &pid, sizeof pid) != ssize_t(sizeof pid)) pid = 0;
    ::close(par[0]);
    ::waitpid(hijo, nullptr, 0);
    return pid;
}

// A start of the guard in a process of its own: the test program run again with only the test
// GuardiaHija.Arranca, which reads what to do from the environment. What it decided, how long
// it took and how much processor it used (around the start alone). Given `control`, a start that
// went on as the first holds the installation until fin() is called.
class GuardiaEnHijo {
  public:
    struct Opciones {
        std::function<void()> enElHijo = {};  // another account
        QStringList antes = {};               // a command it runs under (unshare ...)
        bool borrar = false;                  // deletes the lock file just before
        QString control = {};                 // a folder the child may write
        bool unIntento = false;               // first says what one try alone decides ("primero=N")
        bool guardar = false;  // going on, opens pi.mdb as the program does; at fin() it
                               // stores a row ("guardado=si", or why not)
    };
    GuardiaEnHijo(const QString& carpeta, const Opciones& opciones) : control_(opciones.control) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("PI_GUARDIA_CARPETA"), carpeta);
        if (opciones.borrar)
            entorno.insert(QStringLiteral("PI_GUARDIA_BORRAR"), QStringLiteral("1"));
        if (!control_.isEmpty()) entorno.insert(QStringLiteral("PI_GUARDIA_CONTROL"), control_);
        if (opciones.unIntento)
            entorno.insert(QStringLiteral("PI_GUARDIA_UN_INTENTO"), QStringLiteral("1"));
        if (opciones.guardar)
            entorno.insert(QStringLiteral("PI_GUARDIA_GUARDAR"), QStringLiteral("1"));
        proceso_.setProcessEnvironment(entorno);
        proceso_.setProcessChannelMode(QProcess::MergedChannels);
        if (opciones.enElHijo) proceso_.setChildProcessModifier(opciones.enElHijo);
        QStringList argumentos = opciones.antes;
        argumentos << QCoreApplication::applicationFilePath()
                   << QStringLiteral("--gtest_filter=GuardiaHija.Arranca");
        proceso_.start(argumentos.takeFirst(), argumentos);
    }
    ~GuardiaEnHijo() {
        fin();
        if (!proceso_.waitForFinished(10000)) proceso_.kill();
        proceso_.waitForFinished();
    }

    // Waits (serving events: the running copy in this process answers) until the child has
    // decided; false when it has not within `plazoMs`.
    bool decidir(int plazoMs = 20000) {
        const bool hecho = QTest::qWaitFor(
            [&] {
                salida_ += proceso_.readAll();
                return leer() || proceso_.state() == QProcess::NotRunning;
            },
            plazoMs);
        salida_ += proceso_.readAll();
        return hecho && leer();
    }
    // What the child said after "nombre=" on a line of its own, once it has; "" when it has
    // not within `plazoMs`.
    QString dicho(const QString& nombre, int plazoMs = 20000) {
        const QRegularExpression linea(
            QStringLiteral("^") + QRegularExpression::escape(nombre) + QStringLiteral("=(.*)$"),
            QRegularExpression::MultilineOption);
        const auto hallado = [&] {
            salida_ += proceso_.readAll();
            return linea.match(QString::fromUtf8(salida_)).hasMatch() ||
                   proceso_.state() == QProcess::NotRunning;
        };
        if (!QTest::qWaitFor(hallado, plazoMs)) return {};
        salida_ += proceso_.readAll();
        const QRegularExpressionMatch m = linea.match(QString::fromUtf8(salida_));
        return m.hasMatch() ? m.captured(1) : QString();
    }
    int estado() const { return estado_; }
    qint64 ms() const { return ms_; }
    qint64 procesadorMs() const { return procesadorMs_; }
    std::string salida() const { return salida_.toStdString(); }
    void fin() {
        if (!control_.isEmpty())
            escribirFichero(QDir(control_).filePath(QStringLiteral("fin")), {});
    }

  private:
    bool leer() {
        static const QRegularExpression linea(
            QStringLiteral("estado=(-?\\d+) ms=(\\d+) procesador=(\\d+)"));
        const QRegularExpressionMatch m = linea.match(QString::fromUtf8(salida_));
        if (!m.hasMatch()) return false;
        estado_ = m.captured(1).toInt();
        ms_ = m.captured(2).toLongLong();
        procesadorMs_ = m.captured(3).toLongLong();
        return true;
    }

    QString control_;
    QProcess proceso_;
    QByteArray salida_;
    int estado_ = -1;
    qint64 ms_ = -1, procesadorMs_ = -1;
};

}  // namespace pi::test
