#pragma once

#include "common/SentenciaSql.h"

#include <QString>
#include <QVariantList>

namespace pi {

class Rejilla;
struct DatosRejilla;

// Loads a grid: fills its matrix from the saved query named `consulta` (with or without
// square brackets; `parametros` bound by position, fewer than it has fail) when `esConsulta`,
// or else from the statement `consulta` with `parametros` bound to its placeholders, read
// through the data-access object. A row edit pending in the grid is stored first. Then the grid
// takes the row count and reads its rows again. With no row the matrix is empty and has the grid's
// columns. A grid with columns takes only a query whose fields are its column keys, in its
// order (letter case aside). Failures are reported (the active form, "CargaDatosGridEx"); the
// matrix and the grid then keep what they had.
void CargaDatosGridEx(Rejilla& rejilla, const QString& consulta, DatosRejilla& datos,
                      bool esConsulta, const QVariantList& parametros = {});

// The loads of the request editors' sections: the same fill, the query's fields taken by
// place under the grid's keys, but a failure raises (before data or grid are touched) so the
// editor can report it its own way. From a saved query (fewer parameters than it has fail),
// or from a statement the program built.
void LlenarRejillaDesdeConsulta(const QString& consulta, const QVariantList& parametros,
                                Rejilla& rejilla, DatosRejilla& datos);
void LlenarRejillaDesdeSentencia(const SentenciaSql& sentencia, Rejilla& rejilla,
                                 DatosRejilla& datos);
// A documents grid from the skeleton and every stored document (sSqlDocumentosUnion), one row
// per document (LlenarDocumentosSolicitud); a failure raises before data or grid are touched.
void LlenarRejillaDocumentos(const SentenciaSql& documentos, Rejilla& rejilla, DatosRejilla& datos);

}  // namespace pi
