#pragma once

#include <QString>

namespace pi {

struct DatosRejilla;
class IndicadorProgreso;

// What the agricultural parcels import is given: the operator editor's parcels data of the
// selected activity, the request's producers and technical services as its grids hold them,
// and what the form adds.
struct ImportacionExplotaciones {
    DatosRejilla* explotaciones = nullptr;  // in and out: rows are appended
    QString ruta;                            // the filled template, ".txt"
    const DatosRejilla* productores = nullptr;
    const DatosRejilla* servicios = nullptr;
    // How many services rows are looked at: the services grid's row count.
    int filasServicios = 0;
    // The selected activity: its product, and its regulation, which a row of that product
    // takes (a row of another product takes its own activity's).
    QString codProducto;
    QString codReglamento;
    qint64 codigoSolicitud = 0;
    // The applicant is a grouping of producers: each row names its producer.
    bool api = false;
    IndicadorProgreso* progreso = nullptr;  // the form's parcels bar
    // Raised by one per appended row; read by the caller only after a true result.
    qint32 importadas = 0;
};

// Reads a filled agricultural parcels template into the parcels data (the 37 columns of the
// parcels grid, `Modificada` 1, surfaces as numbers). All rows or none: on any error the list
// is written next to the file and opened, the data is as it was and the answer is false. The
// reference tables, the request's activities and UHCs and its other products' parcels are
// read once per import; an enclosure met twice (file, grid or another product) is refused, and
// so is a surface the export file's EXP line could not hold as it is (superficieNoCabe).
bool bImportarExplotacionesAgrarias(ImportacionExplotaciones& c);

// The enclosures of the request's stored parcels of other products than `codProducto`: the
// six columns C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, one row per
// parcel, into `resultado` (keys set, lNumFilas and lNumColumnas too). Raises on a failed read.
void borrarFilasVacias(qint64 codigoSolicitud, DatosRejilla& resultado,
                       const QString& codProducto);

}  // namespace pi
