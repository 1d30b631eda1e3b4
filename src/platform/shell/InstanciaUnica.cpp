#include "platform/shell/InstanciaUnica.h"

#include "platform/core/Contexto.h"
#include "platform/core/FinPorSenal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pi {

namespace {

constexpr int kPausaReintentoMs = 50;
// The byte of the lock file on which a shared record lock says that the holder's exit has
// begun. Record locks and flock do not meet, so the mark leaves the folder's lock as it is.
constexpr off_t kByteSalida = 1;

QByteArray nombreAviso(const struct stat& datos) {
    return QByteArrayLiteral("pi.enmarcha.") + QByteArray::number(quint64(datos.st_dev), 16) + '.' +
           QByteArray::number(quint64(datos.st_ino), 16);
}

// The address of `nombre` in the abstract namespace: no file, and no limit of the folder's
// path on its length.
socklen_t direccionAbstracta(const QByteArray& nombre, sockaddr_un& dir) {
    dir = {};
    dir.sun_family = AF_UNIX;
    std::memcpy(dir.sun_path + 1, nombre.constData(), size_t(nombre.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(nombre.size()));
}

// Anyone may listen on or connect to a name of the abstract namespace: what counts is who the
// other end is.
bool delMismoUsuario(int socket) {
    ucred otro{};
    socklen_t largo = sizeof otro;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &otro, &largo) == 0 &&
           otro.uid == ::geteuid();
}

struct flock marcaSalida(short tipo) {
    struct flock marca {};
    marca.l_type = tipo;
    marca.l_whence = SEEK_SET;
    marca.l_start = kByteSalida;
    marca.l_len = 1;
    return marca;
}

bool saliendo(int bloqueo) {
    struct flock marca = marcaSalida(F_WRLCK);
    return ::fcntl(bloqueo, F_OFD_GETLK, &marca) == 0 && marca.l_type == F_RDLCK;
}

// The system's reason in the user's words (its own text is English under the C locale).
QString textoError(int numero) {
    switch (numero) {
        case EACCES:
        case EPERM:
            return QStringLiteral("permiso denegado");
        case EROFS:
            return QStringLiteral("el disco es de solo lectura");
        case ENOENT:
            return QStringLiteral("no existe");
        case ENOTDIR:
            return QStringLiteral("una parte de la ruta no es una carpeta");
        case EISDIR:
            return QStringLiteral("es una carpeta");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("no queda espacio en el disco");
        case ENAMETOOLONG:
            return QStringLiteral("la ruta es demasiado larga");
        case ELOOP:
            return QStringLiteral("demasiados enlaces en la ruta");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("hay demasiados ficheros abiertos");
        case ENOLCK:
        case EOPNOTSUPP:
        case ENOSYS:
            return QStringLiteral("el disco no admite bloqueos");
        case EIO:
            return QStringLiteral("error de lectura del disco");
        default:
            return QStringLiteral("error del sistema número %1").arg(numero);
    }
}

}  // namespace

InstanciaUnica::InstanciaUnica(QObject* parent) : QObject(parent) {}

InstanciaUnica::~InstanciaUnica() {
    delete aviso_;
    if (escucha_ >= 0) ::close(escucha_);
    if (bloqueo_ >= 0) ::close(bloqueo_);
}

QString InstanciaUnica::rutaBloqueo(const QString& carpeta) {
    return QDir(carpeta).filePath(QStringLiteral("pi.enmarcha"));
}

QByteArray InstanciaUnica::direccionAviso(const QString& carpeta) {
    struct stat datos {};
    if (::stat(QFile::encodeName(rutaBloqueo(carpeta)).constData(), &datos) != 0) return {};
    return nombreAviso(datos);
}

InstanciaUnica::Estado InstanciaUnica::ocupar(int plazoMs) {
    if (bloqueo_ >= 0) return Estado::Primera;
    const QString carpeta = carpetaPrograma();
    const QString ruta = rutaBloqueo(carpeta);
    const QByteArray rutaLocal = QFile::encodeName(ruta);
    const auto sinBloqueo = [&](int numero) {
        motivo_ = QDir::toNativeSeparators(ruta) + QStringLiteral(": ") + textoError(numero);
        return Estado::SinBloqueo;
    };
    // Close-on-exec: a program opened from this one (a browser, a document) must not keep
    // the installation taken after this copy ends. A file this user may only read (another's,
    // or on a read-only disk) still takes a lock: that needs no more than reading.
    int fd = ::open(rutaLocal.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    const int errorApertura = errno;
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(rutaLocal.constData(), O_RDONLY | O_CLOEXEC);
    // The first reason is the real one: a retry that finds no file only says that the folder
    // would not let it be made.
    if (fd < 0) return sinBloqueo(errorApertura);
    struct stat datos {};
    if (::fstat(fd, &datos) != 0) {
        const int numero = errno;
        ::close(fd);
        return sinBloqueo(numero);
    }
    // The umask of whoever made the file must not keep the folder's other users out.
    if (datos.st_uid == ::geteuid() && (datos.st_mode & 0444) != 0444)
        ::fchmod(fd, (datos.st_mode & 07777) | 0444);
    const QByteArray direccion = nombreAviso(datos);
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            bloqueo_ = fd;
            // The socket file that earlier versions listened on.
            QFile::remove(QDir(carpeta).filePath(QStringLiteral("pi.enmarcha.sock")));
            escuchar(direccion);
            return Estado::Primera;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const Estado estado = sinBloqueo(errno);
            ::close(fd);
            return estado;
        }
        if (finPedido()) {
            ::close(fd);
            return Estado::Interrumpida;
        }
        if (saliendo(fd)) {
            // However long its exit takes; then a copy still starting is given its time.
            reloj.restart();
        } else {
            const Estado estado = avisar(direccion);
            // An exit begun as it was reached takes no hand-over: the next turn waits for it.
            if (!saliendo(fd) && (estado != Estado::SinRespuesta || reloj.elapsed() >= plazoMs)) {
                ::close(fd);
                return estado;
            }
        }
        QThread::msleep(kPausaReintentoMs);
    }
}

InstanciaUnica::Estado InstanciaUnica::avisar(const QByteArray& direccion) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return Estado::SinRespuesta;
    sockaddr_un dir;
    const socklen_t largo = direccionAbstracta(direccion, dir);
    // Nobody listening yet, or its queue full: tried again. Being reached is the whole message.
    Estado estado = Estado::SinRespuesta;
    if (::connect(s, reinterpret_cast<sockaddr*>(&dir), largo) == 0)
        estado = delMismoUsuario(s) ? Estado::Avisada : Estado::OtroUsuario;
    ::close(s);
    return estado;
}

void InstanciaUnica::escuchar(const QByteArray& direccion) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un dir;
    const socklen_t largo = direccionAbstracta(direccion, dir);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&dir), largo) != 0 ||
        ::listen(s, SOMAXCONN) != 0) {
        // The copy runs without the hand-over; later copies still find the lock taken.
        if (s >= 0) ::close(s);
        return;
    }
    escucha_ = s;
    aviso_ = new QSocketNotifier(s, QSocketNotifier::Read);
    connect(aviso_, &QSocketNotifier::activated, this, &InstanciaUnica::atender);
    // The event loop's end is an exit too (a SIGTERM ends it).
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &InstanciaUnica::empezarSalida);
}

void InstanciaUnica::atender() {
    bool pedida = false;
    for (int c; (c = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        if (delMismoUsuario(c)) pedida = true;
        ::close(c);
    }
    if (pedida) emit activacionPedida();
}

void InstanciaUnica::empezarSalida() {
    if (bloqueo_ < 0) return;
    // The mark goes first: a copy that reaches the socket before it closes sees the mark.
    struct flock marca = marcaSalida(F_RDLCK);
    ::fcntl(bloqueo_, F_OFD_SETLK, &marca);
    delete aviso_;
    aviso_ = nullptr;
    if (escucha_ >= 0) ::close(escucha_);
    escucha_ = -1;
}

}  // namespace pi
