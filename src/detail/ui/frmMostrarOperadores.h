#pragma once

#include "detail/ui/FormularioCantidad.h"

class QLabel;

namespace pi {

// An operator that handles or supplies the selected activity's product: its register number
// (the community part is always "01"), name and quantity. The handler editor also asks for
// the industry registration of an operator with a register number.
class frmMostrarOperador : public FormularioCantidad {
    Q_OBJECT
  public:
    // Leaving the register parts: the province must be of the region; both are zero-filled.
    void fpCodProv_Validate(bool& cancelar);
    void fpResto_Validate(bool& cancelar);

    CampoTexto* fpCodComu = nullptr;
    QLabel* LblBarra = nullptr;
    CampoTexto* fpCodProv = nullptr;
    QLabel* LblGuion = nullptr;
    CampoTexto* fpResto = nullptr;
    CampoTexto* fpNombre = nullptr;
    // Handler editor only.
    CampoTexto* fpRegistroInd = nullptr;
    QLabel* lblRegistroInd = nullptr;

  protected:
    frmMostrarOperador(const char* nombre, const QString& titulo, bool manipulador, QWidget* padre);

    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override;
    EtapasDetalle etapasFila() override;
    CeldasDetalle restoFila() override;
    QWidget* campoTrasRechazo() override;
    void cargarControles() override;

  private:
    bool conRegistro() const;
    // The industry registration follows the register parts (handler editor).
    void cambioRegistro();
    bool validar(void (frmMostrarOperador::*validacion)(bool&));

    bool manipulador_;
};

class frmMostrarManipuladores : public frmMostrarOperador {
    Q_OBJECT
  public:
    explicit frmMostrarManipuladores(QWidget* padre = nullptr);
};

class frmMostrarProveedores : public frmMostrarOperador {
    Q_OBJECT
  public:
    explicit frmMostrarProveedores(QWidget* padre = nullptr);
};

}  // namespace pi
