#pragma once

#include "detail/ui/FormularioDetalle.h"

class QLabel;

namespace pi {

// One grouping of producers that belongs to a union: its registration number, entered in
// parts ("01" / province - "A" number), and its description.
class frmMostrarAPIs : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarAPIs(QWidget* padre = nullptr);

    // Leaving checks (Validate): `cancelar` keeps the focus in the field.
    void fpCodProv_Validate(bool& cancelar);
    void fpResto_Validate(bool& cancelar);

    CampoTexto* fpCodComu = nullptr;
    CampoTexto* fpCodProv = nullptr;
    CampoTexto* fpResto = nullptr;
    CampoTexto* fpDescrip = nullptr;
    QLabel* lblBarra = nullptr;
    QLabel* lblGuion = nullptr;

  protected:
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override;
    CeldasDetalle restoFila() override;
    QWidget* campoTrasRechazo() override;
};

}  // namespace pi
