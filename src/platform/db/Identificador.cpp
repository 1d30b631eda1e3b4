/*
 * Checks that a table or column name uses only ASCII letters, digits and underscores and does not
 * begin with a digit. A name that passes is wrapped in brackets for a statement's text; any other
 * name raises Error.
 */
#include "platform/db/Identificador.h"

#include "platform/db/Error.h"

namespace pi::db {

bool esIdentificador(const QString& nombre) {
    // An empty name fails here, before the loop.
    if (nombre.isEmpty() || nombre.front().isDigit()) return false;
    for (const QChar c : nombre) {
        const bool ascii = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                           (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                           c == QLatin1Char('_');
        if (!ascii) return false;
    }
    return true;
}

QString identificadorSql(const QString& nombre) {
    if (!esIdentificador(nombre))
        throw Error(errores::SintaxisSql,
                    QStringLiteral("El nombre «%1» no es un nombre de tabla o columna válido.")
                        .arg(nombre));
    // For example, "Cliente_2" becomes "[Cliente_2]". A name holding "]" never gets here, since
    // the check refuses it.
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

}  // namespace pi::db
