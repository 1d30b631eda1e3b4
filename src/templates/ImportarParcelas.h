#pragma once

#include <QString>

namespace pi {

struct DatosRejilla;
class IndicadorProgreso;

// Reads a filled template of a grouping's parcels into the parcels grid's data (the 20
// columns of "Parcelas por solicitud": no keys, Modificada 1, the producer matched by CIF/NIF
// in `productores` with its key and name). Without producers the user is told so and nothing
// is read. A surface the export file's PAR line could not hold as it is is an error of its
// row (superficieNoCabe).
// All rows or none: on any error the list is written next to the file and opened,
// `parcelas` is as it was and the answer is false. The province, municipality and unit
// tables are read once, by value.
bool bImportarParcelas(DatosRejilla& parcelas, const QString& ruta, const DatosRejilla& productores,
                       IndicadorProgreso* progreso);

}  // namespace pi
