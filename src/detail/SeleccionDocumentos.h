#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

namespace pi {

struct DatosRejilla;

// The document picker's list and results, without a window.

// The document codes of a comma-separated list, one value each: every entry trimmed, a whole
// number as a number and any other text as itself (it then matches no code and changes nothing);
// empty entries are passed over.
QVariantList CodigosListaId(const QString& listaId);

// Fills the data with the active documents whose code is not in the list (columns C_DOCUMENTO
// and Nombre, named as the statement's fields, also when no row is left). A non-empty view
// reads nothing and leaves the data empty, without columns. Read failures raise.
void CargarDocumentosDisponibles(const QString& vista, const QString& listaId, DatosRejilla& datos);

// The picker's status line for that many selected rows ("1 documento seleccionado ").
QString TextoEstadoSeleccion(int seleccionadas);

// The values of the column `campoId` of the given rows (from 1), in that order. A column the
// data lacks, or a row outside it, fails with ErrorRejilla.
QVariantList ValoresSeleccionados(const DatosRejilla& datos, const QString& campoId,
                                  const std::vector<int>& filas);

}  // namespace pi
