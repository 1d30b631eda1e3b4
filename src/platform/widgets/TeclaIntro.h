#pragma once

class QKeyEvent;

namespace pi {

// Enter, the main key or the keypad's, held with no other modifier.
bool esTeclaIntro(const QKeyEvent* evento);

// Once for the program: Enter (the main key or the keypad's) on a focused push or tool button
// presses it, as Space does, before any default button or shortcut of its window. Elsewhere
// Enter is still the focused control's, then its window's. Installing it again does nothing.
void InstalarTeclaIntro();

}  // namespace pi
