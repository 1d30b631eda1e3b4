#pragma once

#include "app/Trabajando.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace pi {

// The progress window "Procesando información...": shown without blocking and disabled, so
// it takes no input while the caller works and advances it.
class frmTrabajando : public QDialog, public Trabajando {
    Q_OBJECT
  public:
    frmTrabajando();
    ~frmTrabajando() override;

  protected:
    void actualizar() override;
    void mostrarVentana() override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void avanzarFotograma();

    QLabel* lblProcesando;
    QLabel* SSPanel1;
    QProgressBar* barTrabajando;
    QLabel* lblTrabajando;
    QTimer animacion_;
    int fotograma_ = 0;
    int altoLinea_ = 0;  // the text's one line
};

// The factory the program gives the objects that show progress.
std::unique_ptr<Trabajando> CargarFrmTrabajando();

}  // namespace pi
