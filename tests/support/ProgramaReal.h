#pragma once
// The real program, installed in a test's program folder and started there as the user starts
// it: its program folder is the folder of its executable.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <linux/input.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi::test {

// Puts the build's executable into `carpeta` (a link to it when the file system allows, else a
// copy), with the empty installation flag every installation holds.
inline bool instalarPrograma(const QString& carpeta) {
    const QString origen = QStringLiteral(PI_PROGRAM_DIR "/pi");
    const QString destino = QDir(carpeta).filePath(QStringLiteral("pi"));
    const bool puesto = ::link(QFile::encodeName(origen).constData(),
                               QFile::encodeName(destino).constData()) == 0 ||
                        QFile::copy(origen, destino);
    QFile flag(QDir(carpeta).filePath(QStringLiteral("VPIFLAG.TXT")));
    return puesto && (flag.exists() || flag.open(QIODevice::WriteOnly));
}

// A keyboard for the real program, which has no window system to type into off screen: the
// toolkit's own keyboard input (evdev) reads its key presses from a pipe that the test writes,
// and gives them to the window with the focus as the window system would. The toolkit takes
// only a device under /dev for it: the pipe is made in /dev/shm.
class TecladoPrograma {
  public:
    TecladoPrograma() : carpeta_(QStringLiteral("/dev/shm/pi-teclado-XXXXXX")) {
        ok_ = carpeta_.isValid() && ::mkfifo(QFile::encodeName(ruta()).constData(), 0600) == 0;
    }
    ~TecladoPrograma() {
        if (fd_ >= 0) ::close(fd_);
    }
    TecladoPrograma(const TecladoPrograma&) = delete;
    TecladoPrograma& operator=(const TecladoPrograma&) = delete;

    bool valido() const { return ok_; }
    // The toolkit's setting that makes the program read this keyboard.
    QString ajuste() const { return QStringLiteral("evdevkeyboard:") + ruta(); }
    // A key (KEY_ENTER, KEY_TAB...) pressed and released; false when the program has not
    // taken the earlier ones. The pipe stays open while the keyboard exists: the program would
    // take its closing for a device gone.
    bool pulsar(unsigned short tecla) {
        if (fd_ < 0)
            fd_ = ::open(QFile::encodeName(ruta()).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        const input_event eventos[] = {{{}, EV_KEY, tecla, 1},
                                       {{}, EV_SYN, SYN_REPORT, 0},
                                       {{}, EV_KEY, tecla, 0},
                                       {{}, EV_SYN, SYN_REPORT, 0}};
        return ::write(fd_, eventos, sizeof eventos) == ssize_t(sizeof eventos);
    }

  private:
    QString ruta() const { return carpeta_.filePath(QStringLiteral("teclado")); }
    QTemporaryDir carpeta_;
    int fd_ = -1;
    bool ok_ = false;
};

// The process it is called in, as another account of the computer (uid 65534, no group of
// the caller's); only the superuser can. Only system calls: it may run between fork and exec.
inline void comoOtraCuenta() {
    const gid_t grupo = 65534;
    if (::setgroups(1, &grupo) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(97);
}

// What a start may add: the keyboard it reads, and what its process does before the program
// runs in it (a umask, another user).
struct OpcionesInicio {
    const TecladoPrograma* teclado = nullptr;
    std::function<void()> enElHijo;
    std::function<void(QProcessEnvironment&)> entorno;  // changes to the caller's environment
};

// Starts the program installed in `carpeta`, off screen, with `temporal` for its temporary
// folder. The QProcess kills it when it goes.
inline void iniciarPrograma(QProcess& programa, const QString& carpeta, const QString& temporal,
                            const OpcionesInicio& opciones = {}) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TMPDIR"), temporal);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (opciones.teclado)
        entorno.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), opciones.teclado->ajuste());
    if (opciones.entorno) opciones.entorno(entorno);
    programa.setProcessEnvironment(entorno);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    if (opciones.enElHijo) programa.setChildProcessModifier(opciones.enElHijo);
    programa.start(QDir(carpeta).filePath(QStringLiteral("pi")), {});
}

}  // namespace pi::test
