/*
 * Turns SQLite result codes into the program's error numbers and Spanish descriptions.
 * numeroDesdeSqlite picks the number, descripcionEs gives the text for it, and Error keeps the
 * engine's own code beside both. esErrorBloqueo tells which of those numbers are lock conflicts.
 * Full extended codes are tried before their primary code, so each listed constraint kind keeps
 * its own number.
 */
#include "platform/db/Error.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <array>

namespace pi::db {

// A linear search over the ten lock numbers. Any number missing from the table is not a lock,
// whatever its cause.
bool esErrorBloqueo(long numero) {
    using namespace errores;
    static constexpr std::array<long, 10> bloqueos{
        BloqueoAlGuardar, BloqueoRegistro,     BloqueoCampo,       BloqueoEnOtroEquipo,
        BloqueoAlLeer,    BloqueoEnEsteEquipo, BloqueoOtroUsuario, TablaBloqueada,
        Bloqueada,        BloqueoOtroProceso};
    return std::find(bloqueos.begin(), bloqueos.end(), numero) != bloqueos.end();
}

Error::Error(long numero, QString descripcion, QString fuente, int codigoSqlite)
    : Fallo(numero, std::move(descripcion), std::move(fuente)), codigoSqlite_(codigoSqlite) {}

bool Error::sinEspacio() const {
    // The low byte of an extended result code is its primary code, so SQLITE_FULL and every
    // extended variant of it count. The default code of 0 never does.
    return (codigoSqlite_ & 0xff) == SQLITE_FULL;
}

long numeroDesdeSqlite(int codigo) {
    // Constraint kinds are matched on the full extended code first. For example,
    // SQLITE_CONSTRAINT_UNIQUE gives ClaveDuplicada, while a constraint kind not listed falls
    // through to the second switch and becomes ReglaValidacion.
    switch (codigo) {
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_UNIQUE:
            return errores::ClaveDuplicada;
        case SQLITE_CONSTRAINT_NOTNULL:
            return errores::CampoNulo;
        case SQLITE_CONSTRAINT_CHECK:
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return errores::ReglaValidacion;
        default:
            break;
    }
    // Masked to the primary code, so every extended variant of busy, locked, read-only and the
    // rest lands on one number. Out-of-memory shares DiscoLleno with a full disk.
    switch (codigo & 0xff) {
        case SQLITE_BUSY:
            return errores::Bloqueada;
        case SQLITE_LOCKED:
            return errores::TablaBloqueada;
        case SQLITE_NOTADB:
            return errores::FormatoNoReconocido;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return errores::SinPermiso;
        case SQLITE_READONLY:
            return errores::SoloLectura;
        case SQLITE_FULL:
        case SQLITE_NOMEM:
            return errores::DiscoLleno;
        case SQLITE_CONSTRAINT:
            return errores::ReglaValidacion;
        default:
            return errores::Generico;
    }
}

QString descripcionEs(long numero, const QString& mensajeMotor) {
    // Only CampoNulo and the default put the engine's text in, through %1. The other numbers give
    // a fixed sentence and drop it.
    switch (numero) {
        case errores::ClaveDuplicada:
            return QStringLiteral("Ese registro ya existe (clave duplicada).");
        case errores::Bloqueada:
        case errores::TablaBloqueada:
            return QStringLiteral("La base de datos está bloqueada por otro usuario o proceso.");
        case errores::CampoNulo:
            return QStringLiteral("Falta un valor obligatorio (%1).").arg(mensajeMotor);
        case errores::SoloLectura:
            return QStringLiteral("La base de datos es de sólo lectura.");
        case errores::DiscoLleno:
            return QStringLiteral("No queda espacio en el disco o memoria suficiente.");
        case errores::FormatoNoReconocido:
            return QStringLiteral(
                "El archivo no es una base de datos del programa o su clave no es la correcta.");
        default:
            return QStringLiteral("Error de la base de datos: %1").arg(mensajeMotor);
    }
}

}  // namespace pi::db
