/*
 * Turns a folder's stat into the mode its shared files get, and applies that mode to open
 * descriptors. otrosEscritores reads who else may write the folder, modoCompartido makes
 * read-write bits of it, and modoPermitido also drops the group bits for a file of another group.
 * Checking and narrowing use the same permitted mode.
 */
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
// The mode of a file its folder's writers share: see masAbiertoQueSuCarpeta.
mode_t modoCompartido(const struct stat& carpeta) {
    const OtrosEscritores otros = otrosEscritores(carpeta);
    // A sticky folder overrides any group or world write bit, so the file stays 0600.
    if (otros.fija) return S_IRUSR | S_IWUSR;
    return S_IRUSR | S_IWUSR | (otros.grupo ? S_IRGRP | S_IWGRP : 0) |
           (otros.todos ? S_IROTH | S_IWOTH : 0);
}

// The bits of that mode that `fichero` may have: its group's only when it has the folder's
// group, unless all may.
mode_t modoPermitido(const struct stat& fichero, const struct stat& carpeta) {
    mode_t permitido = modoCompartido(carpeta);
    if (!(permitido & S_IWOTH) && fichero.st_gid != carpeta.st_gid) permitido &= ~mode_t(S_IRWXG);
    return permitido;
}
}  // namespace

OtrosEscritores otrosEscritores(const struct stat& carpeta) {
    const mode_t modo = carpeta.st_mode;
    return {.dueno = carpeta.st_uid != ::geteuid(),
            .grupo = (modo & S_IWGRP) != 0,
            .todos = (modo & S_IWOTH) != 0,
            .fija = (modo & S_ISVTX) != 0};
}

bool masAbiertoQueSuCarpeta(const struct stat& fichero, const struct stat& carpeta) {
    // These are the bits the file has outside the permitted mode. For example, a folder of 0775
    // whose group the file shares permits 0660; a file of 0664 leaves 0004, so the answer is true.
    return (fichero.st_mode & 0777 & ~modoPermitido(fichero, carpeta)) != 0;
}

void estrecharASuCarpeta(int fd, const struct stat& fichero, const struct stat& carpeta) {
    if (masAbiertoQueSuCarpeta(fichero, carpeta))
        ::fchmod(fd, fichero.st_mode & 0777 & modoPermitido(fichero, carpeta));
}

bool compartidoASustituir(const struct stat& fichero, const struct stat& carpeta) {
    return masAbiertoQueSuCarpeta(fichero, carpeta) || fichero.st_nlink > 1;
}

void darModoDeSuCarpeta(int fd, const struct stat& carpeta) {
    mode_t modo = modoCompartido(carpeta);
    // If the file cannot take the folder's group, its group bits would let in the wrong group, so
    // they are removed. They stay when every account may write the folder anyway.
    if ((modo & S_IWGRP) && ::fchown(fd, uid_t(-1), carpeta.st_gid) != 0 && !(modo & S_IWOTH))
        modo &= ~mode_t(S_IRWXG);
    ::fchmod(fd, modo);
}

void darModoDeSuCarpeta(int fd, const QString& ruta) {
    struct stat carpeta {};
    if (::stat(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), &carpeta) == 0)
        darModoDeSuCarpeta(fd, carpeta);
}

bool crearFicheroCompartido(const QString& ruta, QString* motivo) {
    const int fd = ::open(QFile::encodeName(ruta).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return fallarCon(motivo, motivoSistema(errno, ruta));
    darModoDeSuCarpeta(fd, ruta);
    ::close(fd);
    return true;
}

}  // namespace pi
