#include "platform/core/CopiaEnMarcha.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi {

std::optional<pid_t> titularBloqueo(int fd) {
    struct flock marca {};
    marca.l_type = F_WRLCK;
    marca.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &marca) != 0) return pid_t(0);
    if (marca.l_type == F_UNLCK) return std::nullopt;
    // Network file systems give a remote holder's number negated.
    return marca.l_pid < -1 ? pid_t(0) : marca.l_pid;
}

bool copiaEnMarchaEn(const QString& carpeta) {
    const QByteArray ruta =
        QFile::encodeName(QDir(carpeta).filePath(QLatin1String(kNombreBloqueo)));
    // Looking needs no more than reading: the lock is learnt, never taken.
    const int fd =
        ::open(ruta.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat datos {};
    const bool fichero = ::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode);
    const std::optional<pid_t> titular = fichero ? titularBloqueo(fd) : std::nullopt;
    ::close(fd);
    return titular && *titular != -1;
}

}  // namespace pi
