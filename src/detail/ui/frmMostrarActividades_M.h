#pragma once

#include "detail/ActividadManipulacion.h"
#include "detail/ui/FormularioDetalle.h"

#include <memory>

class QComboBox;

namespace pi {

// One handling activity of an operator request of kind "M": regulation, activity type,
// guarantee, product and technical service chosen in a cascade of lists, the estimated
// quantity, the product's unit and the industry registration number. Its rules are the core's
// ActividadManipulacion; the form shows its lists and hands it the user's choices.
class frmMostrarActividades_M : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarActividades_M(QWidget* padre = nullptr);
    ~frmMostrarActividades_M() override;

    void LetCodSolicitud(const QVariant& valor) override { sCodSolicitud_ = valor.toString(); }
    // The holder's API mark: kept, not used.
    void LetAPI(const QVariant& valor) override { bAPI_ = valor.toBool(); }

    // The editor's rules and state; none before the opening.
    const ActividadManipulacion* actividad() const { return actividad_.get(); }

    QComboBox* cboReglamento = nullptr;
    QComboBox* cboTipoActividad_M = nullptr;
    QComboBox* cboGarantia = nullptr;
    QComboBox* cboProducto = nullptr;
    QComboBox* cboSerTec = nullptr;
    CampoTexto* fpCantidad = nullptr;
    CampoTexto* fpUnidad = nullptr;
    CampoTexto* fpRegInd = nullptr;
    CampoTexto* fpCodReg = nullptr;  // hidden

  protected:
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override;
    CeldasDetalle restoFila() override;
    QWidget* campoTrasRechazo() override;
    void cargarControles() override;
    bool tituloPorModo() const override { return false; }

  private:
    QComboBox* lista(const char* nombre, const QString& etiqueta,
                     void (ActividadManipulacion::*elegir)(int));
    // The lists, the unit and the regulation code as the rules hold them.
    void mostrar();
    // The typed fields into the rules.
    void leerCampos();

    std::unique_ptr<ActividadManipulacion> actividad_;
    QString sCodSolicitud_;
    bool bAPI_ = false;
};

}  // namespace pi
