/*
 * Reads regulation and product lists and single values for the activity editor, and applies two
 * rules: one crop per request, and a quantity above zero. lista and primero both prepare the query
 * and bind its values in order; lista keeps every row as key and text, primero only the first
 * row's first column, answering none when there is no row. Text values pass through vQuitarNulo
 * before conversion.
 */
#include "detail/ReglasActividad.h"

#include "common/Cantidad.h"
#include "platform/core/Fallo.h"
#include "platform/core/NumerosError.h"
#include "platform/db/Database.h"
#include "platform/db/Nulos.h"

namespace pi {

namespace {

std::vector<ElementoLista> lista(db::Connection& bd, const QString& sql,
                                 const QVariantList& valores) {
    db::Statement s = bd.prepare(sql);
    s.bindAll(valores);
    std::vector<ElementoLista> elementos;
    while (s.step())
        elementos.push_back({s.value(0).toLongLong(), vQuitarNulo(s.value(1)).toString()});
    return elementos;
}

std::optional<QString> primero(db::Connection& bd, const QString& sql,
                               const QVariantList& valores) {
    db::Statement s = bd.prepare(sql);
    s.bindAll(valores);
    if (!s.step()) return std::nullopt;
    return vQuitarNulo(s.value(0)).toString();
}

}  // namespace

std::vector<ElementoLista> ListaReglamentos(db::Connection& bd) {
    return lista(bd,
                 QStringLiteral("SELECT DISTINCT R.C_REGLAMENTO, R.D_REGLAMENTO FROM PRODUCTOS P "
                                "INNER JOIN REGLAMENTOS R ON P.C_REGLAMENTO = R.C_REGLAMENTO "
                                "WHERE P.T_REGLAMENTO IN ('O', 'A') ORDER BY R.D_REGLAMENTO"),
                 {});
}

std::vector<ElementoLista> ListaProductosReglamento(db::Connection& bd, qint64 reglamento) {
    return lista(bd,
                 QStringLiteral("SELECT Id, D_PRODUCTO FROM PRODUCTOS WHERE C_REGLAMENTO = ? "
                                "AND T_REGLAMENTO IN ('A', 'O') AND L_PERTENECE_HORTICOLA = 0 "
                                "ORDER BY D_PRODUCTO"),
                 {reglamento});
}

std::optional<QString> CodigoProducto(db::Connection& bd, qint64 id) {
    return primero(bd, QStringLiteral("SELECT C_PRODUCTO FROM PRODUCTOS WHERE Id = ?"), {id});
}

std::optional<QString> UnidadProducto(db::Connection& bd, qint64 id) {
    return primero(bd, QStringLiteral("SELECT D_UNIDAD_PROD FROM PRODUCTOS WHERE Id = ?"), {id});
}

std::optional<QString> NombreReglamento(db::Connection& bd, qint64 reglamento) {
    return primero(bd,
                   QStringLiteral("SELECT D_REGLAMENTO FROM REGLAMENTOS WHERE C_REGLAMENTO = ?"),
                   {reglamento});
}

QString ReglaUnCultivo(db::Connection& bd, const QString& codSolicitud,
                       const QString& reglamentoElegido) {
    bool numero = false;
    // The code as shown is read as a whole number after trimming; an empty or non-numeric code
    // ends the check with no refusal.
    const qint64 codigo = codSolicitud.trimmed().toLongLong(&numero);
    if (!numero) return {};  // a request not yet stored has no activity stored
    // Ordered by the activity's Id, so the regulation of the first stored activity is the one
    // compared.
    const std::optional<QString> almacenado =
        primero(bd,
                QStringLiteral("SELECT T3.D_REGLAMENTO FROM SOL_ACTIVIDADES T1, REGLAMENTOS T3 "
                               "WHERE T1.C_REGLAMENTO = T3.C_REGLAMENTO AND T1.CI_SOLICITUD = ? "
                               "ORDER BY T1.Id"),
                {codigo});
    // Names are compared as exact text; no stored activity or the same name gives the empty
    // string, which lets the choice pass.
    if (!almacenado || *almacenado == reglamentoElegido) return {};
    return QStringLiteral("Solo es posible dar de alta Actividades para el cultivo ") + *almacenado;
}

bool CantidadMayorQueCero(const QString& texto) {
    try {
        // No quantity read (none) is not above zero, and neither is a read zero such as "0,00".
        const std::optional<Cantidad> valor = leerCantidad(texto.trimmed());
        return valor && *valor > Cantidad();
    } catch (const Fallo& f) {
        // Digits beyond what a sum holds are still a positive amount (a sign is never typed).
        return f.numero() == errores::Desbordamiento && !texto.trimmed().startsWith(u'-');
    }
}

}  // namespace pi
