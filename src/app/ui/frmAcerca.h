#pragma once

#include <QDialog>

namespace pi {

// The about box of the request editors ("ID_Acercade"); Aceptar, Enter or Esc close it.
class frmAcerca : public QDialog {
    Q_OBJECT
  public:
    explicit frmAcerca(QWidget* parent = nullptr);
};

// Shows the about box modally.
void MostrarFrmAcerca();

}  // namespace pi
