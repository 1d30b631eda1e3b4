#pragma once

#include "api/BarraSolicitudes.h"
#include "api/ComprobarSolicitudApi.h"
#include "api/ImpresoSolicitudApi.h"
#include "api/EstadoSolicitudes.h"
#include "api/VistaSolicitudes.h"
#include "common/ui/ControlesPorNombre.h"
#include "operator/GuardadoEditor.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

namespace pi {

class BarraHerramientas;
class GuardarSolicitudApi;
class Pestanas;
class RejillaTabla;
class SeccionSolicitudes;
class SeccionesApi;

// The editor of recognition requests of a grouping of producers (type 2) or of a union of
// groupings (type 3): one request at a time, its header in the form's fields and each section
// in a grid with its toolbar (SeccionSolicitudes). The form lays the controls out by type and
// wires them; state, loads and the main toolbar's rules live in the core (EstadoSolicitudes,
// CargaSolicitudes.h, ComandosSolicitudes). Controls are reached by their names.
class frmSolicitudes : public QMainWindow,
                       public VistaPorNombres<VistaSolicitudes>,
                       public SalidaSolicitudApi {
    Q_OBJECT
  public:
    explicit frmSolicitudes(int tipoSolicitud, QWidget* padre = nullptr);
    ~frmSolicitudes() override;

    // Set before Form_Load, which reads them.
    void Nombre_Tipo_Solicitud(const QString& sNombreTipoSol) {
        estado_->sNombreTipoSolicitud = sNombreTipoSol;
    }
    // The start-up form, shown again when the editor closes.
    void ponFormularioInicio(QWidget* inicio) { inicio_ = inicio; }
    // The record detail editors by name, which the section toolbars open.
    void ponFabricaDetalle(FabricaDetalle fabrica) { fabricaDetalle_ = std::move(fabrica); }
    // The printed recognition form in the preview, the listing of a grouping's parcels by
    // producer and the list of producers without parcels; nothing shows while not given.
    void ponImpresion(ImpresionApi impresion) { impresion_ = std::move(impresion); }
    void ponListadoProductores(ListadoProductoresApi listado) { listado_ = std::move(listado); }
    void ponProductoresSinAsignar(ListaProductoresSinAsignar lista) {
        productoresSinAsignar_ = std::move(lista);
    }

    // Lays the form out for its type and shows the first stored request of the type, or a new
    // request when there is none; opens unchanged. An error is reported and the form opens
    // with what was done.
    void Form_Load();

    EstadoSolicitudes& estado() { return *estado_; }
    ComandosSolicitudes& comandos() { return *comandos_; }
    SeccionesApi& secciones() { return *secciones_; }
    GuardarSolicitudApi& guardado() { return *guardado_; }
    SeccionSolicitudes* seccion(int numero) const;
    // A control by name; null when the form has none.
    template <class T = QWidget>
    T* control(const char* nombre) const {
        return findChild<T*>(QString::fromLatin1(nombre));
    }

    BarraHerramientas* tlbSolicitantes = nullptr;
    RejillaTabla* jgrSolicitudes = nullptr;
    Pestanas* vsSolicitudes = nullptr;

    // The checks LimpiaForm runs after emptying the two codes.
    void fpEntCert_NC_Validate(bool& cancelar);
    void fpCultivo_NC_Validate(bool& cancelar);

    // VistaSolicitudes
    void ponMarcado(const QString& control, bool marcado) override;
    void LimpiaForm(int tipoSolicitud) override;
    void optPerJuridica_Click() override;
    void optPerFisica_Click();
    void MostrarPrimeraPestana() override;
    void Salir() override { close(); }
    void Acercade() override;
    bool bValidarControles() override;
    bool Validar() override;
    bool GuardarTodo(const QString& sModo) override;
    void darFocoRejilla(int numero) override;
    IndicadorProgreso* progreso(const QString& nombre) override;
    bool bGuardar(int numero) override;
    void ComprobarSolicitud(bool bExportar) override;
    bool bExistenDatosInforme(const QString& sTipo) override;
    void MostrarInformeParcelasProductor() override;

    // SalidaSolicitudApi
    void ponPestana(int pestana) override;
    void MostrarProductoresSinAsignar(const Instantanea& productores) override;
    void MostrarDocumentosParaCorregir() override;
    bool GeneraFichero(qint64 codigo, const AntesDeLaSalida& pasos) override;
    bool ProcesoExportacion(qint64 codigo, const QString& cifNif, const QString& fecha,
                            int tipoSolicitud, const AntesDeLaSalida& pasos) override;
    void Imprimir(const ImpresoSolicitudApi& impreso) override;

  protected:
    QWidget* ventana() const override { return const_cast<frmSolicitudes*>(this); }
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void crearControles();
    // The section grids' events and toolbars, with the detail editors the program makes.
    void conectarSecciones();
    void conectarCabecera();
    void crearBarraPrincipal();
    QWidget* crearPestanaTitular();
    QWidget* crearPestanaActividades();
    QWidget* crearPestanaParcelas();
    QWidget* crearPestanaDocumentos();

    void Form_Activate();
    void Form_Unload(bool& cancelar);
    void vsSolicitudes_Click(int pestana);
    void PintarObligatorios();
    void LayoutPorTipo();
    void EtiquetasBusqueda();

    std::unique_ptr<EstadoSolicitudes> estado_;
    std::unique_ptr<ComandosSolicitudes> comandos_;
    std::unique_ptr<GuardarSolicitudApi> guardado_;
    QPointer<QWidget> inicio_;
    FabricaDetalle fabricaDetalle_;
    std::unique_ptr<AbridorDetalle> abridor_;
    std::unique_ptr<SeccionesApi> secciones_;
    ImpresionApi impresion_;
    ListadoProductoresApi listado_;
    ListaProductoresSinAsignar productoresSinAsignar_;
};

}  // namespace pi
