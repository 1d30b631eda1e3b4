#pragma once

#include "detail/ParcelaAgrupacion.h"
#include "detail/ui/FormularioDetalle.h"

class QComboBox;
class QLabel;

namespace pi {

class CamposUbicacion;

// One parcel of a grouping of producers: a SIGPAC enclosure, the producer who farms it, its
// surface with the unit, and the UHC it may belong to. Its rules are in ParcelaAgrupacion.h;
// the province and municipality fields are the parcel editor's.
class frmMostrarParcelas : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarParcelas(QWidget* padre = nullptr);

    void LetCodSolicitud(const QVariant& valor) override { codSolicitud_ = valor.toString(); }

    void fpCodPrv_Validate(bool& cancelar);
    void fpCodPrv_ButtonHit();
    void fpCodMun_ButtonHit();

    // The values the fields hold now.
    ValoresExplotacion valores() const;
    const CamposUbicacion& ubicacion() const { return *ubicacion_; }

    CampoTexto* fpCodPrv = nullptr;
    CampoTexto* fpProvincia = nullptr;
    CampoTexto* fpCodMun = nullptr;
    CampoTexto* fpMunicipio = nullptr;
    CampoTexto* fpPoligono = nullptr;
    CampoTexto* fpParcela = nullptr;
    CampoTexto* fpRecinto = nullptr;
    CampoTexto* fpSuperficie = nullptr;
    QComboBox* cboProductor = nullptr;
    QComboBox* cboUnidad = nullptr;
    QComboBox* cboUHC = nullptr;
    QLabel* lblSuperficie = nullptr;

  protected:
    // The location is written first and rolled back on its own (aceptarPorEtapas).
    void aceptar() override;
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override { return {}; }
    CeldasDetalle restoFila() override { return {}; }
    QWidget* campoTrasRechazo() override;
    void cargarControles() override;

  private:
    QComboBox* lista(const char* nombre, const QString& etiqueta, bool editable);

    // The surface field's length for what is typed.
    static constexpr int kLongitudSuperficie = 11;

    QString codSolicitud_;
    // The stored surface as the field showed it at the opening.
    QString superficieCargada_;
    ListasParcelaAgrupacion listas_;
    CamposUbicacion* ubicacion_ = nullptr;
};

}  // namespace pi
