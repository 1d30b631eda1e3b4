#include "platform/shell/InstanciaUnica.h"

#include "platform/core/Contexto.h"
#include "platform/core/Ficheros.h"
#include "platform/core/FinPorSenal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace pi {

namespace {

constexpr int kPausaReintentoMs = 50;
// How often the running copy looks whether its lock file is still the one the folder holds.
constexpr int kVigiaMs = 1000;

// The user's own folder for the hand-over: $XDG_RUNTIME_DIR when it is a folder of this user
// that nobody else may enter, else "pi-<uid>" in the system's /tmp (not TMPDIR: two starts of
// one user with different temporary folders must meet), made private. A link, or a folder of
// another account or open to others, is never used: another account could plant a socket there.
QString carpetaPrivada(QString* motivo) {
    const auto propia = [](const QByteArray& ruta) {
        struct stat datos {};
        return ::lstat(ruta.constData(), &datos) == 0 && S_ISDIR(datos.st_mode) &&
               datos.st_uid == ::geteuid() && (datos.st_mode & 077) == 0;
    };
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.startsWith('/') && propia(xdg)) return QFile::decodeName(xdg);
    const QByteArray ruta = "/tmp/pi-" + QByteArray::number(::geteuid());
    const QString nombre = QFile::decodeName(ruta);
    if (::mkdir(ruta.constData(), 0700) != 0 && errno != EEXIST) {
        if (motivo) *motivo = nombre + QStringLiteral(": ") + textoErrorSistema(errno);
        return {};
    }
    if (!propia(ruta)) {
        if (motivo)
            *motivo = nombre + QStringLiteral(": no es una carpeta privada de este usuario");
        return {};
    }
    return nombre;
}

QString direccionEn(const QString& carpeta, QString* motivo) {
    struct stat datos {};
    if (::stat(QFile::encodeName(carpeta).constData(), &datos) != 0) {
        if (motivo) *motivo = QDir::toNativeSeparators(carpeta) + QStringLiteral(": ") +
                              textoErrorSistema(errno);
        return {};
    }
    const QString privada = carpetaPrivada(motivo);
    if (privada.isEmpty()) return {};
    return privada + QStringLiteral("/pi-%1-%2")
                         .arg(quint64(datos.st_dev), 0, 16)
                         .arg(quint64(datos.st_ino), 0, 16);
}

QString rutaSalida(const QString& aviso) {
    return aviso + QStringLiteral(".sale");
}

bool direccionLocal(const QString& ruta, sockaddr_un& dir) {
    const QByteArray local = QFile::encodeName(ruta);
    dir = {};
    dir.sun_family = AF_UNIX;
    if (local.isEmpty() || size_t(local.size()) >= sizeof dir.sun_path) return false;
    std::memcpy(dir.sun_path, local.constData(), size_t(local.size()));
    return true;
}

// The private folder keeps every other account out; the other end is checked all the same.
bool delMismoUsuario(int socket) {
    ucred otro{};
    socklen_t largo = sizeof otro;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &otro, &largo) == 0 &&
           otro.uid == ::geteuid();
}

// Opens the lock file, making it when missing. Close-on-exec: a program opened from this one
// (a browser, a document) must not keep the installation taken after this copy ends. A file
// this user may only read (another's, or on a read-only disk) still takes a lock: that needs
// no more than reading. -1 with `numero` when it cannot be opened.
int abrirBloqueo(const QByteArray& ruta, int* numero) {
    int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const int errorApertura = errno;
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    // The first reason is the real one: a retry that finds no file only says that the folder
    // would not let it be made.
    if (fd < 0) {
        *numero = errorApertura;
        return -1;
    }
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) {
        *numero = errno;
        ::close(fd);
        return -1;
    }
    // The umask of whoever made the file must not keep the folder's other users out.
    if (datos.st_uid == ::geteuid() && (datos.st_mode & 0444) != 0444)
        ::fchmod(fd, (datos.st_mode & 07777) | 0444);
    return fd;
}

// A lock counts only on the file the folder's name still gives: one deleted or replaced
// meanwhile keeps nobody out.
bool nombraAlBloqueado(const QByteArray& ruta, int fd) {
    struct stat nombre {}, abierto {};
    return ::stat(ruta.constData(), &nombre) == 0 && ::fstat(fd, &abierto) == 0 &&
           nombre.st_dev == abierto.st_dev && nombre.st_ino == abierto.st_ino;
}

// The effective user of a process, from its status (readable whatever the process allows).
long usuarioDe(const QByteArray& pid) {
    QFile estado(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/status"));
    if (!estado.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linea : estado.readAll().split('\n')) {
        if (!linea.startsWith("Uid:")) continue;
        const QList<QByteArray> campos = linea.mid(4).simplified().split(' ');
        bool ok = false;
        const long uid = campos.size() > 1 ? campos.at(1).toLong(&ok) : -1;
        return ok ? uid : -1;
    }
    return -1;
}

// The user whose process holds the flock on the file open as `fd`, from the system's list of
// locks; -1 when it cannot be told.
long duenoBloqueo(int fd) {
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) return -1;
    QFile bloqueos(QStringLiteral("/proc/locks"));
    if (!bloqueos.open(QIODevice::ReadOnly)) return -1;
    const QByteArray fichero = QByteArray::number(major(datos.st_dev), 16).rightJustified(2, '0') +
                               ':' +
                               QByteArray::number(minor(datos.st_dev), 16).rightJustified(2, '0') +
                               ':' + QByteArray::number(quint64(datos.st_ino));
    // "1: FLOCK  ADVISORY  WRITE 1234 08:02:131 0 EOF"; a waiting one has "->" after the number.
    for (const QByteArray& linea : bloqueos.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.simplified().split(' ');
        if (campos.size() >= 6 && campos.at(1) == "FLOCK" && campos.at(5) == fichero)
            return usuarioDe(campos.at(4));
    }
    return -1;
}

// A pause in which the windows shown meanwhile still paint and a SIGTERM is still heard.
void pausa(int ms) {
    const QDeadlineTimer fin(ms);
    while (!fin.hasExpired()) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        QThread::msleep(qMin<qint64>(10, fin.remainingTime()));
    }
}

}  // namespace

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica() {
    delete notificador_;
    // The names go while the lock is still held: no later copy has made its own yet.
    if (escucha_ >= 0) {
        ::close(escucha_);
        ::unlink(QFile::encodeName(aviso_).constData());
    }
    if (marcaSalida_ >= 0) ::close(marcaSalida_);
    if (bloqueo_ >= 0) ::close(bloqueo_);
}

QString InstanciaUnica::rutaBloqueo(const QString& carpeta) {
    return QDir(carpeta).filePath(QStringLiteral("pi.enmarcha"));
}

QString InstanciaUnica::direccionAviso(const QString& carpeta) {
    return direccionEn(carpeta, nullptr);
}

InstanciaUnica::Estado InstanciaUnica::ocupar(int plazoMs) {
    if (bloqueo_ >= 0) return Estado::Primera;
    const QString carpeta = carpetaPrograma();
    const QString ruta = rutaBloqueo(carpeta);
    rutaBloqueo_ = QFile::encodeName(ruta);
    aviso_ = direccionEn(carpeta, &motivoSinAviso_);
    bool esperando = false;
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        if (finPedido()) return Estado::Interrumpida;
        int numero = 0;
        const int fd = abrirBloqueo(rutaBloqueo_, &numero);
        if (fd < 0) {
            motivo_ = QDir::toNativeSeparators(ruta) + QStringLiteral(": ") +
                      textoErrorSistema(numero);
            return Estado::SinBloqueo;
        }
        Estado estado = Estado::SinRespuesta;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!nombraAlBloqueado(rutaBloqueo_, fd)) {
                ::close(fd);
                continue;
            }
            // A copy of this user still runs when its lock file was deleted under it.
            if (!saliendo()) estado = avisar();
            if (!saliendo() && estado != Estado::Avisada) {
                bloqueo_ = fd;
                // The socket file that earlier versions listened on.
                QFile::remove(QDir(carpeta).filePath(QStringLiteral("pi.enmarcha.sock")));
                escuchar();
                return Estado::Primera;
            }
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            motivo_ = QDir::toNativeSeparators(ruta) + QStringLiteral(": ") +
                      textoErrorSistema(errno);
            ::close(fd);
            return Estado::SinBloqueo;
        } else if (!saliendo()) {
            estado = avisar();
            // Another user's copy holds the lock: it cannot be reached, and need not be waited for.
            if (estado != Estado::Avisada) {
                const long dueno = duenoBloqueo(fd);
                if (dueno >= 0 && uid_t(dueno) != ::geteuid()) estado = Estado::OtroUsuario;
            }
        }
        ::close(fd);
        // An exit begun as it was reached takes no hand-over: the next turn waits for it.
        if (saliendo()) {
            if (!esperando) emit esperandoCierre();
            esperando = true;
            // However long its exit takes; then a copy still starting is given its time.
            reloj.restart();
        } else if (estado != Estado::SinRespuesta || reloj.elapsed() >= plazoMs) {
            return estado;
        }
        pausa(kPausaReintentoMs);
    }
}

InstanciaUnica::Estado InstanciaUnica::avisar() const {
    sockaddr_un dir;
    if (!direccionLocal(aviso_, dir)) return Estado::SinRespuesta;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return Estado::SinRespuesta;
    // Nobody listening yet, or its queue full: tried again. Being reached is the whole message.
    const bool avisada =
        ::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && delMismoUsuario(s);
    ::close(s);
    return avisada ? Estado::Avisada : Estado::SinRespuesta;
}

// The closing copy holds a record lock on a file of the private folder: only this user's
// processes can open it, and the system drops the lock when that copy ends.
bool InstanciaUnica::saliendo() const {
    if (aviso_.isEmpty()) return false;
    const int fd = ::open(QFile::encodeName(rutaSalida(aviso_)).constData(),
                          O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock marca {};
    marca.l_type = F_RDLCK;
    marca.l_whence = SEEK_SET;
    const bool marcada = ::fcntl(fd, F_OFD_GETLK, &marca) == 0 && marca.l_type != F_UNLCK;
    ::close(fd);
    return marcada;
}

void InstanciaUnica::escuchar() {
    // Whatever happens to the socket, the lock file is kept the folder's.
    vigia_ = new QTimer(this);
    connect(vigia_, &QTimer::timeout, this, &InstanciaUnica::vigilarBloqueo);
    vigia_->start(kVigiaMs);
    // The event loop's end is an exit too (a SIGTERM ends it).
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &InstanciaUnica::empezarSalida);
    if (aviso_.isEmpty()) return;  // motivoSinAviso_ says why
    sockaddr_un dir;
    const QString donde = QDir::toNativeSeparators(aviso_) + QStringLiteral(": ");
    if (!direccionLocal(aviso_, dir)) {
        motivoSinAviso_ = donde + textoErrorSistema(ENAMETOOLONG);
        return;
    }
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // What an earlier copy that was killed left there; only this copy may listen now.
    if (s >= 0) ::unlink(dir.sun_path);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
        ::listen(s, SOMAXCONN) != 0) {
        // The copy runs without the hand-over; later copies still find the lock taken.
        motivoSinAviso_ = donde + textoErrorSistema(errno);
        if (s >= 0) ::close(s);
        return;
    }
    motivoSinAviso_.clear();
    escucha_ = s;
    notificador_ = new QSocketNotifier(s, QSocketNotifier::Read);
    connect(notificador_, &QSocketNotifier::activated, this, &InstanciaUnica::atender);
}

void InstanciaUnica::atender() {
    bool pedida = false;
    for (int c; (c = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        if (delMismoUsuario(c)) pedida = true;
        ::close(c);
    }
    if (pedida) emit activacionPedida();
}

void InstanciaUnica::vigilarBloqueo() {
    if (bloqueo_ < 0 || nombraAlBloqueado(rutaBloqueo_, bloqueo_)) return;
    // The lock file was deleted or replaced (a clean-up, an update): a new one is taken, so
    // that a start of another user still finds the installation taken.
    int numero = 0;
    const int fd = abrirBloqueo(rutaBloqueo_, &numero);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && nombraAlBloqueado(rutaBloqueo_, fd)) {
        ::close(bloqueo_);
        bloqueo_ = fd;
    } else {
        ::close(fd);
    }
}

void InstanciaUnica::empezarSalida() {
    if (bloqueo_ < 0 || marcaSalida_ >= 0) return;
    delete vigia_;
    vigia_ = nullptr;
    // The mark goes first: a copy that reaches the socket before it closes sees the mark.
    if (!aviso_.isEmpty()) {
        const int fd = ::open(QFile::encodeName(rutaSalida(aviso_)).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        struct flock marca {};
        marca.l_type = F_WRLCK;
        marca.l_whence = SEEK_SET;
        if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &marca) == 0)
            marcaSalida_ = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    delete notificador_;
    notificador_ = nullptr;
    if (escucha_ >= 0) {
        ::close(escucha_);
        ::unlink(QFile::encodeName(aviso_).constData());
    }
    escucha_ = -1;
}

}  // namespace pi
