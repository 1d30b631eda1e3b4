#pragma once

#include "detail/Explotacion.h"

namespace pi {

// The rules of a grouping's parcel (one SIGPAC enclosure farmed by one of its producers), on
// the values its editor's fields hold. The location rules are the parcel editor's own
// (ServiciosExplotacion.h); of ValoresExplotacion this editor uses the request code, the mode,
// the location, the surface, the unit, the UHC and the producer. Values are bound; a failed
// read raises.

// The editor's lists, each entry keyed by the key itself.
struct ListasParcelaAgrupacion {
    // Every producer stored for the request, by name and surnames:
    // "CIF/NIF - name surname surname". Producers not saved yet are not there.
    std::vector<EntradaLista> productores;
    std::vector<EntradaLista> unidades;  // by name, keyed by the unit's row Id
    std::vector<EntradaLista> uhcs;      // the request's stored UHCs by name
};
ListasParcelaAgrupacion CargarListasParcela(db::Connection& bd, const QString& codSolicitud);

// Modes 2 and 3: the fields from the caller's current row, with the entries that match it
// selected (the producer by its key, or by its text when the row has none).
void CargaDatosParcela(Rejilla& rejilla, const ListasParcelaAgrupacion& listas,
                       ValoresExplotacion& v);

// The checks of "&Aceptar", in their order; the first refusal, or nothing. The province
// check fills in the province's name and clears a municipality that the province lacks. Last,
// outside a view, a surface that the export file cannot hold (superficieNoCabe) is refused.
std::optional<Rechazo> ComprobarParcelaAgrupacion(db::Connection& bd, ValoresExplotacion& v);

// Writes the row into the caller's grid: the location first (the grid may refuse it), then,
// only when the grid kept it, the surface (unless it is the row's own, as loaded), unit, UHC
// and producer. Mode 1 writes on the
// new-row line (marked new), mode 2 over the current row (an unchanged row marked changed),
// mode 3 without touching its state. A refused location gets back the values of the columns
// it changed, a new row is given up and the row that was current is current again. Sets
// gValidacionCorrecta before the first cell; true when the grid kept the row.
bool GuardarParcelaAgrupacion(Rejilla& rejilla, db::Connection& bd, const ValoresExplotacion& v);

}  // namespace pi
