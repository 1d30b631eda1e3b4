#pragma once

class QString;
class QWidget;

namespace pi {

// Once for the program: every control a screen reader meets is named by what the user sees
// beside it, never by its frame's title or a key of the program. A field, list or grid takes
// the text of the label whose buddy it is, else of the label laid before it (in its row of a
// form, the cell to its left, or earlier in its box, looked for up through the boxes that hold
// it); a button that shows only an icon takes its tooltip; a field's lookup button is
// "Buscar <field>" and a date's calendar button "Calendario de <field>". Names are given as each
// control is shown, so controls made later get theirs too, and again as it takes the focus,
// after its label may have changed; a name a form sets itself is kept.
// Installing it again does nothing.
void InstalarNombresAccesibles();

// A label's text as a name: without its access-key mark, blanks at its ends or a closing ":".
QString nombreDeEtiqueta(const QString& texto);

// The name the program gives `control` as it is shown (empty: none of its own).
QString nombreAccesible(QWidget* control);

}  // namespace pi
