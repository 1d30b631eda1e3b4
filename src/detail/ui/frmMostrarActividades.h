#pragma once

#include "detail/ui/FormularioDetalle.h"

class QComboBox;

namespace pi {

// One production activity of an operator request: a crop (regulation), one of its products
// and the estimated quantity. A request's activities all belong to the regulation of those
// already stored.
class frmMostrarActividades : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarActividades(QWidget* padre = nullptr);

    void LetCodSolicitud(const QVariant& valor) override { sCodSolicitud_ = valor.toString(); }
    void LetAPI(const QVariant& valor) override { bAPI_ = valor.toBool(); }

    void cboReglamento_Click();
    void cboProducto_Click();
    // Leaving the quantity: two decimals and thousands points.
    void fpCantidad_Validate(bool& cancelar);

    QComboBox* cboReglamento = nullptr;
    QComboBox* cboProducto = nullptr;
    CampoTexto* fpCantidad = nullptr;
    CampoTexto* fpUnidad = nullptr;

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
    // The chosen item's key; none for the blank item or no item.
    static std::optional<qint64> elegido(const QComboBox* combo);
    void cargarProductos(qint64 reglamento);

    QString sCodSolicitud_;
    bool bAPI_ = false;
    bool bRecargandoProductos = false;
};

}  // namespace pi
