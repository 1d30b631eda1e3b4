#include "platform/core/Contexto.h"

#include "platform/core/Ficheros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <malloc.h>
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
}  // namespace

QString carpetaPrograma() {
    if (!carpetaFijada().isEmpty()) return carpetaFijada();
    return QCoreApplication::applicationDirPath();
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
    if (!QFileInfo::exists(l.ruta)) return l;
    // QSettings reads an unreadable file as an empty one: the file is tried first.
    const QFileInfo info(l.ruta);
    QFile f(l.ruta);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        l.estado = LecturaClave::Estado::Ilegible;
        l.motivo = info.isDir()         ? QStringLiteral("es una carpeta")
                   : !info.isReadable() ? QStringLiteral("no hay permiso para leerlo")
                                        : QStringLiteral("el sistema no deja abrirlo");
        return l;
    }
    f.close();
    QSettings ini(l.ruta, QSettings::IniFormat);
    l.clave = ini.value(QStringLiteral("BaseDatos/Clave")).toString();
    l.estado =
        l.clave.trimmed().isEmpty() ? LecturaClave::Estado::SinClave : LecturaClave::Estado::Leida;
    if (l.estado != LecturaClave::Estado::Leida) l.clave.clear();
    return l;
}

QString escribirClaveBaseDatos(const QString& carpeta, const QString& clave) {
    const QString ruta = rutaSinMayusculas(carpeta, QStringLiteral("pi.ini"));
    const QString marca = QStringLiteral("pi.ini.");
    borrarFicherosTrabajo(carpeta, marca);
    // What pi.ini holds besides the key stays. It is read as the file it is, never through a
    // link: the key is not written where a link points.
    QByteArray anterior;
    const int fd =
        ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const int error = fd < 0 ? errno : 0;
    if (error == ELOOP)
        return QStringLiteral("es un enlace a otro fichero: la clave no se escribe a través de él");
    if (error == EACCES) return QStringLiteral("no hay permiso para leerlo");
    if (error != 0 && error != ENOENT) return QString::fromLocal8Bit(std::strerror(error));
    if (fd >= 0) {
        struct stat datos {};
        if (::fstat(fd, &datos) != 0 || !S_ISREG(datos.st_mode)) {
            ::close(fd);
            return QStringLiteral("no es un fichero");
        }
        QFile f;
        if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return f.errorString();
        }
        anterior = f.readAll();
        if (f.error() != QFileDevice::NoError) return f.errorString();
    }
    // The key goes into a new file of the user's own, readable by the owner alone from its
    // first byte whatever the umask, which then takes pi.ini's place in one step: whoever owned
    // pi.ini and whatever its mode, the key never lies in a file others may read.
    const QString trabajo = ficheroTrabajo(carpeta, marca);
    {
        QFile nuevo(trabajo);
        if (!nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                        QFile::ReadOwner | QFile::WriteOwner) ||
            nuevo.write(anterior) != anterior.size() || !nuevo.flush()) {
            const QString motivo = nuevo.errorString();
            QFile::remove(trabajo);
            return motivo;
        }
    }
    {
        QSettings ini(trabajo, QSettings::IniFormat);
        ini.setValue(QStringLiteral("BaseDatos/Clave"), clave);
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            QFile::remove(trabajo);
            return QStringLiteral("no se puede escribir en la carpeta");
        }
    }
    QString motivo;
    if (!reemplazarFichero(trabajo, ruta, &motivo)) {
        QFile::remove(trabajo);
        return motivo;
    }
    return {};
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
