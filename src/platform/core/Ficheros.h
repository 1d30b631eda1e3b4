#pragma once

#include <QString>

namespace pi {

// Moves origen to destino; an existing destino is replaced in one step (rename), so it is
// never missing nor half written. On failure both stay as they were and `motivo` says why.
bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo);

}  // namespace pi
