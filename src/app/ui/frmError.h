#pragma once

#include "platform/core/Interaccion.h"

#include <QDialog>

namespace pi {

// The error report "Sucesos": where the error happened and what it was. Built from a report
// that MostrarError has already logged and reduced to what is shown.
class frmError : public QDialog {
    Q_OBJECT
  public:
    explicit frmError(const InformeError& informe, QWidget* parent = nullptr);
};

// Shows frmError: modally, or without blocking when the report asks so (the window then
// frees itself when closed). What the real interaction service does for MostrarError.
void MostrarFrmError(const InformeError& informe);

}  // namespace pi
