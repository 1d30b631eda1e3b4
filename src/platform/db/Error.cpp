#include "platform/db/Error.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>

namespace pi::db {

bool esErrorBloqueo(long numero) {
    static constexpr std::array<long, 10> bloqueos{3046, 3158, 3164, 3186, 3187,
                                                   3188, 3202, 3218, 3260, 3624};
    return std::find(bloqueos.begin(), bloqueos.end(), numero) != bloqueos.end();
}

Error::Error(long numero, QString descripcion, QString fuente, int codigoSqlite)
    : numero_(numero),
      descripcion_(std::move(descripcion)),
      fuente_(std::move(fuente)),
      codigoSqlite_(codigoSqlite),
      what_(QStringLiteral("%1: %2").arg(numero_).arg(descripcion_).toStdString()) {}

long numeroDesdeSqlite(int codigo) {
    switch (codigo) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return jet::ClaveDuplicada;
        case SQLITE_CONSTRAINT_NOTNULL:
            return jet::CampoNulo;
        case SQLITE_CONSTRAINT_CHECK:
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return jet::ReglaValidacion;
        default:
            break;
    }
    switch (codigo & 0xff) {
        case SQLITE_BUSY:
            return jet::Bloqueada;
        case SQLITE_LOCKED:
            return jet::TablaBloqueada;
        case SQLITE_NOTADB:
            return jet::FormatoNoReconocido;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return jet::SinPermiso;
        case SQLITE_READONLY:
            return jet::SoloLectura;
        case SQLITE_FULL:
        case SQLITE_NOMEM:
            return jet::DiscoLleno;
        case SQLITE_CONSTRAINT:
            return jet::ReglaValidacion;
        default:
            return jet::Generico;
    }
}

QString descripcionEs(long numero, const QString& mensajeMotor) {
    switch (numero) {
        case jet::ClaveDuplicada:
            return QStringLiteral("Ese registro ya existe (clave duplicada).");
        case jet::Bloqueada:
        case jet::TablaBloqueada:
            return QStringLiteral("La base de datos está bloqueada por otro usuario o proceso.");
        case jet::CampoNulo:
            return QStringLiteral("Falta un valor obligatorio (%1).").arg(mensajeMotor);
        case jet::SoloLectura:
            return QStringLiteral("La base de datos es de sólo lectura.");
        case jet::DiscoLleno:
            return QStringLiteral("No queda espacio en el disco o memoria suficiente.");
        case jet::FormatoNoReconocido:
            return QStringLiteral(
                "El archivo no es una base de datos del programa o su clave no es la correcta.");
        default:
            return QStringLiteral("Error de la base de datos: %1").arg(mensajeMotor);
    }
}

}  // namespace pi::db
