#pragma once

class QWidget;

namespace pi {

// Once for the program: every window (a main window, a form or a dialog) shows its keyboard
// focus from the moment it is shown and each time it comes to the front, not only after a Tab:
// the program is driven from the keyboard, and Enter answers the focused button. Installing it
// again does nothing.
void InstalarFocoVisible();

// The window a dialog opens over: the active one or, between a dialog closing and the window
// system giving its window the keyboard back, the one activated last that is still shown.
// A dialog without it would open apart, behind or without the keyboard, its focus unseen.
QWidget* ventanaAlFrente();

}  // namespace pi
