#pragma once

#include <QString>

#include <vector>

namespace pi {

namespace db {
class Connection;
}

// Stored rows of a request that the export cannot carry as the windows show them, which the
// editor lists before the export or the print and deletes only on a yes (an earlier version,
// or a grid of an earlier version, could leave them):
// - ServicioAusente: it names a technical service the request no longer holds; the export
//   would write its number with no SER line for it, or leave it out unseen.
// - SinActividad: it hangs from an activity (regulation and product; for a handling request
//   also activity type, guarantee and service) the request has no row for; no grid lists it
//   and the export, which writes it under its activity, leaves it out.
// - SinVentana: it is in a section the request's editor does not show for its type, kind and
//   API mark (a disabled tab, a hidden frame, another editor's section); the export would
//   write it unseen.
enum class MotivoQuitar { ServicioAusente, SinActividad, SinVentana };

// The editor a request is shown in, which decides the sections its windows list: the operator
// editor (request type 1) by activity kind ("O", "M") and API mark, the recognition editor by
// request type (2 a grouping, 3 a union; no kind).
struct VentanasSolicitud {
    int tipoSolicitud = 1;
    QString tipoActividad;
    bool api = false;
};

struct FilaAQuitar {
    QString tabla;
    qint64 id = 0;  // its Id in the table
    MotivoQuitar motivo = MotivoQuitar::ServicioAusente;
    qint64 servicio = 0;  // the number it names (ServicioAusente)
    QString descripcion;  // the row by what it holds, as the user knows it (lugarFila)
};

// The rows of request `codigo` of kind `tipoActividad` naming a missing service: the handling
// activities with their suppliers, handlers and brands (kind "M"), the agricultural parcels
// (kind "O") and, for both, the courses; a request of no kind (a recognition request) has
// none. In the order the rows were stored, table by table.
std::vector<FilaAQuitar> filasConServicioAusente(db::Connection& bd, qint64 codigo,
                                                 const QString& tipoActividad);

// The rows of the request's kind that hang from no activity of the request: parcels, handlers
// and guarantees (kind "O"); suppliers, handlers and brands (kind "M").
std::vector<FilaAQuitar> filasSinActividad(db::Connection& bd, qint64 codigo,
                                           const QString& tipoActividad);

// The rows of the sections its editor does not show: the grouping parcels and member
// groupings of an operator request, its producers without the API mark and the crop units of
// a handling one; the technical services and courses of a recognition request, the member
// groupings of a grouping's and the producers, crop units and parcels of a union's.
std::vector<FilaAQuitar> filasSinVentana(db::Connection& bd, qint64 codigo,
                                         const VentanasSolicitud& ventanas);

// All three, each row once (under the first reason that finds it), the service rows first.
// One statement along the indexes finds whether there are any; only then each table that has
// some is read.
std::vector<FilaAQuitar> filasAQuitarAntesDeExportar(db::Connection& bd, qint64 codigo,
                                                     const VentanasSolicitud& ventanas);

// The question that lists them by reason (the first ten of each, then "y N más.") and asks
// whether to delete them so that the request can be exported or printed (`verbo`:
// "exportar", "imprimir").
QString preguntaFilasAQuitar(const std::vector<FilaAQuitar>& filas, const QString& verbo);

// The same list, for a print asked with unsaved changes: deleting rows would read the grids
// again over the user's edits, so the print is not made and the user is asked to save first.
QString avisoFilasAQuitarSinGuardar(const std::vector<FilaAQuitar>& filas);

// Deletes exactly those rows, in one transaction: either all or, on a failure, which raises,
// none.
void quitarFilas(db::Connection& bd, const std::vector<FilaAQuitar>& filas);

}  // namespace pi
