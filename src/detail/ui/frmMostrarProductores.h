#pragma once

#include "detail/ui/FormularioDetalle.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace pi {

// One producer of a grouping of producers: a natural person (name and two surnames) or a
// legal person (company name), with its CIF/NIF, address, telephone, fax and the rotation
// mark. The municipality is its cadastral code within the province.
class frmMostrarProductores : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarProductores(QWidget* padre = nullptr);

    void optPerFisica_Click();
    void optPerJuridica_Click();
    // Leaving checks (Validate): `cancelar` keeps the focus in the field.
    void fpCifNif_Validate(bool& cancelar);
    void fpCodPrv_Validate(bool& cancelar);
    void fpCodMun_Validate(bool& cancelar);
    void fpCP_Validate(bool& cancelar);
    // The pickers (button or F4).
    void fpCodPrv_ButtonHit();
    void fpCodMun_ButtonHit();

    QGroupBox* fraTipoPersona = nullptr;
    QRadioButton* optPerFisica = nullptr;
    QRadioButton* optPerJuridica = nullptr;
    QCheckBox* chkRotacion = nullptr;
    CampoTexto* fpNombre = nullptr;
    CampoTexto* fpApell1 = nullptr;
    CampoTexto* fpApell2 = nullptr;
    CampoTexto* fpCifNif = nullptr;
    CampoTexto* fpDomicilio = nullptr;
    CampoTexto* fpCodPrv = nullptr;
    CampoTexto* fpProvincia = nullptr;
    CampoTexto* fpCodMun = nullptr;
    CampoTexto* fpMunicipio = nullptr;
    CampoTexto* fpCP = nullptr;
    CampoTexto* fpTfno = nullptr;
    CampoTexto* fpFAX = nullptr;

  protected:
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override;
    CeldasDetalle restoFila() override;
    QWidget* campoTrasRechazo() override;
    void cargarControles() override;

  private:
    bool validar(void (frmMostrarProductores::*validacion)(bool&));

    bool bAsignandoProvincia = false;
};

}  // namespace pi
