/*
 * Deletes stored requests, the rows left behind by requests never saved, or one table's rows by
 * key, using the global connection and data-access object. tablasSolicitud gives the ordered list
 * of tables to clear, and columnaSolicitud names the column that holds the request code in each
 * table. Each table and column pair becomes a DELETE with the code bound as its only parameter. A
 * code given as text must parse as a whole number before the database is checked as open. Every
 * failure is reported through MostrarError and gives false instead of escaping as an exception.
 */
#include "app/BorrarSolicitud.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "platform/db/Database.h"

namespace pi {

namespace {

const QString kSolicitudes = QStringLiteral("SOLICITUDES");
const QString kCiSolicitud = QStringLiteral("CI_SOLICITUD");
const QString kProcBorrarSolicitud = QStringLiteral("BorrarSolicitud");
const QString kProcBorrarTabla = QStringLiteral("BorrarTabla");

// The child tables of each request type, in the order they are cleared.
const char* const kTablasOperador[] = {
    "SOL_EXPLOTACIONES_AGRARIAS",
    "SOL_OPER_MANIPULADORES",
    "SOL_OPER_MANIPULADORES_M",
    "SOL_OPER_PROVEEDORES",
    "SOL_MARCAS_COMERCIALES",
    "SOL_MARCAS_COMERCIALES_M",
    "SOL_GARANTIA_ACTIVIDADES",
    "SOL_DOCUMENTOS",
    "SOL_NOTIFICACIONES_API",
    "SOL_ACTIVIDADES",
    "SOL_ACTIVIDADES_M",
    "SOL_SERVICIOS_TECNICOS",
    "SOL_TITULOS_SSTT",
    "SOL_UNIDADES_AGROLOGICAS",
    "SOL_UHCS",
    "SOL_PRODUCTORES_API",
    "SOL_PARAMETROS_DOC_MODIFICACION",
};
const char* const kTablasAgrupacion[] = {
    "SOL_DOCUMENTOS",           "SOL_NOTIFICACIONES_API", "SOL_PARCELAS_API",
    "SOL_PRODUCTORES_API",      "SOL_ACTIVIDADES",        "SOL_UHCS",
    "SOL_UNIDADES_AGROLOGICAS",
};
const char* const kTablasUnion[] = {"SOL_DOCUMENTOS", "SOL_NOTIFICACIONES_API", "SOL_APIS_UNION"};

// Every child table a request can have rows in, whatever its type.
const char* const kTablasHijas[] = {
    "SOL_NOTIFICACIONES_API",   "SOL_PARAMETROS_DOC_MODIFICACION",
    "SOL_DOCUMENTOS",           "SOL_SERVICIOS_TECNICOS",
    "SOL_TITULOS_SSTT",         "SOL_UHCS",
    "SOL_UNIDADES_AGROLOGICAS", "SOL_PRODUCTORES_API",
    "SOL_ACTIVIDADES",          "SOL_EXPLOTACIONES_AGRARIAS",
    "SOL_OPER_MANIPULADORES",   "SOL_GARANTIA_ACTIVIDADES",
    "SOL_ACTIVIDADES_M",        "SOL_OPER_MANIPULADORES_M",
    "SOL_OPER_PROVEEDORES",     "SOL_MARCAS_COMERCIALES_M",
    "SOL_MARCAS_COMERCIALES",   "SOL_PARCELAS_API",
    "SOL_APIS_UNION",
};

// Appends only names not yet in the list, so a table named in both a type's list and kTablasHijas
// keeps its first position. Example: type 3 gives SOL_DOCUMENTOS, SOL_NOTIFICACIONES_API and
// SOL_APIS_UNION, then the other 16 of kTablasHijas in their order, then SOLICITUDES: 20 tables.
template <std::size_t N>
void anadir(QStringList& tablas, const char* const (&nombres)[N]) {
    for (const char* n : nombres) {
        const QString tabla = QString::fromLatin1(n);
        if (!tablas.contains(tabla)) tablas << tabla;
    }
}

// Blanks around the text are ignored; empty text, or text that is not a whole number in the qint64
// range, throws TiposNoCoinciden before any statement runs. Example: " 42 " gives 42, while "4a"
// throws.
qint64 codigoNumerico(const QString& texto) {
    bool ok = false;
    const qint64 codigo = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw db::Error(
            errores::TiposNoCoinciden,
            QStringLiteral("El código de solicitud \"%1\" no es un número entero.").arg(texto));
    return codigo;
}

// Table and column are pasted into the statement text and only the code is bound, so both must be
// names the program supplies itself.
QString sentenciaBorrado(const QString& tabla, const QString& columna) {
    return QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ") + columna +
           QStringLiteral(" = ?");
}

// Either global being null throws Generico, so no statement is built against a missing connection.
void comprobarBaseAbierta() {
    if (!gAccesoDatos || !gBaseDatos)
        throw db::Error(errores::Generico, QStringLiteral("No hay ninguna base de datos abierta."));
}

// With no addition, MostrarError gets an empty text and shows the failure's own description; with
// one, it gets that description followed by the addition.
void informar(const QString& formulario, const QString& procedimiento, const std::exception& e,
              const QString& anadido = {}) {
    MostrarError(e, formulario, procedimiento,
                 anadido.isEmpty() ? QString() : datosFallo(e).descripcion + anadido);
}

}  // namespace

// Types other than 1, 2 and 3 (BorrarFilasSinSolicitud passes 0) add no type list, which leaves
// kTablasHijas in its own order.
QStringList tablasSolicitud(int tipoSolicitud) {
    QStringList tablas;
    switch (tipoSolicitud) {
        case 1:
            anadir(tablas, kTablasOperador);
            break;
        case 2:
            anadir(tablas, kTablasAgrupacion);
            break;
        case 3:
            anadir(tablas, kTablasUnion);
            break;
        default:
            break;
    }
    // Whatever the type, no row may outlive the request: a new request can be given the code
    // of one deleted, and would take over any row left behind.
    anadir(tablas, kTablasHijas);
    // Appended unconditionally and last, so the header goes only after all its child rows.
    tablas << kSolicitudes;
    return tablas;
}

QString columnaSolicitud(const QString& tabla) {
    // Compared without regard to case: the manipulator tables hold the code in CI_SOLICITUD_PARA,
    // SOL_OPER_PROVEEDORES in CI_SOLICITUD_DE, and every other table in CI_SOLICITUD.
    if (tabla.compare(QLatin1String("SOL_OPER_MANIPULADORES"), Qt::CaseInsensitive) == 0 ||
        tabla.compare(QLatin1String("SOL_OPER_MANIPULADORES_M"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CI_SOLICITUD_PARA");
    if (tabla.compare(QLatin1String("SOL_OPER_PROVEEDORES"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("CI_SOLICITUD_DE");
    return kCiSolicitud;
}

bool BorrarTabla(const QString& tabla, const QString& columnaClave, const QString& valorClave,
                 const QString& formulario) {
    try {
        // A single DELETE with no transaction opened here; a bad value or a closed database is
        // reported under BorrarTabla.
        const qint64 codigo = codigoNumerico(valorClave);
        comprobarBaseAbierta();
        gAccesoDatos->Ejecutar(sentenciaBorrado(tabla, columnaClave), false, {codigo});
        return true;
    } catch (const std::exception& e) {
        informar(formulario, kProcBorrarTabla, e);
        return false;
    }
}

bool BorrarSolicitud(int tipoSolicitud, const QString& codigoSolicitud, const QString& formulario) {
    QString procedimiento = kProcBorrarSolicitud;
    try {
        const qint64 codigo = codigoNumerico(codigoSolicitud);
        comprobarBaseAbierta();
        // One transaction under the data-access object's lock retry: a conflict, at its start
        // or at any table, undoes what was deleted and the whole deletion waits and runs again.
        gAccesoDatos->EnTransaccion([&] {
            for (const QString& tabla : tablasSolicitud(tipoSolicitud)) {
                // Names BorrarTabla only while a table's DELETE runs. A failure in parsing, in the
                // open check, or at the transaction's start or commit is therefore reported under
                // BorrarSolicitud.
                procedimiento = kProcBorrarTabla;
                // Each table is matched on its own column, so SOL_OPER_PROVEEDORES is matched on
                // CI_SOLICITUD_DE. A table with no matching row deletes nothing and raises no
                // failure.
                gBaseDatos->execute(sentenciaBorrado(tabla, columnaSolicitud(tabla)), {codigo});
                procedimiento = kProcBorrarSolicitud;
            }
        });
        return true;
    } catch (const std::exception& e) {
        // The transaction is undone by now: nothing of the request was deleted.
        informar(formulario, procedimiento, e,
                 QStringLiteral(" No se ha borrado ningún dato de la solicitud."));
        return false;
    }
}

bool BorrarFilasSinSolicitud(qint64 codigo, const QString& formulario,
                             const QString& procedimiento) {
    // The backup code returns true at once and never reaches the database.
    if (codigo == CodigoSolicitudRespaldo) return true;
    try {
        comprobarBaseAbierta();
        // Mostly there is nothing: a read finds it without taking the write lock.
        QStringList existe;
        // Builds one SELECT that ORs an EXISTS for each child table. Every EXISTS uses ?1, so the
        // single bound code serves all 19 tables.
        for (const QString& tabla : tablasSolicitud(0))
            if (tabla != kSolicitudes)
                existe << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?1)")
                              .arg(tabla, columnaSolicitud(tabla));
        // When no child table holds the code, the call ends with true and opens no transaction.
        if (!gAccesoDatos
                 ->LeerLista(QStringLiteral("SELECT ") + existe.join(QStringLiteral(" OR ")),
                             {codigo})
                 .valor(0, 0)
                 .toBool())
            return true;
        // The check and the deletion in one transaction: a header saved meanwhile keeps its rows.
        gAccesoDatos->EnTransaccion([&] {
            // A header with this code means a saved request owns the rows; returning here leaves
            // the transaction with nothing deleted.
            if (gBaseDatos
                    ->scalar(QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES WHERE CI_SOLICITUD = ?"),
                             {codigo})
                    .toLongLong() > 0)
                return;
            // SOLICITUDES is skipped, since it was just found to hold no row with this code.
            for (const QString& tabla : tablasSolicitud(0)) {
                if (tabla != kSolicitudes)
                    gBaseDatos->execute(sentenciaBorrado(tabla, columnaSolicitud(tabla)),
                                        {codigo});
            }
        });
        return true;
    } catch (const std::exception& e) {
        informar(formulario, procedimiento, e);
        return false;
    }
}

}  // namespace pi
