#include "platform/core/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace pi {

bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(origen).toStdString(),
                            QFile::encodeName(destino).toStdString(), ec);
    if (ec && motivo) *motivo = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

QStringList temporalesDe(const QString& destino) {
    const QFileInfo info(destino);
    const QString prefijo = info.fileName() + QLatin1Char('.');
    const QDir carpeta = info.absoluteDir();
    QStringList rutas;
    for (const QString& nombre : carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (nombre.size() != prefijo.size() + 6 || !nombre.startsWith(prefijo)) continue;
        bool letras = true;
        for (const QChar c : QStringView(nombre).sliced(prefijo.size()))
            letras &= c.unicode() < 0x80 && c.isLetterOrNumber();
        if (letras) rutas << carpeta.filePath(nombre);
    }
    return rutas;
}

}  // namespace pi
