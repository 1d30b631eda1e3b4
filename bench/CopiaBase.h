#pragma once

// A copy of the default database in a folder of the benchmark's own, open as the program's
// database (gBaseDatos and gAccesoDatos).
#include "app/Globales.h"
#include "support/Soporte.h"

#include <QFile>
#include <QTemporaryDir>

namespace pi::bench {

inline void abrirCopiaBase(const QTemporaryDir& dir) {
    const QString ruta = dir.filePath(QStringLiteral("pi.mdb"));
    QFile::copy(QStringLiteral(PI_DEFAULT_DB), ruta);
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    gBaseDatos = db::Connection::open(ruta, test::CarpetaTemporal::clave());
    gAccesoDatos = std::make_unique<cClaseDatosDAO>();
    gAccesoDatos->Conexion(gBaseDatos.get());
}

}  // namespace pi::bench
