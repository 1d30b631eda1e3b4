#pragma once

#include "detail/Explotacion.h"

class QComboBox;
class QWidget;

namespace pi {

// The lists of the detail editors, each entry with its key beside it.

// A field's colour (ColorearCampo); a list shows it on its button too.
void ColorearCampoLista(QWidget* campo, unsigned color);

// A list's entries, nothing selected.
void llenarLista(QComboBox* lista, const std::vector<EntradaLista>& entradas);
// The entry the list has selected; none when nothing is.
Seleccion seleccionLista(const QComboBox* lista, const std::vector<EntradaLista>& entradas);

// Letters typed into a list are taken as capitals.
void ponMayusculas(QComboBox* lista);

// Shows a check's refusal: the named control of `formulario` takes the focus, then the
// message (kind "M").
void MostrarRechazo(QWidget* formulario, const Rechazo& rechazo);

// The typing of an editor's UHC list, where a new UHC's name may be typed: letters become
// capitals (typed or pasted), the text takes at most 60 characters, and a typed name is never
// completed to or replaced by an entry the user did not choose. What the list itself writes
// (a chosen UHC's name) stays as it is.
void ponTecleoUHC(QComboBox* lista);

}  // namespace pi
