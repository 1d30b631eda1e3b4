#include "platform/core/Ficheros.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace pi {

namespace {
constexpr qsizetype kCifras = 32;
const QString kExtension = QStringLiteral(".tmp");
}  // namespace

bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(origen).toStdString(),
                            QFile::encodeName(destino).toStdString(), ec);
    if (ec && motivo) *motivo = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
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
