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

thread_local std::optional<RechazoMotor> tRechazo;
thread_local std::vector<QString> tQuitados;

bool terminaEn(std::string_view ruta, std::string_view final) {
    return ruta.size() > final.size() && ruta.substr(ruta.size() - final.size()) == final;
}

bool esAnexoDelMotor(std::string_view ruta) {
    for (const char* anexo : kAnexosMotor)
        if (terminaEn(ruta, anexo)) return true;
    return false;
}

QString textoRechazo(const QString& ruta, const QString& motivo) {
    return QStringLiteral("No se puede abrir «%1»: %2.").arg(rutaParaMostrar(ruta), motivo);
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

// What keeps the engine from using the file at a name.
struct Impedimento {
    bool enlace = false;          // a symbolic link stands there
    std::optional<uid_t> ajena;   // a file of another account
    bool paraReproducir = false;  // of the user's, of two names, a journal to play back
};

// A refusal, for tomarRechazoMotor; `anadido` follows the reason for a link or another name.
int rechazar(const char* ruta, const Impedimento& i, const QString& anadido = {}) {
    const QString nombre = QFile::decodeName(ruta);
    QString texto;
    if (!i.ajena)
        texto = textoRechazo(nombre, motivoEnlace(i.enlace) + anadido);
    else if (esAnexoDelMotor(ruta))
        texto = textoAnexoDeOtraCuenta(nombre, *i.ajena);
    else
        texto = textoFicheroDeOtraCuenta(nombre, *i.ajena);
    tRechazo = RechazoMotor{nombre, std::move(texto), i.ajena};
    errno = i.ajena ? EACCES : i.enlace ? ELOOP : EMLINK;
    return -1;
}

// The one decision: the file at `ruta` as the engine asks for it, or -1 and the reason.
int abrirParaMotor(const char* ruta, int banderas, int modo) {
    int fd = gOpenDelSistema(ruta, banderas | O_NOFOLLOW, modo);
    Impedimento impedimento;
    if (fd >= 0) {
        struct stat datos {};
        if (::fstat(fd, &datos) != 0) {
            const int numero = errno;
            ::close(fd);
            errno = numero;
            return -1;
        }
        if (!S_ISREG(datos.st_mode)) return fd;  // the folder it syncs
        impedimento.ajena = cuentaAjena(datos);
        if (!impedimento.ajena && datos.st_nlink <= 1) return fd;
        impedimento.paraReproducir =
            !impedimento.ajena && !(banderas & O_CREAT) && empiezaComoDiario(fd);
        ::close(fd);
    } else if (errno != ELOOP) {
        return -1;
    } else if ((banderas & (O_ACCMODE | O_CREAT)) == O_RDONLY && !esAnexoDelMotor(ruta)) {
        // The folder it syncs, reached through a link, is opened as the folder it is.
        fd = gOpenDelSistema(ruta, banderas | O_DIRECTORY, modo);
        if (fd >= 0) return fd;
        impedimento.enlace = true;
    } else {
        impedimento.enlace = true;
    }
    // A name beside the database is the engine's own: what stands there goes, and the engine
    // goes on as if nothing did (the other name of a file keeps the file).
    const bool aQuitar =
        esAnexoDelMotor(ruta) && (impedimento.enlace || impedimento.ajena ||
                                  (terminaEn(ruta, "-journal") && !impedimento.paraReproducir));
    if (!aQuitar) return rechazar(ruta, impedimento);
    if (::unlink(ruta) != 0)
        return rechazar(ruta, impedimento,
                        QStringLiteral(", y no se puede quitar: ") + textoErrorSistema(errno));
    if (impedimento.ajena)
        tQuitados.push_back(textoAnexoAjenoQuitado(QFile::decodeName(ruta), *impedimento.ajena));
    if (!(banderas & O_CREAT)) {
        errno = ENOENT;
        return -1;
    }
    fd = gOpenDelSistema(ruta, banderas | O_CREAT | O_EXCL | O_NOFOLLOW, modo);
    if (fd >= 0) return fd;
    // Put there again at once: refused, for what stood there before.
    return rechazar(ruta, impedimento);
}

// The engine takes a database's name for the file a link there names (and keeps its journal
// beside that one): it reads a link only to do so.
ssize_t leerEnlaceParaMotor(const char* ruta, char*, size_t) {
    Impedimento enlace;
    enlace.enlace = true;
    return rechazar(ruta, enlace);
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

QStringList anexosMotor() {
    QStringList anexos;
    for (const char* anexo : kAnexosMotor) anexos << QString::fromLatin1(anexo);
    return anexos;
}

void abrirMotorSinEnlaces() {
    static std::once_flag una;
    std::call_once(una, instalar);
}

bool motorVigilado() {
    abrirMotorSinEnlaces();
    return gOpenDelSistema != nullptr;
}

std::optional<RechazoMotor> tomarRechazoMotor() {
    return std::exchange(tRechazo, std::nullopt);
}

QString textoRechazoMotor(const QString& ruta, bool enlace) {
    return textoRechazo(ruta, motivoEnlace(enlace));
}

std::vector<QString> tomarAnexosQuitados() {
    return std::exchange(tQuitados, {});
}

bool hayAnexosQuitados() {
    return !tQuitados.empty();
}

}  // namespace pi::db
