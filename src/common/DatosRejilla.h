#pragma once

#include "platform/rejilla/MatrizRejilla.h"

namespace pi {

class Rejilla;
class Barra;

// ---- Cells and rows through a grid. Each traps its own failures and reports them
// ---- (object: the active form; procedure: its own name), as the editors expect.

// The current row's cell in the column of that key, null read as "". Empty on failure.
QVariant vDameValorR(Rejilla& rejilla, const QString& clave);
// The same cell unchanged (null stays null); null on any failure, reported nowhere.
QVariant vDameValorCelda(Rejilla& rejilla, const QString& clave);
// Writes the current row's cell; the grid's before-column-update check may refuse it, and
// then the cell keeps its old value and the result is false (also on failure).
bool MeteValorR(Rejilla& rejilla, const QString& clave, const QVariant& valor);
// Makes the first row whose cell in that column equals the value (numbers as numbers, texts
// case-sensitively) the current row. False when none does; the current row is then kept.
bool bPonteEnFilaR(Rejilla& rejilla, const DatosRejilla& datos, const QString& clave,
                   const QVariant& valor);
// Whether some row holds the text in that column; the grid stays on that row, otherwise goes
// back to the row it was on.
bool bUsandoEnRejilla(Rejilla& rejilla, const QString& clave, const QString& valor);
// Stores the grid's pending row (a cell being typed included) in its matrix, so that what is
// read from the matrix next is what the grid shows: the grid's own store (Rejilla::actualizar),
// which it also runs when the focus leaves it. Every check and saver calls it before reading a
// grid's matrix. A row the grid refuses to store raises to the caller.
void ConfirmarFilaPendiente(Rejilla& rejilla);
// Has the grid re-read rows 1 .. ultimo + 1 from its matrix; -1 does nothing.
void PseudoRebind(Rejilla& rejilla, int ultimo);
// The after-update step of a section grid: switches adding off and, when a new row is
// pending, re-reads the row just added. Guarded by the caller's flags.
void AfterUpdate(Rejilla& rejilla, bool bRefrescar, bool bOcupado, bool& bEnCurso,
                 const QVariant& fila);
// After the form deleted the current row's database row: removes it from the grid and sets
// the section's tools; with no row left the section is unchanged again.
void ActualizarBarraRejilla(Rejilla& rejilla, Barra& barra, bool& bCambio);

// Variant comparison as the row search does it: numbers by value, texts exactly, null never.
bool valoresIguales(const QVariant& a, const QVariant& b);

}  // namespace pi
