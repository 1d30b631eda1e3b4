#pragma once

#include "detail/ui/FormularioDetalle.h"

namespace pi {

// One homogeneous crop unit (UHC) of a request: its description, which names it in the
// parcels, and its observations.
class frmMostrarUHC : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarUHC(QWidget* padre = nullptr);

    // Locks the description: a parcel names the UHC by it.
    void LetCapar(bool capar) override { bCaparDescrip_ = capar; }

    CampoTexto* fpDescrip = nullptr;
    CampoTexto* fpObserv = nullptr;

  protected:
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override;
    CeldasDetalle restoFila() override;
    QWidget* campoTrasRechazo() override;

  private:
    bool bCaparDescrip_ = false;
};

}  // namespace pi
