#pragma once

class QModelIndex;
class QTableView;

namespace pi {

// Once for the program (InstalarNombresAccesibles does it): the interfaces a screen reader reads
// the program's lists and tables through, where the toolkit's own read them otherwise.
// - A drop-down list (QComboBox) is named by its accessible name, the label beside it, and
//   gives the entry it shows as its value; the toolkit's names it by that entry.
// - A VistaTabla shows only its shown columns, in their order on screen: its children are the
//   headings of those columns, then row after row their cells; a cell is headed by its
//   column's title, and one with a tick is a check box, checkable and ticked or not, whether
//   the user may tick it or not.
void instalarInterfacesAccesibles();

// The child of a VistaTabla's interface that stands for the cell; -1 for a cell of a hidden
// column or none.
int hijoAccesible(const QTableView& vista, const QModelIndex& celda);

}  // namespace pi
