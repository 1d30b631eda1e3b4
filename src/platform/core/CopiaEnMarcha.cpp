#include "platform/core/CopiaEnMarcha.h"

#include "platform/core/Contexto.h"
#include "platform/core/CuentaAjena.h"
#include "platform/core/ModosCompartidos.h"
#include "platform/core/MotivosFichero.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pi {

namespace {

// How long a taking waits for a lock file that changes under it (a start making or replacing
// its own), and how often it looks again.
constexpr int kPlazoTomaMs = 3000;
constexpr int kPausaTomaMs = 20;
// A running copy's watch puts a lock file of its own back within a turn (250 ms) of losing it:
// a name still this taking's after four turns is no running copy's.
constexpr int kConfirmarTomaMs = 1000;

// Whether the name still gives the file open as `fd` once a copy whose lock file was deleted
// has had the time to put its own back.
bool confirmada(int carpeta, int fd) {
    const QDeadlineTimer fin(kConfirmarTomaMs);
    while (!fin.hasExpired()) {
        QThread::msleep(kPausaTomaMs);
        if (!nombraAlBloqueado(carpeta, fd)) return false;
    }
    return true;
}

constexpr auto kEnlace = QLatin1String("es un enlace, no un fichero");

// What keeps the lock file at `datos` from being taken as this user's: "" when nothing does.
QString dudaSobre(const struct stat& datos) {
    if (S_ISLNK(datos.st_mode)) return kEnlace;
    if (!S_ISREG(datos.st_mode)) return QStringLiteral("no es un fichero");
    if (cuentaAjena(datos)) return QStringLiteral("es de otra cuenta");
    if (datos.st_nlink > 1) return QStringLiteral("tiene otro nombre además de este");
    return {};
}

}  // namespace

std::optional<pid_t> titularBloqueo(int fd) {
    struct flock marca {};
    marca.l_type = F_WRLCK;
    marca.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &marca) != 0) return pid_t(0);
    if (marca.l_type == F_UNLCK) return std::nullopt;
    // Network file systems give a remote holder's number negated.
    return marca.l_pid < -1 ? pid_t(0) : marca.l_pid;
}

bool mismoFichero(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool nombraAlBloqueado(int carpeta, int fd) {
    struct stat nombre {
    }, abierto{};
    return fd >= 0 && ::fstatat(carpeta, kNombreBloqueo, &nombre, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &abierto) == 0 && mismoFichero(nombre, abierto);
}

bool bloquearEscritura(int fd) {
    struct flock marca {};
    marca.l_type = F_WRLCK;
    marca.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &marca) == 0;
}

int ponerBloqueoNuevo(int carpeta, const struct stat& datosCarpeta, bool bloquear,
                      const char* marca) {
    const QByteArray nuevo = QByteArray(kNombreBloqueo) + '.' +
                             QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
                             ".tmp";
    const int fd = ::openat(carpeta, nuevo.constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    darModoDeSuCarpeta(fd, datosCarpeta);
    if ((!bloquear || bloquearEscritura(fd)) && (!marca || ::pwrite(fd, marca, 1, 0) == 1) &&
        ::renameat(carpeta, nuevo.constData(), carpeta, kNombreBloqueo) == 0)
        return fd;
    const int numero = errno;
    ::unlinkat(carpeta, nuevo.constData(), 0);
    ::close(fd);
    errno = numero;
    return -1;
}

CarpetaTomada::CarpetaTomada(const QString& carpeta)
    : ruta_(QDir(carpeta).filePath(QLatin1String(kNombreBloqueo))) {
    carpeta_ = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta_ < 0 || ::fstat(carpeta_, &datosCarpeta_) != 0) {
        motivo_ = rutaParaMostrar(carpeta) + QStringLiteral(": ") + textoErrorSistema(errno);
        return;
    }
    estado_ = tomar();
}

CarpetaTomada::~CarpetaTomada() {
    // The lock goes with the descriptor: the file stays, as a copy leaves it.
    if (fd_ >= 0) ::close(fd_);
    if (carpeta_ >= 0) ::close(carpeta_);
}

CarpetaTomada::Estado CarpetaTomada::tomar() {
    const auto fallo = [this](int numero) {
        motivo_ = numero == ENOSPC || numero == EDQUOT
                      ? textoSinEspacio(ruta_)
                      : rutaParaMostrar(ruta_) + QStringLiteral(": ") + textoErrorSistema(numero);
        return Estado::Fallo;
    };
    const auto dudosa = [this](const QString& duda) {
        motivo_ = rutaParaMostrar(ruta_) + QStringLiteral(": ") + duda;
        return Estado::Dudosa;
    };
    const QDeadlineTimer fin(kPlazoTomaMs);
    for (;; QThread::msleep(kPausaTomaMs)) {
        if (fin.hasExpired()) return fallo(EAGAIN);
        // Looked at before it is opened: what is no plain file of the user's is never opened.
        struct stat visto {};
        int fd = -1;
        if (::fstatat(carpeta_, kNombreBloqueo, &visto, AT_SYMLINK_NOFOLLOW) == 0) {
            if (const QString duda = dudaSobre(visto); !duda.isEmpty()) return dudosa(duda);
            fd = ::openat(carpeta_, kNombreBloqueo,
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd < 0 && errno == ENOENT) continue;
            if (fd < 0 && errno == ELOOP) return dudosa(kEnlace);
            if (fd < 0 && errno != EACCES) return fallo(errno);
        } else {
            if (errno != ENOENT) return fallo(errno);
            fd = ::openat(carpeta_, kNombreBloqueo,
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) continue;  // a start made it meanwhile
            if (fd < 0) return fallo(errno);
            darModoDeSuCarpeta(fd, datosCarpeta_);
        }
        if (fd >= 0) {
            struct stat abierto {};
            ::fstat(fd, &abierto);
            // Swapped between the look and the opening.
            if (const QString duda = dudaSobre(abierto); !duda.isEmpty()) {
                ::close(fd);
                return dudosa(duda);
            }
            // Wider than its folder allows now (an older build's): whoever holds it may be any
            // account, so it is no copy's, as at a start.
            if (compartidoASustituir(abierto, datosCarpeta_)) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd >= 0) {
            if (bloquearEscritura(fd)) {
                if (nombraAlBloqueado(carpeta_, fd) && confirmada(carpeta_, fd)) {
                    fd_ = fd;
                    return Estado::Tomada;
                }
                ::close(fd);
                continue;
            }
            const int numero = errno;
            const std::optional<pid_t> titular = titularBloqueo(fd);
            ::close(fd);
            if (numero != EACCES && numero != EAGAIN) return fallo(numero);
            if (!titular) continue;  // let go meanwhile
            if (*titular != -1) return Estado::EnUso;
        }
        // Held by an OFD lock alone, or a file of the user's the user may not open or that lets
        // in more than its folder: no copy's.
        const int nuevo = ponerBloqueoNuevo(carpeta_, datosCarpeta_, true);
        if (nuevo < 0) return fallo(errno);
        if (confirmada(carpeta_, nuevo)) {
            fd_ = nuevo;
            return Estado::Tomada;
        }
        ::close(nuevo);  // a running copy took its name back: looked at again
    }
}

}  // namespace pi
