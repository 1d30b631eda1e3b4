/*
 * Reads list entries from prepared statements and finds entries in a list by text or by key. Each
 * lookup returns a Seleccion holding the index and a copy of the entry, or a default one (index
 * -1) when nothing matches.
 */
#include "detail/ListasSolicitud.h"

#include "platform/db/Database.h"

namespace pi {

std::vector<EntradaLista> LeerEntradas(db::Connection& bd, const QString& sql,
                                       const QVariantList& valores, bool blanco) {
    std::vector<EntradaLista> entradas;
    db::Statement st = bd.prepare(sql);
    st.bindAll(valores);
    while (st.step()) {
        // The blank entry is added only before the first row, so an empty result stays empty
        // instead of holding a lone blank.
        if (blanco && entradas.empty()) entradas.push_back({});
        // Column 1 gives the text and column 0 the key.
        entradas.push_back({st.text(1), st.int64(0)});
    }
    return entradas;
}

std::vector<EntradaLista> ServiciosSolicitud(db::Connection& bd, const QString& codSolicitud) {
    // A 'P' service shows only its qualification; others add the names. Nulls are turned into
    // empty strings so the joined text never becomes null.
    return LeerEntradas(
        bd,
        QStringLiteral("SELECT CI_SERTEC, CASE WHEN T_TIPO = 'P' THEN ifnull(T_TITULACION, '') "
                       "ELSE ifnull(T_TITULACION, '') || ' - ' || ifnull(T_NOMBRE_ST, '') || ' ' "
                       "|| ifnull(T_APELLIDO1_ST, '') || ' ' || ifnull(T_APELLIDO2_ST, '') END "
                       "FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = ?1 "
                       "ORDER BY T_TITULACION, T_NOMBRE_ST, T_APELLIDO1_ST, T_APELLIDO2_ST"),
        {vCodigo(codSolicitud)}, true);
}

Seleccion EntradaPorTexto(const std::vector<EntradaLista>& lista, const QString& texto) {
    // An empty text matches nothing, not even the blank entry.
    if (texto.isEmpty()) return {};
    for (int i = 0; i < int(lista.size()); ++i)
        if (lista[i].texto == texto) return {i, lista[i]};
    return {};
}

Seleccion EntradaPorClave(const std::vector<EntradaLista>& lista, qint64 clave, int desde) {
    // With `desde` at 1 the blank entry, key 0, is skipped, so a key of 0 finds a real entry.
    for (int i = desde; i < int(lista.size()); ++i)
        if (lista[i].clave == clave) return {i, lista[i]};
    return {};
}

Seleccion EntradaPorClaveOTexto(const std::vector<EntradaLista>& lista, const QString& clave,
                                const QString& texto, int desde) {
    // A numeric key decides alone: when no entry has it, the text is not tried.
    if (const auto n = iCodigo(clave)) return EntradaPorClave(lista, *n, desde);
    return EntradaPorTexto(lista, texto);
}

}  // namespace pi
