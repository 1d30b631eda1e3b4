#pragma once

#include <QString>

namespace pi {

struct DatosRejilla;
class IndicadorProgreso;

// Reads a filled producers template into a producers grid's data (the 17 columns of
// lookProductores: no key, Existe 0, Modificado 0, L_ROTACION True for "S"). All rows or none:
// on any error the list is written next to the file and opened, `productores` is as it was
// and the answer is false. Data of fewer columns with no row (an empty grid's) takes the
// reader's 17 columns. The province and municipality tables are read once, by value.
bool bImportarProductores(DatosRejilla& productores, const QString& ruta,
                          IndicadorProgreso* progreso);

}  // namespace pi
