#pragma once

#include <QTableView>

namespace pi {

// A table view as a screen reader reads it (see Accesibles.h): its shown columns only, in
// their order on screen, headed by their titles, and a tick cell as checkable with its state.
// Its current cell is announced only while the view has the focus: a grid loaded or moved out
// of sight, or beside the control the user is in, says nothing.
class VistaTabla : public QTableView {
    Q_OBJECT
  public:
    using QTableView::QTableView;

  protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void selectionChanged(const QItemSelection& elegidas, const QItemSelection& quitadas) override;
};

}  // namespace pi
