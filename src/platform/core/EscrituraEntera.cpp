#include "platform/core/EscrituraEntera.h"

#include "platform/core/AperturaSinEnlace.h"
#include "platform/core/ImpedimentosNombre.h"
#include "platform/core/ModosCompartidos.h"
#include "platform/core/MotivosFichero.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pi {

namespace {
constexpr qsizetype kCifras = 32;
const QString kExtension = QStringLiteral(".tmp");
constexpr qint64 kBloqueCopia = 1 << 20;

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

// Copies what `fuente` (open, read from `origen`) holds into a work file beside destino, which
// then takes destino's name.
bool copiarAlLado(QFile& fuente, const QString& origen, const QString& destino, bool sustituir,
                  QString* motivo) {
    const QFileInfo info(destino);
    const QString carpeta = info.absolutePath();
    const QString marca = info.fileName() + QStringLiteral(".PI_COPIA_");
    // What a copy killed half-way left for this file goes before it takes more room.
    borrarFicherosTrabajo(carpeta, marca);
    CopiaEnCurso copia(ficheroTrabajo(carpeta, marca));
    if (!copia.crear()) return fallarCon(motivo, motivoFallo(copia, destino));
    for (;;) {
        const QByteArray bloque = fuente.read(kBloqueCopia);
        if (bloque.isEmpty()) {
            if (fuente.error() != QFileDevice::NoError)
                return fallarCon(motivo, motivoFallo(fuente, origen));
            break;
        }
        if (!escribirEntero(copia, bloque)) return fallarCon(motivo, motivoFallo(copia, destino));
    }
    return copia.colocar(destino, sustituir, motivo);
}
}  // namespace

bool escribirEntero(QFileDevice& f, QByteArrayView datos) {
    while (!datos.isEmpty()) {
        const qint64 escritos = f.write(datos.data(), datos.size());
        if (escritos <= 0) return false;
        datos = datos.sliced(escritos);
    }
    return true;
}

bool asegurarEnDisco(QFileDevice& f, const QString& nombre, QString* motivo) {
    if (!f.flush()) return fallarCon(motivo, motivoFallo(f, nombre));
    if (::fsync(f.handle()) != 0) return fallarCon(motivo, motivoSistema(errno, nombre));
    return true;
}

bool asegurarCarpetaEnDisco(const QString& carpeta, QString* motivo) {
    const int fd =
        ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fallarCon(motivo, motivoSistema(errno, carpeta));
    const int resultado = ::fsync(fd);
    const int numero = errno;
    ::close(fd);
    // A file system that cannot sync a folder (EINVAL) keeps its entries its own way.
    if (resultado != 0 && numero != EINVAL)
        return fallarCon(motivo, motivoSistema(numero, carpeta));
    return true;
}

bool copiarFichero(const QString& origen, const QString& destino, QString* motivo) {
    if (QFileInfo::exists(destino))
        return fallarCon(
            motivo,
            QStringLiteral("Ya existe el fichero «%1».").arg(QDir::toNativeSeparators(destino)));
    QFile fuente(origen);
    if (!fuente.open(QIODevice::ReadOnly)) return fallarCon(motivo, motivoFallo(fuente, origen));
    return copiarAlLado(fuente, origen, destino, false, motivo);
}

bool renovarFichero(const QString& ruta, const std::function<bool(const struct stat&)>& hayQue,
                    QString* motivo) {
    // One descriptor for what is decided and what is copied: a link put at the name meanwhile
    // is neither looked at nor read.
    QString error;
    bool otraCosa = false;
    const int fd = abrirSinEnlace(ruta, O_RDONLY, &error, &otraCosa);
    struct stat datos {};
    if (fd < 0) {
        // Told only of a file that needed it: nothing there, or no file, needs nothing.
        if (otraCosa || ::lstat(QFile::encodeName(ruta).constData(), &datos) != 0 ||
            !S_ISREG(datos.st_mode) || !hayQue(datos))
            return true;
        return fallarCon(motivo, error);
    }
    QFile fuente;
    if (!fuente.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fallarCon(motivo, motivoFallo(fuente, ruta));
    }
    if (::fstat(fd, &datos) != 0) return fallarCon(motivo, motivoSistema(errno, ruta));
    return !hayQue(datos) || copiarAlLado(fuente, ruta, ruta, true, motivo);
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
    if (fd < 0) return fallarCon(motivo, motivoSistema(errno, nombre));
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        const QString error = motivoFallo(f, nombre);
        ::close(fd);
        f.remove();
        return fallarCon(motivo, error);
    }
    return true;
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
        return fallarCon(motivo, i->motivo);
    const QFileInfo info(destino_);
    // What a run killed before its rename left for this name goes first.
    borrarFicherosTrabajo(info.path(), info.fileName() + QStringLiteral(".PI_GUARDA_"));
    constexpr OpenMode kApertura =
        QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    const bool deCarpeta = modo_ == Modo::DeSuCarpeta;
    creado_ = deCarpeta ? open(kApertura, QFile::ReadOwner | QFile::WriteOwner) : open(kApertura);
    if (!creado_) return fallarCon(motivo, motivoFallo(*this, destino_));
    if (deCarpeta)
        darModoDeSuCarpeta(handle(), destino_);
    else
        darModoDelReemplazado(handle(), destino_);
    return true;
}

void darModoDelReemplazado(int fd, const QString& destino) {
    // A link's are none.
    struct stat anterior {};
    if (::lstat(QFile::encodeName(destino).constData(), &anterior) != 0 ||
        !S_ISREG(anterior.st_mode))
        return;
    // The old file's group, where the user may give it: a member of that group, or root.
    struct stat nuevo {};
    const bool mismoGrupo =
        ::fstat(fd, &nuevo) == 0 && (nuevo.st_gid == anterior.st_gid ||
                                     ::fchown(fd, static_cast<uid_t>(-1), anterior.st_gid) == 0);
    mode_t modo = anterior.st_mode & 0777;
    if (!mismoGrupo) {
        // One of the new group may have been "everyone else" to the old file, and one of the old
        // group may be so now: the group and everyone else get only what the old let both do.
        const mode_t comun = (modo >> 3) & modo & 07;
        modo = (modo & 0700) | (comun << 3) | comun;
    }
    ::fchmod(fd, modo);
}

bool FicheroEntero::colocar(QString* motivo) {
    if (!creado_ || !isOpen()) return fallarCon(motivo, textoErrorSistema(EBADF));
    QString error;
    if (!asegurarEnDisco(*this, destino_, &error)) return fallarCon(motivo, error);
    close();
    // A file protected meanwhile would be replaced by the rename all the same.
    if (const std::optional<Impedimento> i = impedimentoParaNombre(destino_))
        return fallarCon(motivo, i->motivo);
    if (!reemplazarFichero(fileName(), destino_, &error)) return fallarCon(motivo, error);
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
