#pragma once

#include <QString>

class QWidget;

namespace pi {

// Once for the program: every control a screen reader meets is named by what the user sees
// beside it, never by its frame's title or a key of the program. A field takes the
// text of the label whose buddy it is, else of the label laid before it (in its row of a form,
// the cell to its left or above it, or earlier in its box, looked for up through the boxes
// that hold it), else the title of a frame it is alone in; a grid takes its section's frame
// title (alone in a window, the window's title); a button that shows no word (an icon, "=")
// takes its tooltip; a field's lookup button is "Buscar <field>" and a date's calendar button
// "Calendario de <field>". Names are given as each control is shown, so controls made later
// get theirs too, and again as it takes the focus, after its label may have changed; a name a
// form sets itself is kept. A drop-down list is the exception: it is read by the entry it
// shows, and its label by relation (Accesibles.h). Installing it again does nothing.
void InstalarNombresAccesibles();

// What the user sees naming the control: the label whose buddy it is, else the label laid
// before it, else the titled frame it is alone in; nullptr for none.
QWidget* etiquetaDe(QWidget* control);

// A control's text as it is shown: without the "&" that marks its access key ("&&" is one "&").
QString sinMarcaDeTecla(const QString& texto);

}  // namespace pi
