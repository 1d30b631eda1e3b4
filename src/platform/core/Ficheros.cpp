#include "platform/core/Ficheros.h"

#include "platform/core/Contexto.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pi {

namespace {
constexpr qsizetype kCifras = 32;
const QString kExtension = QStringLiteral(".tmp");
const QString kSinEspacio = QStringLiteral("No queda espacio en el disco para escribir el fichero");
const QString kEnlaceDuro =
    QStringLiteral("es un enlace duro a otro fichero, y el programa no lo escribe");
constexpr qint64 kBloqueCopia = 1 << 20;

bool faltaEspacio(int numero) {
    return numero == ENOSPC || numero == EDQUOT;
}

QString motivoSistema(int numero, const QString& nombre) {
    return faltaEspacio(numero) ? textoSinEspacio(nombre) : textoErrorSistema(numero);
}

// The system's reasons in the user's words.
struct TextoError {
    int numero;
    const char* texto;
};
constexpr TextoError kTextosError[] = {
    {EACCES, "permiso denegado"},
    {EPERM, "permiso denegado"},
    {EROFS, "el disco es de solo lectura"},
    {ENOENT, "no existe"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EISDIR, "es una carpeta"},
    {EEXIST, "ya existe"},
    {ETXTBSY, "el fichero está en uso"},
    {EADDRINUSE, "el nombre ya está en uso"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "no queda espacio en el disco"},
    {ENAMETOOLONG, "la ruta es demasiado larga"},
    {ELOOP, "demasiados enlaces en la ruta"},
    {EMFILE, "hay demasiados ficheros abiertos"},
    {ENFILE, "hay demasiados ficheros abiertos"},
    {ENOLCK, "el disco no admite bloqueos"},
    {EOPNOTSUPP, "el disco no admite bloqueos"},
    {ENOSYS, "el disco no admite bloqueos"},
    {EIO, "error de lectura del disco"},
};

// A file's reason is the system's text, which Qt gives as it is.
QString enPalabrasDelUsuario(const QString& textoSistema) {
    for (const auto& [numero, texto] : kTextosError)
        if (textoSistema == qt_error_string(numero) ||
            textoSistema == QString::fromLocal8Bit(std::strerror(numero)))
            return QString::fromUtf8(texto);
    return textoSistema;
}

bool fallar(QString* motivo, const QString& texto) {
    if (motivo) *motivo = texto;
    return false;
}

// Whether the user may write what `datos` describe at `ruta` (and, `carpeta`, add names to it):
// its owner's own write bit must be on, a protection that holds for root too; beyond that the
// system decides for the user's effective account, whatever grants it.
bool escribiblePorUsuario(const QByteArray& ruta, const struct stat& datos, bool carpeta) {
    return (datos.st_mode & S_IWUSR) &&
           ::faccessat(AT_FDCWD, ruta.constData(), carpeta ? W_OK | X_OK : W_OK, AT_EACCESS) == 0;
}

// A copy's file beside its destination, removed unless it took the destination's name. It
// opens to its folder's sharers alone from its first byte.
class CopiaEnCurso : public QFile {
  public:
    using QFile::QFile;
    ~CopiaEnCurso() override {
        if (abierta_ && !colocada_) remove();
    }
    bool crear() {
        abierta_ = open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                        QFile::ReadOwner | QFile::WriteOwner);
        if (abierta_) darModoDeSuCarpeta(handle(), fileName());
        return abierta_;
    }
    // `sustituir`: a file at destino is replaced; else one there keeps its name.
    bool colocar(const QString& destino, bool sustituir, QString* motivo) {
        if (!asegurarEnDisco(*this, destino, motivo)) return false;
        close();
        colocada_ = sustituir ? reemplazarFichero(fileName(), destino, motivo) : rename(destino);
        if (!colocada_ && !sustituir && motivo) *motivo = motivoFallo(*this, destino);
        return colocada_;
    }

  private:
    bool abierta_ = false;
    bool colocada_ = false;
};

// The mode of a file its folder's writers share: see masAbiertoQueSuCarpeta.
mode_t modoCompartido(const struct stat& carpeta) {
    const OtrosEscritores otros = otrosEscritores(carpeta);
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

// Opened for writing, a file of the program folder: the user's own, narrowed to its folder's
// mode. "" or why it is refused.
QString ajustarAbiertoParaEscribir(int fd, const struct stat& datos, const QString& ruta) {
    if (datos.st_nlink > 1) return kEnlaceDuro;
    if (datos.st_uid != ::geteuid())
        return QStringLiteral("es de otra cuenta del equipo, y el programa no lo escribe");
    struct stat carpeta {};
    if (::stat(QFile::encodeName(QFileInfo(ruta).absolutePath()).constData(), &carpeta) == 0)
        estrecharASuCarpeta(fd, datos, carpeta);
    return {};
}

// Copies origen whole into a work file beside destino, which then takes destino's name.
bool copiarAlLado(const QString& origen, const QString& destino, bool sustituir, QString* motivo) {
    QFile fuente(origen);
    if (!fuente.open(QIODevice::ReadOnly)) return fallar(motivo, motivoFallo(fuente, origen));
    const QFileInfo info(destino);
    const QString carpeta = info.absolutePath();
    const QString marca = info.fileName() + QStringLiteral(".PI_COPIA_");
    // What a copy killed half-way left for this file goes before it takes more room.
    borrarFicherosTrabajo(carpeta, marca);
    CopiaEnCurso copia(ficheroTrabajo(carpeta, marca));
    if (!copia.crear()) return fallar(motivo, motivoFallo(copia, destino));
    for (;;) {
        const QByteArray bloque = fuente.read(kBloqueCopia);
        if (bloque.isEmpty()) {
            if (fuente.error() != QFileDevice::NoError)
                return fallar(motivo, motivoFallo(fuente, origen));
            break;
        }
        if (!escribirEntero(copia, bloque)) return fallar(motivo, motivoFallo(copia, destino));
    }
    return copia.colocar(destino, sustituir, motivo);
}
}  // namespace

QString textoSinEspacio(const QString& ruta) {
    return kSinEspacio + QStringLiteral(" «%1».").arg(rutaParaMostrar(ruta));
}

bool esTextoSinEspacio(const QString& motivo) {
    return motivo.startsWith(kSinEspacio);
}

QString conMotivo(const QString& que, const QString& motivo) {
    return esTextoSinEspacio(motivo) ? que + QStringLiteral(". ") + motivo
                                     : que + QStringLiteral(": ") + motivo + QLatin1Char('.');
}

bool sinEspacio(const QFileDevice& f) {
    // Qt files a write, flush or sync that met ENOSPC as a resource error.
    return f.error() == QFileDevice::ResourceError;
}

QString motivoFallo(const QFileDevice& f, const QString& nombre) {
    return sinEspacio(f) ? textoSinEspacio(nombre) : enPalabrasDelUsuario(f.errorString());
}

QString textoErrorSistema(int numero) {
    for (const auto& [conocido, texto] : kTextosError)
        if (conocido == numero) return QString::fromUtf8(texto);
    return QStringLiteral("error del sistema número %1").arg(numero);
}

bool escribirEntero(QFileDevice& f, QByteArrayView datos) {
    while (!datos.isEmpty()) {
        const qint64 escritos = f.write(datos.data(), datos.size());
        if (escritos <= 0) return false;
        datos = datos.sliced(escritos);
    }
    return true;
}

bool asegurarEnDisco(QFileDevice& f, const QString& nombre, QString* motivo) {
    if (!f.flush())
        return fallar(motivo, motivoFallo(f, nombre));
    if (::fsync(f.handle()) != 0) return fallar(motivo, motivoSistema(errno, nombre));
    return true;
}

bool asegurarCarpetaEnDisco(const QString& carpeta, QString* motivo) {
    const int fd =
        ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fallar(motivo, motivoSistema(errno, carpeta));
    const int resultado = ::fsync(fd);
    const int numero = errno;
    ::close(fd);
    // A file system that cannot sync a folder (EINVAL) keeps its entries its own way.
    if (resultado != 0 && numero != EINVAL) return fallar(motivo, motivoSistema(numero, carpeta));
    return true;
}

bool copiarFichero(const QString& origen, const QString& destino, QString* motivo) {
    if (QFileInfo::exists(destino))
        return fallar(
            motivo,
            QStringLiteral("Ya existe el fichero «%1».").arg(QDir::toNativeSeparators(destino)));
    return copiarAlLado(origen, destino, false, motivo);
}

bool renovarFichero(const QString& ruta, QString* motivo) {
    return copiarAlLado(ruta, ruta, true, motivo);
}

OtrosEscritores otrosEscritores(const struct stat& carpeta) {
    const mode_t modo = carpeta.st_mode;
    return {.dueno = carpeta.st_uid != ::geteuid(),
            .grupo = (modo & S_IWGRP) != 0,
            .todos = (modo & S_IWOTH) != 0,
            .fija = (modo & S_ISVTX) != 0};
}

bool masAbiertoQueSuCarpeta(const struct stat& fichero, const struct stat& carpeta) {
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
    if (fd < 0) return fallar(motivo, motivoSistema(errno, ruta));
    darModoDeSuCarpeta(fd, ruta);
    ::close(fd);
    return true;
}

bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(origen).toStdString(),
                            QFile::encodeName(destino).toStdString(), ec);
    if (ec && motivo) *motivo = motivoSistema(ec.value(), destino);
    return !ec;
}

bool crearFicheroPropio(QFile& f, const QString& nombre, QString* motivo) {
    const int fd = ::open(QFile::encodeName(f.fileName()).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return fallar(motivo, motivoSistema(errno, nombre));
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const QString error = motivoFallo(f, nombre);
        ::close(fd);
        f.remove();
        return fallar(motivo, error);
    }
    return true;
}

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

FicheroEntero::FicheroEntero(const QString& destino, Modo modo)
    : QFile(ficheroTrabajo(QFileInfo(destino).path(),
                           QFileInfo(destino).fileName() + QStringLiteral(".PI_GUARDA_"))),
      destino_(destino),
      modo_(modo) {}

FicheroEntero::~FicheroEntero() {
    if (!creado_ || colocado_) return;
    close();
    remove();
}

bool FicheroEntero::crear(QString* motivo) {
    // What would refuse the rename only once all is written refuses it now.
    if (const std::optional<Impedimento> i = impedimentoParaNombre(destino_))
        return fallar(motivo, i->motivo);
    struct stat anterior {};
    const bool hay = ::lstat(QFile::encodeName(destino_).constData(), &anterior) == 0;
    const QFileInfo info(destino_);
    // What a run killed before its rename left for this name goes first.
    borrarFicherosTrabajo(info.path(), info.fileName() + QStringLiteral(".PI_GUARDA_"));
    constexpr OpenMode kApertura =
        QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    const bool deCarpeta = modo_ == Modo::DeSuCarpeta;
    creado_ = deCarpeta ? open(kApertura, QFile::ReadOwner | QFile::WriteOwner) : open(kApertura);
    if (!creado_) return fallar(motivo, motivoFallo(*this, destino_));
    // The permissions of the file it replaces; a link's are none.
    if (deCarpeta)
        darModoDeSuCarpeta(handle(), destino_);
    else if (hay && S_ISREG(anterior.st_mode))
        ::fchmod(handle(), anterior.st_mode & 0777);
    return true;
}

bool FicheroEntero::colocar(QString* motivo) {
    if (!creado_ || !isOpen()) return fallar(motivo, textoErrorSistema(EBADF));
    QString error;
    if (!asegurarEnDisco(*this, destino_, &error)) return fallar(motivo, error);
    close();
    // A file protected meanwhile would be replaced by the rename all the same.
    if (const std::optional<Impedimento> i = impedimentoParaNombre(destino_))
        return fallar(motivo, i->motivo);
    if (!reemplazarFichero(fileName(), destino_, &error)) return fallar(motivo, error);
    colocado_ = true;
    return true;
}

QString ficheroTrabajo(const QString& carpeta, const QString& marca) {
    return QDir(carpeta).filePath(marca + QUuid::createUuid().toString(QUuid::Id128) + kExtension);
}

bool esFicheroTrabajo(const QString& nombre, const QString& marca, const QStringList& anexos) {
    if (!nombre.startsWith(marca)) return false;
    const QStringView resto = QStringView(nombre).sliced(marca.size());
    if (resto.size() < kCifras + kExtension.size()) return false;
    for (const QChar c : resto.first(kCifras))
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    const QStringView cola = resto.sliced(kCifras);
    if (!cola.startsWith(kExtension)) return false;
    const QStringView anexo = cola.sliced(kExtension.size());
    return anexo.isEmpty() || anexos.contains(anexo);
}

void borrarFicherosTrabajo(const QString& carpeta, const QString& marca,
                           const QStringList& anexos) {
    const QDir dir(carpeta);
    for (const QString& nombre : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (esFicheroTrabajo(nombre, marca, anexos)) QFile::remove(dir.filePath(nombre));
}

}  // namespace pi
