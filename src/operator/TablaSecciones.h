#pragma once

#include <QString>

#include <vector>

namespace pi {

// Which selected activity makes a section's row stored: none needed, a production one, a
// handling one (its regulation) or a handling one (its activity type).
enum class ActividadGuardada { Ninguna, RegO, RegM, TipoM };

// What the section tools need of a section: its detail editor, and how its current row is
// deleted (table, request and key columns, question, the activity columns of the deleting
// condition and the label that says an activity is selected). Sections without a deletion of
// their own (activities, documents) have no table.
struct ProtocoloSeccion {
    int numero;
    const char* tipo;     // "" any kind
    const char* detalle;  // the detail editor's form; null: none by name
    const char* tabla;
    const char* campoSolicitud;
    const char* campoClave;
    const char* pregunta;
    std::vector<const char*> actividad;
    ActividadGuardada etiqueta;
};

// The row of a section for the request's kind; null when it has none.
const ProtocoloSeccion* protocoloDe(int numero, const QString& tipoActividad);

}  // namespace pi
