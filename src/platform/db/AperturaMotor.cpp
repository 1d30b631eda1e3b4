#include "platform/db/AperturaMotor.h"

#include "platform/core/Contexto.h"
#include "platform/core/CuentaAjena.h"
#include "platform/core/MotivosFichero.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <algorithm>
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

// The system's calls as the engine makes them (its own wrappers of the variadic open).
using FuncionOpen = int (*)(const char*, int, int);
using FuncionStat = int (*)(const char*, struct stat*);
using FuncionAccess = int (*)(const char*, int);
using FuncionUnlink = int (*)(const char*);
FuncionOpen gOpenDelSistema = nullptr;
FuncionStat gStatDelSistema = nullptr;
FuncionAccess gAccessDelSistema = nullptr;
FuncionUnlink gUnlinkDelSistema = nullptr;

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

// What is there (no file, or one of two names), in the words of textoRechazo.
QString motivoClase(ClaseFichero clase) {
    switch (clase) {
        case ClaseFichero::Enlace:
            return motivoEnlace(true);
        case ClaseFichero::Carpeta:
            return QStringLiteral("es una carpeta, no un fichero, y la base de datos no la usa");
        case ClaseFichero::Tuberia:
            return QStringLiteral(
                "es una tubería con nombre, no un fichero, y la base de datos no la usa");
        case ClaseFichero::Socket:
            return QStringLiteral("es un socket, no un fichero, y la base de datos no lo usa");
        case ClaseFichero::Dispositivo:
            return QStringLiteral("es un dispositivo, no un fichero, y la base de datos no lo usa");
        case ClaseFichero::Fichero:
            break;
    }
    return motivoEnlace(false);
}

// What stands at a name, seen on a descriptor that opens nothing: a pipe is not waited on, a
// file the user may not read is seen all the same, and a link is the link itself.
struct Mirada {
    int fd = -1;
    struct stat datos {};
    Mirada() = default;
    Mirada(const Mirada&) = delete;
    Mirada& operator=(const Mirada&) = delete;
    ~Mirada() {
        if (fd >= 0) ::close(fd);
    }
};

// False, with errno (ENOENT: nothing there), when nothing can be seen.
bool mirar(const char* ruta, Mirada& m) {
    m.fd = gOpenDelSistema(ruta, O_PATH | O_NOFOLLOW | O_CLOEXEC, 0);
    if (m.fd < 0) return false;
    if (::fstat(m.fd, &m.datos) == 0) return true;
    const int numero = errno;
    ::close(m.fd);
    m.fd = -1;
    errno = numero;
    return false;
}

bool mismoFichero(int fd, const struct stat& visto) {
    struct stat datos {};
    return ::fstat(fd, &datos) == 0 && datos.st_dev == visto.st_dev && datos.st_ino == visto.st_ino;
}

// Whether the file seen at `ruta` begins as a rollback journal the engine would play back: one
// whose transaction reached the disk, and may have written the database in part.
bool empiezaComoDiario(const char* ruta, const Mirada& m) {
    static constexpr unsigned char kMarca[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    const int fd = gOpenDelSistema(ruta, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return false;
    unsigned char cabecera[sizeof kMarca];
    const bool diario = mismoFichero(fd, m.datos) &&
                        ::pread(fd, cabecera, sizeof cabecera, 0) == ssize_t(sizeof cabecera) &&
                        std::memcmp(cabecera, kMarca, sizeof kMarca) == 0;
    ::close(fd);
    return diario;
}

// What keeps the engine from using what stands at a name.
struct Impedimento {
    ClaseFichero clase = ClaseFichero::Fichero;  // a file of two names, or what is no file
    std::optional<uid_t> ajena;                  // another account's
};

// A refusal, for tomarRechazoMotor; `anadido` follows the reason of the user's own.
int rechazar(const char* ruta, const Impedimento& i, const QString& anadido = {}) {
    const QString nombre = QFile::decodeName(ruta);
    QString texto;
    if (!i.ajena)
        texto = textoRechazo(nombre, motivoClase(i.clase) + anadido);
    else if (esAnexoDelMotor(ruta))
        texto = textoAnexoDeOtraCuenta(nombre, *i.ajena, i.clase);
    else
        texto = textoFicheroDeOtraCuenta(nombre, *i.ajena);
    tRechazo = RechazoMotor{nombre, std::move(texto), i.ajena};
    errno = i.ajena                            ? EACCES
            : i.clase == ClaseFichero::Enlace  ? ELOOP
            : i.clase == ClaseFichero::Fichero ? EMLINK
            : i.clase == ClaseFichero::Carpeta ? EISDIR
                                               : ENXIO;
    return -1;
}

enum class Que {
    Usar,         // a file of the user's with one name
    UsarCarpeta,  // the folder the engine syncs (through a link too)
    Quitar,       // at a name beside the database, what the engine must not use
    Rechazar,
};

struct Decision {
    Que que;
    Impedimento impedimento;
};

// The one decision on what stands at `ruta`, seen as `m`, for the engine's open with
// `banderas` (its existence checks are a look for reading).
Decision decidir(const char* ruta, const Mirada& m, int banderas) {
    Impedimento i;
    i.clase = claseFichero(m.datos.st_mode);
    const bool propio = m.datos.st_uid == ::geteuid();
    if (!propio) i.ajena = m.datos.st_uid;
    if (S_ISREG(m.datos.st_mode) && propio && m.datos.st_nlink <= 1) return {Que::Usar, i};
    if (!esAnexoDelMotor(ruta)) {
        const bool soloLeer = (banderas & (O_ACCMODE | O_CREAT)) == O_RDONLY;
        if (soloLeer && (S_ISDIR(m.datos.st_mode) || S_ISLNK(m.datos.st_mode)))
            return {Que::UsarCarpeta, i};
        // The system's source of random bytes, read for the engine's own.
        if (soloLeer && S_ISCHR(m.datos.st_mode)) return {Que::Usar, i};
        // A database is refused as another account's file only when it is a file.
        if (!S_ISREG(m.datos.st_mode)) i.ajena.reset();
        return {Que::Rechazar, i};
    }
    // A name beside the database is the engine's own: what stands there goes, and the engine
    // goes on as if nothing did (the other name of a file keeps the file), save the user's own
    // journal of two names that holds a transaction to play back: nothing it holds is lost
    // unseen.
    if (S_ISREG(m.datos.st_mode) && propio &&
        (!terminaEn(ruta, "-journal") || (!(banderas & O_CREAT) && empiezaComoDiario(ruta, m))))
        return {Que::Rechazar, i};
    return {Que::Quitar, i};
}

// Removes what stands at `ruta`, noting another account's; false, with errno, when it cannot.
bool quitar(const char* ruta, const Mirada& m, const Impedimento& i) {
    if ((S_ISDIR(m.datos.st_mode) ? ::rmdir(ruta) : ::unlink(ruta)) != 0) return false;
    if (i.ajena)
        tQuitados.push_back(textoAnexoAjenoQuitado(QFile::decodeName(ruta), *i.ajena, i.clase));
    return true;
}

int quitarORechazar(const char* ruta, const Mirada& m, const Impedimento& i) {
    if (quitar(ruta, m, i)) return 0;
    return rechazar(ruta, i, QStringLiteral(", y no se puede quitar: ") + textoErrorSistema(errno));
}

// The descriptor as the engine expects it: one that waits.
int bloqueante(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A name taken by something else between the look and the open is decided again.
constexpr int kVueltas = 3;

// The engine's open: decided on the look, then opened without waiting and checked to be what
// was seen.
int abrirParaMotor(const char* ruta, int banderas, int modo) {
    const int apertura = banderas | O_NOFOLLOW | O_NONBLOCK;
    std::optional<Impedimento> quitado;
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        Mirada m;
        if (!mirar(ruta, m)) {
            if (errno != ENOENT || !(banderas & O_CREAT)) return -1;
            const int fd = gOpenDelSistema(ruta, apertura, modo);
            if (fd < 0) {
                if (errno != ELOOP && errno != ENXIO && errno != EISDIR) return -1;
                continue;
            }
            struct stat datos {};
            if (::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode) && datos.st_uid == ::geteuid() &&
                datos.st_nlink <= 1)
                return bloqueante(fd);
            ::close(fd);
            continue;
        }
        const Decision d = decidir(ruta, m, banderas);
        switch (d.que) {
            case Que::Usar: {
                const int fd = gOpenDelSistema(ruta, apertura, modo);
                if (fd < 0 && errno != ELOOP && errno != ENOENT && errno != ENXIO) return -1;
                if (fd >= 0 && mismoFichero(fd, m.datos)) return bloqueante(fd);
                if (fd >= 0) ::close(fd);
                continue;
            }
            case Que::UsarCarpeta: {
                // A link is followed here only to the folder it names.
                const int fd = gOpenDelSistema(
                    ruta, banderas | O_DIRECTORY | (S_ISLNK(m.datos.st_mode) ? 0 : O_NOFOLLOW),
                    modo);
                if (fd >= 0 || !S_ISLNK(m.datos.st_mode)) return fd;
                return rechazar(ruta, d.impedimento);
            }
            case Que::Rechazar:
                return rechazar(ruta, d.impedimento);
            case Que::Quitar:
                if (quitarORechazar(ruta, m, d.impedimento) != 0) return -1;
                if (!(banderas & O_CREAT)) {
                    errno = ENOENT;
                    return -1;
                }
                quitado = d.impedimento;
                continue;
        }
    }
    // Put there again and again: refused, for what stood there.
    if (quitado) return rechazar(ruta, *quitado);
    errno = EAGAIN;
    return -1;
}

// Whether something the engine may use stands at a name beside the database, by the same
// decision: what goes is gone, and the engine goes on as if the name were free (it decides on
// that alone whether a journal is to be played back and whether it works with a write-ahead
// log). What stays is seen as it is, and the open that follows refuses it.
bool hayAnexo(const char* ruta, struct stat* datos) {
    for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
        Mirada m;
        if (!mirar(ruta, m)) return false;
        const Decision d = decidir(ruta, m, O_RDONLY);
        if (d.que == Que::Usar) {
            if (datos) *datos = m.datos;
            return true;
        }
        if (d.que != Que::Quitar || !quitar(ruta, m, d.impedimento)) {
            // Never empty: the engine takes an empty name for a free one, and would go on
            // past what its open is to refuse.
            if (datos) {
                *datos = m.datos;
                datos->st_size = std::max<off_t>(datos->st_size, 1);
            }
            return true;
        }
    }
    // Put there again and again: seen as something, which the open refuses.
    if (datos) *datos = {};
    return true;
}

int mirarParaMotor(const char* ruta, struct stat* datos) {
    if (!esAnexoDelMotor(ruta)) return gStatDelSistema(ruta, datos);
    if (hayAnexo(ruta, datos)) return 0;
    errno = ENOENT;
    return -1;
}

int accederParaMotor(const char* ruta, int modo) {
    if (esAnexoDelMotor(ruta) && !hayAnexo(ruta, nullptr)) {
        errno = ENOENT;
        return -1;
    }
    return gAccessDelSistema(ruta, modo);
}

// The engine's delete of a name beside the database: its own file goes, anything else as the
// open would remove it.
int borrarParaMotor(const char* ruta) {
    if (!esAnexoDelMotor(ruta)) return gUnlinkDelSistema(ruta);
    Mirada m;
    if (!mirar(ruta, m)) return -1;
    if (S_ISREG(m.datos.st_mode) && m.datos.st_uid == ::geteuid()) return gUnlinkDelSistema(ruta);
    Impedimento i;
    i.clase = claseFichero(m.datos.st_mode);
    if (m.datos.st_uid != ::geteuid()) i.ajena = m.datos.st_uid;
    return quitar(ruta, m, i) ? 0 : -1;
}

// The engine takes a database's name for the file a link there names (and keeps its journal
// beside that one): it reads a link only to do so.
ssize_t leerEnlaceParaMotor(const char* ruta, char*, size_t) {
    Impedimento enlace;
    enlace.clase = ClaseFichero::Enlace;
    return rechazar(ruta, enlace);
}

template <class F>
void sustituir(sqlite3_vfs* vfs, const char* nombre, F*& delSistema, F* propia) {
    delSistema = reinterpret_cast<F*>(vfs->xGetSystemCall(vfs, nombre));
    if (delSistema) vfs->xSetSystemCall(vfs, nombre, reinterpret_cast<sqlite3_syscall_ptr>(propia));
}

void instalar() {
    sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return;
    // All or none: the open alone decides, the others follow its decision.
    for (const char* llamada : {"open", "stat", "access", "unlink"})
        if (!vfs->xGetSystemCall(vfs, llamada)) return;
    sustituir(vfs, "open", gOpenDelSistema, abrirParaMotor);
    sustituir(vfs, "stat", gStatDelSistema, mirarParaMotor);
    sustituir(vfs, "access", gAccessDelSistema, accederParaMotor);
    sustituir(vfs, "unlink", gUnlinkDelSistema, borrarParaMotor);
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
