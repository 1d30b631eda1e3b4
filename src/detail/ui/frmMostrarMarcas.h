#pragma once

#include "detail/ui/FormularioCantidad.h"

namespace pi {

// A commercial brand under which the selected handling activity packs its product, with the
// quantity packed.
class frmMostrarMarcas : public FormularioCantidad {
    Q_OBJECT
  public:
    explicit frmMostrarMarcas(QWidget* padre = nullptr);

    CampoTexto* fpDescripcion = nullptr;

  protected:
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    // The brand, its quantity and its unit, all before the grid's one answer.
    CeldasDetalle clavesFila() override;
    CeldasDetalle restoFila() override { return {}; }
    QWidget* campoTrasRechazo() override;
};

}  // namespace pi
