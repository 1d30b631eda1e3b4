#include "platform/core/Contexto.h"

#include "platform/core/EscrituraEntera.h"
#include "platform/core/MotivosFichero.h"
#include "platform/core/CuentaAjena.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <optional>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pi {

namespace {
QString& carpetaFijada() {
    static QString carpeta;
    return carpeta;
}

const QString kGrupoClave = QStringLiteral("BaseDatos");
const QString kValorClave = QStringLiteral("BaseDatos/Clave");

// The key as a pi.ini value the settings reader takes back whole: a plain word as it is, any
// other text quoted (a comma, a semicolon or blanks stay in it) with the reader's escapes.
QByteArray valorIni(const QString& valor) {
    const QByteArray utf8 = valor.toUtf8();
    const bool llano = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
               c == '-' || c == '_' || c == '.' || c == '+' || c == '/' || c == ':';
    });
    if (llano) return utf8;
    // A text that starts with @ is read as a typed value unless the @ is doubled.
    QByteArray v = valor.startsWith(QLatin1Char('@')) ? "\"@" : "\"";
    bool tras = false;  // after a \x escape, which takes every hexadecimal digit that follows
    for (const char c : utf8) {
        const uchar u = uchar(c);
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (c == '"' || c == '\\') {
            v += '\\';
            v += c;
        } else if (u < 0x20 || u == 0x7f || (tras && hex)) {
            v += "\\x" + QByteArray::number(u, 16);
            tras = true;
            continue;
        } else {
            v += c;
        }
        tras = false;
    }
    return v + '"';
}

// A line of pi.ini as the settings reader takes it: a value in quotes, or a line break after
// a backslash, goes on over the next line; a ';' outside quotes ends it, and a line that
// starts with one is a comment.
struct LineaIni {
    qsizetype inicio;  // its first byte, past blanks, line breaks and comment lines
    qsizetype fin;     // just past its last byte; inicio when the text has no more lines
    qsizetype igual;   // its first '=' outside quotes; -1 when none
};

LineaIni lineaIni(QByteArrayView t, qsizetype desde) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    LineaIni l{desde, desde, -1};
    for (;;) {
        while (l.inicio < t.size() && blanco(t[l.inicio])) ++l.inicio;
        if (l.inicio == t.size() || t[l.inicio] != ';') break;
        while (l.inicio < t.size() && t[l.inicio] != '\n' && t[l.inicio] != '\r') ++l.inicio;
    }
    bool comillas = false;
    qsizetype i = l.inicio;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"') {
            comillas = !comillas;
        } else if (c == '=') {
            if (!comillas && l.igual < 0) l.igual = i;
        } else if (c == '\\') {
            // The next byte is escaped; a line break of two bytes, both.
            if (i + 1 < t.size()) ++i;
            if (i + 1 < t.size() &&
                ((t[i] == '\n' && t[i + 1] == '\r') || (t[i] == '\r' && t[i + 1] == '\n')))
                ++i;
        } else if (!comillas && (c == '\n' || c == '\r' || c == ';')) {
            break;
        }
    }
    l.fin = i;
    return l;
}

// pi.ini's text with the key: the Clave lines of its [BaseDatos] sections give way to one
// with `clave`, right after the first section's heading (or in a section added at the end);
// every other byte stays as it was.
QByteArray conClave(const QByteArray& ini, const QString& clave) {
    const QByteArray linea = "Clave=" + valorIni(clave);
    const QByteArray grupo = kGrupoClave.toUtf8();
    QByteArray texto;
    qsizetype copiado = 0;  // what of `ini` is in `texto` already
    bool enGrupo = false;
    bool puesta = false;
    const qsizetype bom = ini.startsWith("\xef\xbb\xbf") ? 3 : 0;
    for (LineaIni l = lineaIni(ini, bom); l.inicio < l.fin; l = lineaIni(ini, l.fin)) {
        const QByteArray una = ini.sliced(l.inicio, l.fin - l.inicio);
        if (una.startsWith('[')) {
            const qsizetype cierre = una.indexOf(']');
            enGrupo = una.first(cierre < 0 ? una.size() : cierre).sliced(1).trimmed() == grupo;
            if (enGrupo && !puesta) {
                texto += ini.sliced(copiado, l.fin - copiado) + '\n' + linea;
                copiado = l.fin;
                puesta = true;
            }
        } else if (enGrupo && l.igual >= 0 && una.first(l.igual - l.inicio).trimmed() == "Clave") {
            texto += ini.sliced(copiado, l.inicio - copiado);
            // Its line break goes with it.
            copiado = l.fin;
            if (ini.sliced(copiado).startsWith("\r\n"))
                copiado += 2;
            else if (copiado < ini.size() && (ini[copiado] == '\n' || ini[copiado] == '\r'))
                ++copiado;
        }
    }
    texto += ini.sliced(copiado);
    if (!puesta) {
        if (!texto.isEmpty() && !texto.endsWith('\n') && !texto.endsWith('\r')) texto += '\n';
        texto += '[' + grupo + "]\n" + linea + '\n';
    }
    return texto;
}

// Whether the settings reader finds the key in the file written.
bool daLaClave(const QString& escrito, const QString& clave) {
    return QSettings(escrito, QSettings::IniFormat).value(kValorClave).toString() == clave;
}

// The key as the settings reader takes it from the file open as `fd` ("" when it holds none);
// nothing when the file cannot be read. The reader only takes a name: it gets a copy in memory,
// so that what it reads is the file whose owner was looked at. It keeps what it read of a name
// while the size and the date stay, so each copy gets a date of its own.
std::optional<QString> claveDelFichero(int fd) {
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
    const QByteArray texto = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    const int copia = ::memfd_create("pi.ini", MFD_CLOEXEC);
    if (copia < 0) return std::nullopt;
    static std::atomic<time_t> lecturas{0};
    const time_t fecha = ++lecturas;
    const timespec fechas[2] = {{fecha, 0}, {fecha, 0}};
    QString clave;
    QFile escrito;
    const bool hecho = escrito.open(copia, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) &&
                       escribirEntero(escrito, texto) && escrito.flush() &&
                       ::futimens(copia, fechas) == 0;
    if (hecho)
        clave = QSettings(QStringLiteral("/proc/self/fd/%1").arg(copia), QSettings::IniFormat)
                    .value(kValorClave)
                    .toString();
    escrito.close();
    ::close(copia);
    if (!hecho) return std::nullopt;
    return clave;
}
}  // namespace

namespace {
// The executable's folder from the system's own link to it, whatever bytes its name holds. A
// name the program's text cannot hold byte for byte (a Latin-1 name under UTF-8) is reached
// through a descriptor of the folder kept open for the whole run. Never the working folder.
QString carpetaDelEjecutable() {
    QByteArray ruta(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", ruta.data(), size_t(ruta.size()));
        if (n < 0) {
            const QString qt = QCoreApplication::applicationDirPath();
            return QDir::isAbsolutePath(qt) ? qt : QString();
        }
        if (n < ruta.size()) {
            ruta.truncate(n);
            break;
        }
        ruta.resize(ruta.size() * 2);
    }
    const QByteArray carpeta = ruta.left(qMax<qsizetype>(ruta.lastIndexOf('/'), 1));
    const QString nombre = QFile::decodeName(carpeta);
    if (QFile::encodeName(nombre) == carpeta) return nombre;
    const int fd = ::open(carpeta.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? QString() : QStringLiteral("/proc/self/fd/%1").arg(fd);
}
}  // namespace

namespace {
// The descriptor of a path "/proc/self/fd/N[/...]", with what follows it in `resto`; -1 for
// any other path.
int descriptorDe(const QString& ruta, QString* resto) {
    static const QString kPrefijo = QStringLiteral("/proc/self/fd/");
    if (!ruta.startsWith(kPrefijo)) return -1;
    qsizetype fin = kPrefijo.size();
    while (fin < ruta.size() && ruta[fin] >= QLatin1Char('0') && ruta[fin] <= QLatin1Char('9'))
        ++fin;
    if (fin == kPrefijo.size() || (fin < ruta.size() && ruta[fin] != QLatin1Char('/'))) return -1;
    bool ok = false;
    const int fd = QStringView(ruta).sliced(kPrefijo.size(), fin - kPrefijo.size()).toInt(&ok);
    *resto = ruta.sliced(fin);
    return ok ? fd : -1;
}
}  // namespace

QByteArray rutaNativa(const QString& ruta) {
    QString resto;
    const int fd = descriptorDe(ruta, &resto);
    if (fd < 0) return QFile::encodeName(ruta);
    QByteArray real(4096, Qt::Uninitialized);
    const QByteArray enlace = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(enlace.constData(), real.data(), size_t(real.size()));
    if (n <= 0 || n >= real.size() || real[0] != '/') return QFile::encodeName(ruta);
    real.truncate(n);
    if (real == "/" && !resto.isEmpty()) real.clear();
    return real + QFile::encodeName(resto);
}

QString rutaParaMostrar(const QString& ruta) {
    QString resto;
    if (descriptorDe(ruta, &resto) < 0) return QDir::toNativeSeparators(ruta);
    QStringList partes;
    for (const QByteArray& parte : rutaNativa(ruta).split('/')) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString texto = utf8(parte);
        partes << (utf8.hasError() ? QString::fromLatin1(parte) : texto);
    }
    return QDir::toNativeSeparators(partes.join(QLatin1Char('/')));
}

QString carpetaPrograma() {
    if (!carpetaFijada().isEmpty()) return carpetaFijada();
    static const QString delEjecutable = carpetaDelEjecutable();
    return delEjecutable;
}

void fijarCarpetaPrograma(const QString& carpeta) {
    carpetaFijada() = carpeta;
}

QString rutaSinMayusculas(const QString& carpeta, const QString& nombre) {
    const QDir dir(carpeta);
    if (dir.exists(nombre)) return dir.filePath(nombre);
    const QStringList entradas = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entradas) {
        if (e.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(e);
    }
    return dir.filePath(nombre);
}

QString rutaEnPrograma(const QString& nombre) {
    return rutaSinMayusculas(carpetaPrograma(), nombre);
}

QString claveBaseDatos() {
    return claveBaseDatosEn(carpetaPrograma());
}

QString claveBaseDatosEn(const QString& carpeta) {
    return leerClaveBaseDatos(carpeta).clave;
}

LecturaClave leerClaveBaseDatos(const QString& carpeta) {
    LecturaClave l;
    l.ruta = rutaSinMayusculas(carpeta, QStringLiteral("pi.ini"));
    // Not blocking: a pipe at the name would hold the start-up for ever.
    // Never through a link, as it is written: the key is the one of this folder's file.
    const int fd = ::open(QFile::encodeName(l.ruta).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return l;
        l.estado = LecturaClave::Estado::Ilegible;
        l.motivo = error == ELOOP ? QStringLiteral(
                                        "es un enlace a otro fichero, y la clave no se lee a "
                                        "través de él")
                   : error == EACCES ? QStringLiteral("no hay permiso para leerlo")
                                     : QStringLiteral("el sistema no deja abrirlo");
        return l;
    }
    struct stat datos {};
    const bool fichero = ::fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode);
    std::optional<QString> clave;
    if (fichero) clave = claveDelFichero(fd);
    ::close(fd);
    if (!clave) {
        l.estado = LecturaClave::Estado::Ilegible;
        l.motivo = !fichero ? (S_ISDIR(datos.st_mode) ? QStringLiteral("es una carpeta")
                                                      : QStringLiteral("no es un fichero"))
                            : QStringLiteral("el sistema no deja leerlo");
        return l;
    }
    const bool conClave = !clave->trimmed().isEmpty();
    if (const std::optional<uid_t> dueno = cuentaAjena(datos)) {
        l.estado = LecturaClave::Estado::Ajena;
        l.dueno = *dueno;
        l.conClave = conClave;
        return l;
    }
    l.estado = conClave ? LecturaClave::Estado::Leida : LecturaClave::Estado::SinClave;
    if (conClave) l.clave = *clave;
    return l;
}

QString escribirClaveBaseDatos(const QString& carpeta, const QString& clave) {
    const QString ruta = rutaSinMayusculas(carpeta, QStringLiteral("pi.ini"));
    const QString marca = QStringLiteral("pi.ini.");
    borrarFicherosTrabajo(carpeta, marca);
    // What pi.ini holds besides the key stays. It is read as the file it is, never through a
    // link: the key is not written where a link points.
    QByteArray anterior;
    bool propioYCerrado = false;  // the user's own, readable by its owner alone
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int error = fd < 0 ? errno : 0;
    if (error == ELOOP)
        return QStringLiteral("es un enlace a otro fichero: la clave no se escribe a través de él");
    if (error == EACCES) return QStringLiteral("no hay permiso para leerlo");
    if (error != 0 && error != ENOENT) return textoErrorSistema(error);
    if (fd >= 0) {
        struct stat datos {};
        if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
            ::close(fd);
            return QStringLiteral("no es un fichero");
        }
        propioYCerrado = datos.st_uid == ::geteuid() && (datos.st_mode & 077) == 0;
        QFile f;
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return motivoFallo(f, ruta);
        }
        anterior = f.readAll();
        if (f.error() != QFileDevice::NoError) return motivoFallo(f, ruta);
    }
    // The key goes into a new file of the user's own, readable by the owner alone from its
    // first byte whatever the umask, which then takes pi.ini's place in one step: whoever owned
    // pi.ini and whatever its mode, the key never lies in a file others may read. The text is
    // written here rather than by the settings writer, which hides why a write failed and
    // leaves files of its own when killed; it is whole on the disk and gives the key back
    // before it takes the place, so a disk without room leaves pi.ini as it was.
    const QByteArray nuevo = conClave(anterior, clave);
    // Already what would be written: left as it is, its date too.
    if (propioYCerrado && nuevo == anterior && daLaClave(ruta, clave)) return {};
    const QString trabajo = ficheroTrabajo(carpeta, marca);
    QString motivo;
    {
        QFile f(trabajo);
        if (!crearFicheroPropio(f, ruta, &motivo)) return motivo;
        if (!escribirEntero(f, nuevo))
            motivo = motivoFallo(f, ruta);
        else
            asegurarEnDisco(f, ruta, &motivo);
    }
    if (motivo.isEmpty() && !daLaClave(trabajo, clave))
        motivo = QStringLiteral("su texto no deja poner la clave sin cambiar lo demás");
    if (motivo.isEmpty()) reemplazarFichero(trabajo, ruta, &motivo);
    if (!motivo.isEmpty()) {
        QFile::remove(trabajo);
        return motivo;
    }
    asegurarCarpetaEnDisco(carpeta, &motivo);
    return motivo;
}

void impedirVolcadosMemoria() {
    const rlimit ninguno{0, 0};
    ::setrlimit(RLIMIT_CORE, &ninguno);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void conservarMemoriaLiberada() {
#ifdef __GLIBC__
    static const bool hecho = [] {
        // Fixing the trim threshold also fixes the mapping one, which would otherwise stay at
        // its 128 KB: blocks below 32 MB come from the heap and are reused like the rest.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        return true;
    }();
    (void)hecho;
#endif
}

QString versionPrograma() {
    return QStringLiteral("%1.%2.%3")
        .arg(PI_VERSION_MAJOR)
        .arg(PI_VERSION_MINOR)
        .arg(PI_VERSION_PATCH);
}

}  // namespace pi
