#pragma once

#include "operator/TablaSecciones.h"

#include <QString>
#include <QVariantList>

namespace pi {

class EstadoEditor;
class Rejilla;
class VistaEditor;
struct DatosRejilla;

// How a section is loaded is its row of the section table.
using CargaSeccion = FilaSeccion;

// The row for a grid and activity kind; null when the grid has none.
const CargaSeccion* cargaDeRejilla(const QString& rejilla, const QString& tipoActividad);
// The column keys of a section grid, in the order of the query that fills it.
QStringList clavesRejilla(const QString& rejilla);
// The parameter values of a row, in the query's order.
QVariantList parametrosCarga(const EstadoEditor& estado, const VistaEditor& vista,
                             CargaSeccion::Parametros parametros);
// The request code shown, as a number (0 for an empty or unreadable text).
qint64 codigoSolicitud(const VistaEditor& vista);

// The one loader of the editor's sections and of the list of stored requests: chooses the
// saved query by the grid, fills the data, puts a section with rows on its first row (the
// request list keeps its row), refreshes the section's toolbar and clears the change flag (the
// request list's flag is left). A load writes nothing to the database. A failing fill is
// reported and leaves flag and toolbar as they were.
void CargajgrRejilla(EstadoEditor& estado, VistaEditor& vista, Rejilla& rejilla,
                     DatosRejilla& datos, int numero, bool& bCambio);
// The technical-director line under the services grid, from the stored services. Failures
// reach the caller.
void MostrarDirector(VistaEditor& vista);
// Rereads the sections that hang on the whole request.
void RecargarSecciones(EstadoEditor& estado, VistaEditor& vista);
// Loads the list of stored requests of the activity kind and shows one of them, or starts a
// new request when there is none.
void CargarListaSolicitudes(EstadoEditor& estado, VistaEditor& vista);
// The four navigation tools, from the list's row count and current row.
void HabilitarBotonesNavegacion(EstadoEditor& estado);
// The main toolbar of a request just loaded: its tools from the request list, then saved or
// editing as the change flag stands.
void BarraSolicitudCargada(EstadoEditor& estado);
// Shows the stored request of the list's current row (or the code shown), or clears the
// editor for a new request when it has no row. A failure part way leaves the request not
// loaded (no save writes it).
void CargaDatos(EstadoEditor& estado, VistaEditor& vista);
// The minimum producers at the date of the request shown.
void ActualizarMinProductores(EstadoEditor& estado, const VistaEditor& vista);

}  // namespace pi
