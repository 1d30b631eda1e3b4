#pragma once

namespace pi {

// Once for the program: every window (a main window, a form or a dialog) shows its keyboard
// focus from the moment it is shown and each time it comes to the front, not only after a Tab:
// the program is driven from the keyboard, and Enter answers the focused button. Installing it
// again does nothing.
void InstalarFocoVisible();

}  // namespace pi
