#include "platform/core/Contexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>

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

void escribirClaveBaseDatos(const QString& carpeta, const QString& clave) {
    const QString ruta = rutaSinMayusculas(carpeta, QStringLiteral("pi.ini"));
    // The key never lies in a file others may read, not even for a moment: the file is made
    // owner-only before the key goes in, and the settings writer gives the file that replaces
    // it the mode of the one it replaces. A new one is created so, whatever the umask.
    const QFileDevice::Permissions soloDueno = QFile::ReadOwner | QFile::WriteOwner;
    if (QFileInfo::exists(ruta)) {
        QFile::setPermissions(ruta, soloDueno);
    } else {
        QFile nuevo(ruta);
        nuevo.open(QIODevice::WriteOnly | QIODevice::NewOnly, soloDueno);
    }
    QSettings ini(ruta, QSettings::IniFormat);
    ini.setValue(QStringLiteral("BaseDatos/Clave"), clave);
    ini.sync();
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
