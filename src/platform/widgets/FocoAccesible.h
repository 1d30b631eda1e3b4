#pragma once

#include <QAccessible>

namespace pi {

// Once for the program: a screen reader hears the focus only where it is.
// - A control taking the focus announces it once the events of the moment are handled, and
//   only if it still has it then and no modal window stands over it: a field the program
//   focuses just before a question, a message or a picker opens, or the window under two
//   questions in a row, says nothing. What is announced last in that moment is what is heard.
//   Every other event reaches the reader as it comes. `destino` takes what is let through (by
//   default the platform's bridge to the reader); installing it again replaces the last.
// - A tab of a tab bar is focused only while its bar has the focus and it is the current one;
//   the current tab is always the selected one.
void InstalarFocoAccesible(QAccessible::UpdateHandler destino = nullptr);

}  // namespace pi
