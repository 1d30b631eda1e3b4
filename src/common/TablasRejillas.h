#pragma once

#include <QString>

#include <vector>

namespace pi {

// The stored table each grid of the request editors lists, by activity kind. It is written
// here once and read by the editors' sections and savers, by the reload after a deletion the
// user kept, by the searches for rows the export file cannot carry and by the export's writers.
struct TablaRejilla {
    int numero;                 // the grid (numero_rejilla)
    const char* tipoActividad;  // "O" or "M"; "" for both kinds and for recognition requests
    const char* tabla;
    const char* columnaSolicitud;  // the column that holds the request code
    const char* registro;          // the record of the export file its rows go out as
    bool deActividad;              // its rows hang from an activity of the kind, by its key
    bool conServicio;              // its rows name a technical service (CI_SERTEC)
    bool indiceServicio;           // an index of the table leads with the request and service
};

// Every grid with its table; a grid's activities before the grids of what hangs from them.
const std::vector<TablaRejilla>& tablasRejillas();
// Whether a row is one of the activity kind `tipoActividad` ("" a recognition request).
bool deTipoActividad(const TablaRejilla& t, const QString& tipoActividad);
// The table grid `numero` lists for the kind; raises when it lists none.
const TablaRejilla& tablaDeRejilla(int numero, const QString& tipoActividad);
// The grids that list table `tabla` for the kind.
std::vector<int> rejillasDeTabla(const QString& tabla, const QString& tipoActividad);

}  // namespace pi
