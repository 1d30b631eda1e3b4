#pragma once

#include "detail/Explotacion.h"

#include <QVariantList>

namespace pi {

// Reading the detail editors' lists from the database, each entry with its key (64-bit, the
// key itself). Values are bound; a failed read raises.

// The entries of a statement whose first column is the key and the second the text; with
// `blanco`, a blank entry (key 0) first when there is at least one row.
std::vector<EntradaLista> LeerEntradas(db::Connection& bd, const QString& sql,
                                       const QVariantList& valores, bool blanco);

// The request's technical services as the editors list them (by qualification and name; an
// operator's own qualification alone), keyed by CI_SERTEC, after a blank entry; none at all
// when the request has none.
std::vector<EntradaLista> ServiciosSolicitud(db::Connection& bd, const QString& codSolicitud);

// The first entry with that text (an empty text selects nothing), or with that key from
// position `desde` on.
Seleccion EntradaPorTexto(const std::vector<EntradaLista>& lista, const QString& texto);
Seleccion EntradaPorClave(const std::vector<EntradaLista>& lista, qint64 clave, int desde = 0);
// A row's service or producer: by its key, which the row carries (`clave`, a number); by the
// text the grid shows when it has none. The grid may show a service otherwise than the list
// does (an operator's own qualification with the names after it, a service renamed since),
// so the text alone would miss it.
Seleccion EntradaPorClaveOTexto(const std::vector<EntradaLista>& lista, const QString& clave,
                                const QString& texto, int desde);

}  // namespace pi
