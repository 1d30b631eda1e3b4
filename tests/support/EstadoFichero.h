#pragma once
// A file of the user's as a test sees it before and after, and the links another account could
// put at a name.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace pi::test {

// Its bytes and its mode; nothing when it does not exist.
struct EstadoFichero {
    bool existe;
    QByteArray bytes;
    mode_t modo;
    bool operator==(const EstadoFichero&) const = default;
};
inline EstadoFichero estadoFichero(const QString& ruta) {
    struct stat datos {};
    const bool existe = ::lstat(QFile::encodeName(ruta).constData(), &datos) == 0;
    QFile f(ruta);
    return {existe, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(),
            existe ? mode_t(datos.st_mode & 07777) : mode_t(0)};
}

// Gives `nombre` to `destino`: a symbolic link, or another name of the same file.
inline bool enlazarFichero(const QString& destino, const QString& nombre, bool simbolico) {
    const QByteArray d = QFile::encodeName(destino), n = QFile::encodeName(nombre);
    return (simbolico ? ::symlink(d.constData(), n.constData())
                      : ::link(d.constData(), n.constData())) == 0;
}

}  // namespace pi::test
