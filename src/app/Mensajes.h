#pragma once

#include <QString>

namespace pi {

// Shows `Mensaje` in the program's message box frmMsg and returns the answer once it closes.
// Kinds (TipoMensaje) and answers:
//   "M"  information, "Aceptar"                          -> ""
//   "P"  question, "Sí" / "No"                           -> "S" / "N"
//   "IM" "Inscripción" or "Modificación", then "Aceptar"  -> "I" / "M"
//   "OM" "Obtentor" or "Manipulador", then "Aceptar"      -> "1" / "3"
// Closed with its close box: "" for every kind but "OM", which answers its chosen option.
QString sMostrarMensaje(const QString& Mensaje, const QString& Tipo);

// The standard question before unsaved changes are thrown away; true only for "Sí".
// `titulo` is the caller's caption (not part of the question); `bSalir` asks about leaving
// the program rather than discarding the form's changes.
bool bDescartarCambios(const QString& titulo, bool bSalir);

}  // namespace pi
