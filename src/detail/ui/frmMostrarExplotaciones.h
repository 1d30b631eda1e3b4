#pragma once

#include "detail/ServiciosExplotacion.h"
#include "detail/ui/FormularioDetalle.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;

namespace pi {

class CamposUbicacion;

// One agricultural parcel of the selected activity: a SIGPAC enclosure with its order number,
// variety, surface, unit and type, technical service, UHC, the producer of a grouping and, for
// greenhouse crops, up to three crop cycles. Its rules are the parcel editor's core
// (Explotacion.h, ServiciosExplotacion.h); the form gathers its fields into their values and
// shows what they answer.
class frmMostrarExplotaciones : public FormularioDetalle {
    Q_OBJECT
  public:
    explicit frmMostrarExplotaciones(QWidget* padre = nullptr);

    void LetCodSolicitud(const QVariant& valor) override { codSolicitud_ = valor.toString(); }
    void LetCodProducto(const QVariant& valor) override { codProducto_ = valor.toString(); }
    void LetCodReglamento(const QVariant& valor) override { codReglamento_ = valor.toString(); }
    void LetDReglamento(const QVariant& valor) override { dReglamento_ = valor.toString(); }
    // The caller's parcels of the activity, for the duplicate-enclosure test. Read, never
    // copied: the grid's data outlives the modal show, and nothing changes it before the test.
    void LetExplo(const DatosRejilla& datos) override { explo_ = &datos; }

    void fpCodPrv_Validate(bool& cancelar);
    void fpCodVar_Validate(bool& cancelar);
    void fpCodPrv_ButtonHit();
    void fpCodMun_ButtonHit();
    void fpCodVar_ButtonHit();
    void bLeyenda_Click();
    void cboProductoC_Click(int ciclo);

    // The values the fields hold now.
    ValoresExplotacion valores() const;

    CampoTexto* fpNOrdenCE = nullptr;
    CampoTexto* fpIdParcela = nullptr;
    CampoTexto* fpCodPrv = nullptr;
    CampoTexto* fpProvincia = nullptr;
    CampoTexto* fpCodMun = nullptr;
    CampoTexto* fpMunicipio = nullptr;
    CampoTexto* fpPoligono = nullptr;
    CampoTexto* fpParcela = nullptr;
    CampoTexto* fpRecinto = nullptr;
    CampoTexto* fpDigOpc = nullptr;
    CampoTexto* fpReglamento = nullptr;
    CampoTexto* fpProducto = nullptr;
    CampoTexto* fpCodProd_NC = nullptr;
    CampoTexto* fpCodVar = nullptr;
    CampoTexto* fpVariedad = nullptr;
    CampoTexto* fpSuperficie = nullptr;
    CampoTexto* fpCodParcela = nullptr;
    QComboBox* cboTipoSuperficie = nullptr;
    QComboBox* cboProductor = nullptr;
    QComboBox* cboUnidad = nullptr;
    QComboBox* cboServicioT = nullptr;
    QComboBox* cboUHC = nullptr;
    std::array<QComboBox*, 3> cboProductoC{};
    std::array<QComboBox*, 3> cboVariedadC{};
    std::array<QGroupBox*, 3> fraCiclo{};
    QPushButton* bLeyenda = nullptr;
    QLabel* lblCodParcela = nullptr;
    QLabel* lblTipoSuperficie = nullptr;
    QLabel* lblProductor = nullptr;
    QLabel* lblNOrdenCE = nullptr;
    QLabel* lblIdParcela = nullptr;

  protected:
    // Checks and writes its row its own way (aceptarPorEtapas).
    void aceptar() override;
    void PintarObligatorios() override;
    void HabilitarControles(bool habilitado) override;
    void CargarDatosFila() override;
    bool bValidarDatos() override;
    CeldasDetalle clavesFila() override { return {}; }
    CeldasDetalle restoFila() override { return {}; }
    QWidget* campoTrasRechazo() override;
    void cargarControles() override;
    bool tituloPorModo() const override { return false; }

  private:
    // A code field with the name field its lookups fill beside it, in one container.
    CampoTexto* campoCodigo(const char* nombre, const char* nombreDescripcion, int longitud,
                            int longitudDescripcion, CampoTexto*& descripcion);
    QComboBox* lista(const char* nombre, bool editable);
    // One row of fields, each after its caption; the first caption is the row's. Gives the
    // row's caption and, in `segundo`, the last of the others.
    QLabel* linea(std::initializer_list<std::pair<QString, QWidget*>> partes,
                  QLabel** segundo = nullptr);
    // Shows what a rule answered: the fields its lookups fill, and its refusal.
    void aplicar(const ValoresExplotacion& v);
    bool rechazar(const std::optional<Rechazo>& r);
    QWidget* control(const QString& nombre) const;
    bool conProductor() const;

    const DatosRejilla* explo_ = nullptr;
    QString codSolicitud_;
    QString codProducto_;
    QString codReglamento_;
    QString dReglamento_;
    ListasExplotacion listas_;
    std::array<std::vector<EntradaLista>, 3> variedades_;
    CamposUbicacion* ubicacion_ = nullptr;
    bool bRecargandoVariedades = false;
};

}  // namespace pi
