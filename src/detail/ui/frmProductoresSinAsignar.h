#pragma once

#include "app/Instantanea.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QTimer;
class QToolButton;

namespace pi {

// The modal list of the producers of a request that have no parcel, with their count; it can
// be saved for a spreadsheet program. It edits and writes nothing in the database. The list
// fills once, 300 ms after the window shows, so the window is up while it fills.
class frmProductoresSinAsignar : public QDialog {
  public:
    explicit frmProductoresSinAsignar(QWidget* padre = nullptr);

    // Set by the caller before the modal show: the rows of the list (T_APE1, T_APE2, T_NOMBRE,
    // T_CIFNIF among their columns), in the order to show.
    Instantanea matrizProductoresSinAsignar;

    QTableWidget* gridProductoresSinAsignar = nullptr;
    QLabel* lblNumeroProductores = nullptr;
    QTimer* Timer1 = nullptr;
    QToolButton* btnGuardar = nullptr;
    QToolButton* btnSalir = nullptr;

    void Timer1_Timer();
    void btnGuardar_Click();

  protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    // Widens the columns a row's values would not show whole in.
    void ensanchar(const QStringList& fila);
};

// Shows the list of `productores` modally over `padre`; what both request editors are given.
void MostrarProductoresSinAsignar(QWidget* padre, const Instantanea& productores);

}  // namespace pi
