#pragma once

#include <QAccessibleInterface>

class QModelIndex;
class QTableView;

namespace pi {

// An interface that stands for no object and has no children: a cell, a tab, a name read as a
// label.
class HojaAccesible : public QAccessibleInterface {
  public:
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
};

// Once for the program (InstalarNombresAccesibles does it): the interfaces a screen reader reads
// the program's lists and tables through, where the toolkit's own read them otherwise.
// - A drop-down list (QComboBox) is named by the entry it shows, as the toolkit's is on Linux
//   (empty when it shows none), and has its label by relation: the one that names it on
//   screen wherever it lies (etiquetaDe), else the name the form gave it.
// - A VistaTabla shows only its shown columns, in their order on screen: its children are the
//   headings of those columns, then row after row their cells; a cell is headed by its
//   column's title, and one with a tick is a check box, checkable and ticked or not, whether
//   the user may tick it or not.
void instalarInterfacesAccesibles();

// The child of a VistaTabla's interface that stands for the cell; -1 for a cell of a hidden
// column or none.
int hijoAccesible(const QTableView& vista, const QModelIndex& celda);

}  // namespace pi
