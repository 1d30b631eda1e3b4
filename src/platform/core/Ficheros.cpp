#include "platform/core/Ficheros.h"

#include <QFile>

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

}  // namespace pi
