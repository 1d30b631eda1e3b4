#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace pi {

// Gives the focus to a field that may lie on hidden pages of tab controls, nested or not:
// each tab control that holds it shows the page with the field, the outermost first. A page
// already shown stays. A field that cannot take the focus (disabled, hidden, or on a disabled
// page) changes no page and leaves the focus where it was. Never fails.
void DarFoco(QWidget* campo);

// Gives the focus to the first field of `ventana` in its Tab order that the user can change
// (shown, enabled, not read-only: a text or date field, a list, a check box or an option, a
// grid that takes edits or rows); with none, to its first Tab stop (a button).
void DarFocoPrimerCampo(QWidget* ventana);

// A request editor's window as it opens: no larger than the screen's free area and centred in
// it, with the help topic of its form and request type, and the caption "<type name> Versión
// <program version>".
void PrepararVentanaEditor(QWidget& editor, const QString& nombreTipoSolicitud);

// Brings a window back when an editor it opened closes: made visible, repainted and shown.
// Nothing for none.
void MostrarFormularioInicio(QWidget* inicio);

// Paints an edit field in one of the field colours (ColoresCampo.h): its back colour in every
// state, normal, empty and invalid. A check box or button takes it as its background; other
// controls as their back colour.
void ColorearCampo(QWidget* campo, unsigned color);

// The colour of a number with blue in its high byte; invalid (the system's own) for a colour
// of the system.
QColor colorDeCampo(unsigned color);

}  // namespace pi
