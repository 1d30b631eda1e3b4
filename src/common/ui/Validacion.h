#pragma once

#include <QString>

class QWidget;

namespace pi {

class CampoTexto;

// A decimal field of `enteros` whole and `decimales` decimal digits, named `titulo` in its
// message: only digits and the decimal comma are typed (a point becomes the comma), pasted
// text is read as the program reads numbers, and leaving it shows the value formatted, or
// refuses a value that does not fit (bValidarDecimal), keeping the focus and what was typed.
void ponCampoDecimal(CampoTexto* campo, const QString& titulo, int enteros, int decimales);
// The check that leaving it would run, of the field of `ventana` that holds the focus (its
// Validate handler, or the check of a grid cell being typed in): false when it refuses (it
// says why, once, and the field keeps the focus). A command that does not take the focus (a
// button pressed by its Alt key, a direct call) leaves the field unchecked otherwise.
bool bCampoEnFocoAdmitido(QWidget* ventana);

// The code lookup of a field of `formulario` by its own description (Busqueda.h).
bool CompruebaCodigo(QWidget* formulario, QWidget* control, bool omitir, bool comillas,
                     const QString& titulo);

// Checks the controls of the form that holds `contenedor`, in the form's order, and stops at
// the first that fails, which gets the focus: code fields inside `contenedor` that carry a
// lookup (CompruebaCodigo, captioned by their Tag up to ":"), and, anywhere on the form, typed
// date fields ("Fecha incorrecta." for a text that is no date), long-integer fields ("Número
// incorrecto") and grids (their pending row is stored and gValidacionCorrecta must still be set
// afterwards). Failures are reported (the form, "Validar " and the control) and give false.
bool Validar(QWidget* contenedor);

// Sets gValidacionCorrecta and runs the Validate handler of the field that holds the focus.
// Errors reach the caller. True when it completes.
bool bValidarControles();

// Checks a required field: a check box must be ticked, a date picker always passes, any other
// control (a typed date field too) must hold a text. A refused field gets the focus, then the
// message; false. Failures are reported (the active form, "bValidarControl") and give false.
bool bValidarControl(QWidget* control, const QString& titulo);

// What the save commands of the request editors run before saving anything: the focused
// field's own validation, then Validar on the form. False stops the save; the flag is left set
// for the next pass either way.
bool bValidarAntesDeGuardar(QWidget* formulario);

}  // namespace pi
