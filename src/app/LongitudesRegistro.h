#pragma once

#include <QMap>
#include <QString>

namespace pi {

// The control-code table by record type: for each three-letter record type of the export
// file, how much of its line the control code covers. Empty until the export's record
// layouts give the values.
inline QMap<QString, int> gLongitudesRegistro;

// Replaces gLongitudesRegistro by the table of an activity kind ("O" production, "M"
// handling); any other kind leaves it as it was. Never fails.
void CargarLongitudesRegistro(const QString& tipoActividad);

}  // namespace pi
