/*
 * Reads, writes and deletes rows of CONSULTAS_GUARDADAS. Every name passes through nombreConsulta
 * first, so lookup, save and delete all see the same form of a name. textoConsulta supplies the
 * text that prepararConsulta compiles.
 */
#include "platform/db/ConsultasGuardadas.h"

namespace pi::db {

// Trims before and after unbracketing, so " [Ver Productores] " becomes "Ver Productores". A "["
// without a closing "]" is kept as it is.
QString nombreConsulta(const QString& nombre) {
    QString n = nombre.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    return n.trimmed();
}

// scalar gives an invalid QVariant when no row comes back, so any found row is true.
bool existeConsulta(Connection& conn, const QString& nombre) {
    return conn
        .scalar(QStringLiteral("SELECT 1 FROM CONSULTAS_GUARDADAS WHERE NOMBRE = ?"),
                {nombreConsulta(nombre)})
        .isValid();
}

QString textoConsulta(Connection& conn, const QString& nombre) {
    const QVariant sql =
        conn.scalar(QStringLiteral("SELECT SQL FROM CONSULTAS_GUARDADAS WHERE NOMBRE = ?"),
                    {nombreConsulta(nombre)});
    // A stored NULL also arrives as an invalid QVariant, because value maps NULL that way, so it
    // raises the same not-found error.
    if (!sql.isValid())
        throw Error(errores::ElementoNoEncontrado,
                    QStringLiteral("No se encontró el elemento en esta colección: consulta '%1'.")
                        .arg(nombreConsulta(nombre)));
    return sql.toString();
}

Statement prepararConsulta(Connection& conn, const QString& nombre) {
    return conn.prepare(textoConsulta(conn, nombre));
}

void guardarConsulta(Connection& conn, const QString& nombre, const QString& sql) {
    conn.execute(
        QStringLiteral("INSERT OR REPLACE INTO CONSULTAS_GUARDADAS (NOMBRE, SQL) VALUES (?, ?)"),
        {nombreConsulta(nombre), sql});
}

void borrarConsulta(Connection& conn, const QString& nombre) {
    conn.execute(QStringLiteral("DELETE FROM CONSULTAS_GUARDADAS WHERE NOMBRE = ?"),
                 {nombreConsulta(nombre)});
}

}  // namespace pi::db
