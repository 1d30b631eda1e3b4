#pragma once

#include <QString>
#include <QVariant>

namespace pi {

// Cells of a section's matrix as the savers store them. A cell holds what the grid or an
// editor put there: a number as loaded, or the text an editor shows ("1.234,500000").

// A surface or quantity: Null for an empty cell, a number as it is, a text read in the
// Spanish notation. A text that is no number fails (TiposNoCoinciden), naming the column and
// the 1-based row, so that the save stores nothing.
QVariant numeroGuardado(const QVariant& celda, const char* columna, int fila);
// A whole-number code or key (64-bit): Null for an empty cell; a text or number that is no
// whole number fails as numeroGuardado does.
QVariant enteroGuardado(const QVariant& celda, const char* columna, int fila);
// A date: Null for an empty cell; a date as it is; a date text (text::fechaDeValor: as typed
// or shown, "10/05/2001", or as the column stores it, "2001-05-10"). Stored in the column's own
// form whatever the cell held. A text that is no date fails (TiposNoCoinciden), naming the
// column and the 1-based row, so that the save stores nothing.
QVariant fechaGuardada(const QVariant& celda, const char* columna, int fila);
// Whether a cell holds nothing: Null, or a text of blanks.
bool celdaVacia(const QVariant& celda);

}  // namespace pi
