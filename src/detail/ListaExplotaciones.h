#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace pi {

class Rejilla;
class RejillaMatriz;
struct DatosRejilla;

// The read-only list of every agricultural parcel enclosure of an operator request, across all
// its activities: its grid columns, its load and what its cells show.

inline constexpr const char* kConsultaExplotacionesSolicitud = "[Explotaciones por solicitud]";

// One column of the list, in the order of the query's fields.
struct ColumnaExplotacion {
    const char* clave;
    const char* titulo;  // nullptr: a hidden key column
    int lugar;           // place on screen among the shown columns (1 leftmost); 0 hidden
    int anchoTwips;      // 0: the default width
};

// The 27 columns, in the matrix's order.
const std::vector<ColumnaExplotacion>& columnasExplotaciones();

// Gives the grid the list's columns (keys, captions, widths, hidden ones), none editable; the
// producer column is shown only for a request of a grouping of producers.
void PrepararColumnasExplotaciones(RejillaMatriz& rejilla, bool verProductor);

// Reads every parcel of the request into the grid's data (the request code bound as a 64-bit
// value) and gives the grid its rows. Read failures are reported as the shared grid load
// reports them; the data then keeps what it had.
void CargarExplotacionesSolicitud(Rejilla& rejilla, DatosRejilla& datos, qint64 codigoSolicitud);

// What a cell of the list shows: the surface with six decimals and thousands grouping, the
// parcel code cut 2-3-3-5-5-2 and joined by dashes; any other value as it is.
QVariant FormatoExplotacion(const QString& clave, const QVariant& valor);

// A parcel code grouped as the parcels grid of the operator editor shows it; empty stays empty.
QString CodigoParcelaAgrupado(const QString& codigo);

}  // namespace pi
