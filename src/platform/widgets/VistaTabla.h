#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

#include <utility>
#include <vector>

namespace pi {

// A table view as a screen reader reads it (see Accesibles.h): its shown columns only, in
// their order on screen, headed by their titles, and a tick cell as checkable with its state.
// Its current cell is announced only while the view has the focus: a grid loaded or moved out
// of sight, or beside the control the user is in, says nothing.
// A tick of the current row, or of the row the user clicks or types into, that changes while
// the view is shown is told to the reader as a change of the cell's checked state, once, by
// whatever changed it (a key, the mouse, the reader's own action, a rule of the form).
class VistaTabla : public QTableView {
    Q_OBJECT
  public:
    using QTableView::edit;
    using QTableView::QTableView;

  protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void selectionChanged(const QItemSelection& elegidas, const QItemSelection& quitadas) override;
    void dataChanged(const QModelIndex& desde, const QModelIndex& hasta,
                     const QList<int>& roles = QList<int>()) override;
    bool edit(const QModelIndex& indice, EditTrigger disparo, QEvent* evento) override;

  private:
    // Remembers the ticks the row shows, to tell which of them a change of its data turned.
    // Only one row is remembered: a long table costs nothing more than a short one.
    void recordarMarcas(int fila);
    void avisarMarcas(const QModelIndex& desde, const QModelIndex& hasta);

    QPersistentModelIndex filaMarcas_;         // the row remembered (its first cell)
    std::vector<std::pair<int, int>> marcas_;  // its tick cells: column, state shown
};

}  // namespace pi
