#pragma once

#include <QMap>
#include <QString>

namespace pi {

// The control-code table by record type: for each three-letter record type of the export
// file, how much of its line the control code covers (docs/fichero-exportacion.md). Empty
// until start-up or an export loads it.
inline QMap<QString, int> gLongitudesRegistro;

// Replaces gLongitudesRegistro by the table of an activity kind ("O" production, "M"
// handling); any other kind leaves it as it was. Never fails.
void CargarLongitudesRegistro(const QString& tipoActividad);

}  // namespace pi
