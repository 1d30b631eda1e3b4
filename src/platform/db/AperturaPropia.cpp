#include "platform/db/AperturaPropia.h"

#include "platform/core/CuentaAjena.h"

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace pi::db {

namespace {

using Abrir = int (*)(const char*, int, int);

// The engine's `open` before this one took its place (another replacement, or the system's).
Abrir abrirAnterior = nullptr;
thread_local SoloFicherosPropios* vigente = nullptr;

int abrirSoloPropio(const char* ruta, int banderas, int modo) {
    const int fd = abrirAnterior(ruta, banderas, modo);
    SoloFicherosPropios* const guarda = vigente;
    if (fd < 0 || !guarda) return fd;
    struct stat datos {};
    int error = EACCES;
    if (::fstat(fd, &datos) != 0) {
        error = errno;
    } else if (const std::optional<uid_t> dueno = cuentaAjena(datos)) {
        guarda->anotarRechazo(*dueno);
    } else {
        return fd;
    }
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace

SoloFicherosPropios::SoloFicherosPropios() : anterior_(vigente) {
    // Put in place once, before the first opening that asks for it; it looks at nothing while
    // no guard lives on the calling thread.
    static std::once_flag puesta;
    std::call_once(puesta, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xSetSystemCall || !vfs->xGetSystemCall) return;
        abrirAnterior = reinterpret_cast<Abrir>(vfs->xGetSystemCall(vfs, "open"));
        if (abrirAnterior)
            vfs->xSetSystemCall(vfs, "open",
                                reinterpret_cast<sqlite3_syscall_ptr>(&abrirSoloPropio));
    });
    vigente = this;
}

bool SoloFicherosPropios::vigila() {
    return abrirAnterior != nullptr;
}

SoloFicherosPropios::~SoloFicherosPropios() {
    vigente = anterior_;
}

}  // namespace pi::db
