#pragma once

#include <QString>
#include <QStringList>

namespace pi {

// Moves origen to destino; an existing destino is replaced in one step (rename), so it is
// never missing nor half written. On failure both stay as they were and `motivo` says why.
bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo);

// The files beside `destino` named as a QTemporaryFile(destino + ".XXXXXX") names its work
// file: what a run killed before its rename leaves behind. Full paths.
QStringList temporalesDe(const QString& destino);

}  // namespace pi
