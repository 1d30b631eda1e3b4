#include "platform/core/ImpedimentosNombre.h"

#include "platform/core/MotivosFichero.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi {

namespace {
// Whether the user may write what `datos` describe at `ruta` (and, `carpeta`, add names to it):
// its owner's own write bit must be on, a protection that holds for root too; beyond that the
// system decides for the user's effective account, whatever grants it.
bool escribiblePorUsuario(const QByteArray& ruta, const struct stat& datos, bool carpeta) {
    return (datos.st_mode & S_IWUSR) &&
           ::faccessat(AT_FDCWD, ruta.constData(), carpeta ? W_OK | X_OK : W_OK, AT_EACCESS) == 0;
}
}  // namespace

std::optional<Impedimento> impedimentoParaNombre(const QString& destino) {
    const QByteArray carpeta = QFile::encodeName(QFileInfo(destino).absolutePath());
    const QByteArray nombre = QFile::encodeName(destino);
    struct stat datos {};
    if (::stat(carpeta.constData(), &datos) != 0)
        return Impedimento{false, errno == ENOENT ? QStringLiteral("la carpeta no existe")
                                                  : textoErrorSistema(errno)};
    if (!S_ISDIR(datos.st_mode)) return Impedimento{false, textoErrorSistema(ENOTDIR)};
    if (!escribiblePorUsuario(carpeta, datos, true))
        return Impedimento{true, QStringLiteral("la carpeta está protegida contra escritura")};
    if (::lstat(nombre.constData(), &datos) != 0)
        return errno == ENOENT ? std::nullopt
                               : std::optional(Impedimento{false, textoErrorSistema(errno)});
    // A link is replaced by the rename itself, whatever it names.
    if (S_ISLNK(datos.st_mode)) return std::nullopt;
    if (S_ISDIR(datos.st_mode))
        return Impedimento{false, QStringLiteral("hay una carpeta con ese nombre")};
    if (!S_ISREG(datos.st_mode))
        return Impedimento{false, QStringLiteral("lo que hay con ese nombre no es un fichero")};
    if (!escribiblePorUsuario(nombre, datos, false))
        return Impedimento{true, QStringLiteral("el fichero está protegido contra escritura")};
    return std::nullopt;
}

}  // namespace pi
