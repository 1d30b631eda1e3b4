#pragma once

namespace pi {

// Once for the program: a letter typed into a closed drop-down list that cannot be typed into
// (the program's own and those of the toolkit's dialogs) makes current the entry it leads to,
// which the list finds itself, as the toolkit's lists seek it: the next enabled entry starting
// with it, after the current one and round to the first; letters typed one soon after another
// (within the system's keyboard input interval), the first starting with all of them, from the
// current one (after it when they are one letter again and again). Nothing changes when no
// entry starts so. The list says its new entry as after a Down, and the focus stays on it:
// nothing in its closed drop-down is focused or announces the focus (closed, the drop-down
// keeps no current entry). A list only looked at (ponEnConsulta) takes no letter, as before.
// Installing it again does nothing.
void InstalarLetraEnLista();

}  // namespace pi
