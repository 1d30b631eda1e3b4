#include "platform/db/AperturaMotor.h"

#include "platform/core/Contexto.h"
#include "platform/core/CuentaAjena.h"
#include "platform/core/MotivosFichero.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pi::db {

namespace {

// The system's open as the engine calls it (its own wrapper of the variadic one).
using FuncionOpen = int (*)(const char*, int, int);
FuncionOpen gOpenDelSistema = nullptr;

thread_local std::optional<QString> tRechazo;
thread_local SoloFicherosPropios* tVigente = nullptr;

bool terminaEn(std::string_view ruta, std::string_view final) {
    return ruta.size() > final.size() && ruta.substr(ruta.size() - final.size()) == final;
}

// The names the engine gives the files beside a database.
bool esAnexoDelMotor(std::string_view ruta) {
    return terminaEn(ruta, "-journal") || terminaEn(ruta, "-wal") || terminaEn(ruta, "-shm");
}

QString textoRechazo(const QString& ruta, const QString& motivo) {
    return QStringLiteral("No se puede abrir «%1»: %2.").arg(rutaParaMostrar(ruta), motivo);
}

int rechazar(const char* ruta, int numero, const QString& motivo) {
    tRechazo = textoRechazo(QFile::decodeName(ruta), motivo);
    errno = numero;
    return -1;
}

QString motivoEnlace(bool enlace) {
    return enlace ? QStringLiteral(
                        "es un enlace a otro fichero, y la base de datos no se abre ni "
                        "se escribe a través de él")
                  : QStringLiteral(
                        "es otro nombre de un fichero que tiene más de uno (un enlace "
                        "duro), y la base de datos no lo abre");
}

// Whether the file open as `fd` begins as a rollback journal the engine would play back: one
// whose transaction reached the disk, and may have written the database in part.
bool empiezaComoDiario(int fd) {
    static constexpr unsigned char kMarca[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    unsigned char cabecera[sizeof kMarca];
    return ::pread(fd, cabecera, sizeof cabecera, 0) == ssize_t(sizeof cabecera) &&
           std::memcmp(cabecera, kMarca, sizeof kMarca) == 0;
}

// The file at the name itself, of that one name.
int abrirSinSeguir(const char* ruta, int banderas, int modo) {
    int fd = gOpenDelSistema(ruta, banderas | O_NOFOLLOW, modo);
    int numero = fd < 0 ? errno : 0;
    bool paraReproducir = false;
    if (fd >= 0) {
        struct stat datos {};
        if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode) || datos.st_nlink <= 1) return fd;
        paraReproducir = !(banderas & O_CREAT) && empiezaComoDiario(fd);
        ::close(fd);
        numero = EMLINK;
    } else if (numero == ELOOP && (banderas & (O_ACCMODE | O_CREAT)) == O_RDONLY &&
               !esAnexoDelMotor(ruta)) {
        // The folder it syncs, reached through a link, is opened as the folder it is.
        fd = gOpenDelSistema(ruta, banderas | O_DIRECTORY, modo);
        if (fd >= 0) return fd;
    }
    if (numero != ELOOP && numero != EMLINK) {
        errno = numero;
        return -1;
    }
    const bool enlace = numero == ELOOP;
    // A file beside the database, the engine's own name: a link there goes, and so does another
    // file's name at the journal's, unless it holds a transaction to play back (the engine
    // itself removes a journal it finds there otherwise). The other name keeps the file.
    if (esAnexoDelMotor(ruta) && (enlace || (terminaEn(ruta, "-journal") && !paraReproducir))) {
        if (::unlink(ruta) != 0)
            return rechazar(ruta, numero,
                            motivoEnlace(enlace) + QStringLiteral(", y no se puede quitar: ") +
                                textoErrorSistema(errno));
        if (!(banderas & O_CREAT)) {
            errno = ENOENT;
            return -1;
        }
        fd = gOpenDelSistema(ruta, banderas | O_CREAT | O_EXCL | O_NOFOLLOW, modo);
        if (fd >= 0) return fd;
    }
    return rechazar(ruta, numero, motivoEnlace(enlace));
}

// The engine's every open: abrirSinSeguir, and while a SoloFicherosPropios lives on the thread,
// only a file of the running account's.
int abrirParaMotor(const char* ruta, int banderas, int modo) {
    const int fd = abrirSinSeguir(ruta, banderas, modo);
    SoloFicherosPropios* const guarda = tVigente;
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

// The engine takes a database's name for the file a link there names (and keeps its journal
// beside that one): it reads a link only to do so.
ssize_t leerEnlaceParaMotor(const char* ruta, char*, size_t) {
    return rechazar(ruta, ELOOP, motivoEnlace(true));
}

void instalar() {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return;
    gOpenDelSistema = reinterpret_cast<FuncionOpen>(vfs->xGetSystemCall(vfs, "open"));
    if (!gOpenDelSistema) return;
    vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(abrirParaMotor));
    if (vfs->xGetSystemCall(vfs, "readlink"))
        vfs->xSetSystemCall(vfs, "readlink",
                            reinterpret_cast<sqlite3_syscall_ptr>(leerEnlaceParaMotor));
}

}  // namespace

void abrirMotorSinEnlaces() {
    static std::once_flag una;
    std::call_once(una, instalar);
}

std::optional<QString> tomarRechazoMotor() {
    return std::exchange(tRechazo, std::nullopt);
}

QString textoRechazoMotor(const QString& ruta, bool enlace) {
    return textoRechazo(ruta, motivoEnlace(enlace));
}

SoloFicherosPropios::SoloFicherosPropios() : anterior_(tVigente) {
    abrirMotorSinEnlaces();
    tVigente = this;
}

SoloFicherosPropios::~SoloFicherosPropios() {
    tVigente = anterior_;
}

bool SoloFicherosPropios::vigila() {
    abrirMotorSinEnlaces();
    return gOpenDelSistema != nullptr;
}

}  // namespace pi::db
