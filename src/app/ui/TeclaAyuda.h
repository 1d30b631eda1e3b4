#pragma once

namespace pi {

// F1 in any window opens the help file at the topic of that window (AsignarContextoAyuda),
// or at its contents when the window has none. Installing it again does nothing.
void InstalarTeclaAyuda();

}  // namespace pi
