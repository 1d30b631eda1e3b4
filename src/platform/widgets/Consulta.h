#pragma once

class QWidget;

namespace pi {

// A window opened to look at a record, not to change it. Each of its inputs (line edits, date
// and number fields, lists, check boxes, options, text boxes) keeps its value and the look of
// a disabled control, and takes no change from keys, clicks, paste, drops, the wheel, its Alt
// letter, its lookup button, F4 or its list; yet it is enabled and a Tab stop, so the focus
// reaches it and a screen reader reads its value (a box only the program fills is passed by,
// as in every window). Buttons and toolbars stay as the form left them; grids keep no
// editing. Run again after the form switched controls off, it puts them
// back.
void ponEnConsulta(QWidget* ventana);

// Whether the control is an input of such a window: its own handlers have nothing to react to.
bool enConsulta(const QWidget* control);

}  // namespace pi
