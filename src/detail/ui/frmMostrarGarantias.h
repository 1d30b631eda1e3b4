#pragma once

#include "detail/ui/FormularioCantidad.h"

class QComboBox;
class QLabel;

namespace pi {

// A quality guarantee of the selected production activity, one of those its product allows,
// with the quantity it covers.
class frmMostrarGarantias : public FormularioCantidad {
    Q_OBJECT
  public:
    explicit frmMostrarGarantias(QWidget* padre = nullptr);

    QComboBox* cboGarantia = nullptr;
    QLabel* lblGarantia = nullptr;

  protected:
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override;
    EtapasDetalle etapasFila() override;
    CeldasDetalle restoFila() override;
    QWidget* campoTrasRechazo() override;
    // The product's guarantees.
    void cargarListas() override;
};

}  // namespace pi
