#include "platform/core/AperturaSinEnlace.h"

#include "platform/core/CuentaAjena.h"
#include "platform/core/ModosCompartidos.h"
#include "platform/core/MotivosFichero.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi {

namespace {
const QString kEnlaceDuro =
    QStringLiteral("es un enlace duro a otro fichero, y el programa no lo escribe");

// Opened for writing, a file of the program folder: the user's own, narrowed to its folder's
// mode. "" or why it is refused.
QString ajustarAbiertoParaEscribir(int fd, const struct stat& datos, const QString& ruta) {
    if (datos.st_nlink > 1) return kEnlaceDuro;
    if (cuentaAjena(datos))
        return QStringLiteral("es de otra cuenta del equipo, y el programa no lo escribe");
    struct stat carpeta {};
    if (::stat(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), &carpeta) == 0)
        estrecharASuCarpeta(fd, datos, carpeta);
    return {};
}
}  // namespace

int abrirSinEnlace(const QString& ruta, int banderas, QString* motivo, bool* otraCosa) {
    if (otraCosa) *otraCosa = false;
    const QByteArray nombre = QFile::encodeName(ruta);
    const bool escritura = (banderas & O_ACCMODE) != O_RDONLY;
    // Non-blocking: a pipe with nobody at its other end would hold the open for ever. Emptied
    // only once it is seen to be a file of one name.
    const int apertura =
        (banderas & ~(O_TRUNC | O_CREAT | O_EXCL)) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // One made here is known as such: only it takes the folder's mode whole.
    int fd = -1;
    bool nuevo = false;
    for (int intento = 0; intento < 3 && fd < 0; ++intento) {
        if (banderas & O_CREAT) {
            fd = ::open(nombre.constData(), apertura | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
            nuevo = fd >= 0;
            if (fd >= 0 || errno != EEXIST) break;
        }
        fd = ::open(nombre.constData(), apertura);
        // Gone between the two: made again.
        if (fd >= 0 || errno != ENOENT || !(banderas & O_CREAT)) break;
    }
    int numero = fd < 0 ? errno : 0;
    QString rechazo;
    struct stat datos {};
    if (fd >= 0) {
        if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode))
            numero = ENXIO;
        else if (nuevo)
            darModoDeSuCarpeta(fd, ruta);
        else if (escritura)
            rechazo = ajustarAbiertoParaEscribir(fd, datos, ruta);
        if (numero == 0 && rechazo.isEmpty() && (banderas & O_TRUNC) && ::ftruncate(fd, 0) != 0)
            numero = errno;
        if (numero != 0 || !rechazo.isEmpty()) ::close(fd);
    }
    if (numero == 0 && rechazo.isEmpty()) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    // ELOOP: the name is a link; ENXIO: a pipe nobody reads, a socket or a device; a rechazo:
    // another name of the same file, or another account's.
    const bool otra = numero == ELOOP || numero == ENXIO || !rechazo.isEmpty();
    if (otraCosa) *otraCosa = otra;
    if (motivo)
        *motivo = !rechazo.isEmpty() ? rechazo
                  : numero == ELOOP
                      ? QStringLiteral("es un enlace a otro fichero, y el programa no lo sigue")
                  : otra ? QStringLiteral("no es un fichero, y el programa no lo abre")
                         : motivoSistema(numero, ruta);
    return -1;
}

}  // namespace pi
