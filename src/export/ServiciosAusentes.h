#pragma once

#include <QString>

#include <vector>

namespace pi {

namespace db {
class Connection;
}

// A stored row of a request that names a technical service the request no longer holds (an
// earlier version could leave them): the export would write its number with no SER line for
// it, or leave it out unseen.
struct FilaServicioAusente {
    QString tabla;
    qint64 id = 0;        // its Id in the table
    qint64 servicio = 0;  // the number it names
    QString descripcion;  // the row as the user finds it (lugarFila)
};

// Such rows of request `codigo` of kind `tipoActividad`: the handling activities with their
// suppliers, handlers and brands (kind "M"), the agricultural parcels (kind "O") and, for both,
// the courses; a request of no kind (a recognition request) has none. One statement along the
// indexes finds whether there are any; only then each table that has some is read, in the
// order the rows were stored.
std::vector<FilaServicioAusente> filasConServicioAusente(db::Connection& bd, qint64 codigo,
                                                         const QString& tipoActividad);

// The question that lists them (the first ten, then "y N más.") and asks whether to delete
// them so that the request can be exported or printed (`verbo`: "exportar", "imprimir").
QString preguntaServicioAusente(const std::vector<FilaServicioAusente>& filas,
                                const QString& verbo);

// The same list, for a print asked with unsaved changes: deleting rows would read the grids
// again over the user's edits, so the print is not made and the user is asked to save first.
QString avisoServicioAusenteSinGuardar(const std::vector<FilaServicioAusente>& filas);

// Deletes exactly those rows, in one transaction: either all or, on a failure, which raises,
// none.
void quitarFilasConServicioAusente(db::Connection& bd,
                                   const std::vector<FilaServicioAusente>& filas);

}  // namespace pi
