#pragma once

#include "operator/BarraPrincipal.h"
#include "operator/CodigoParcela.h"
#include "operator/ComprobarSolicitud.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardadoEditor.h"
#include "operator/PlantillasEditor.h"
#include "operator/SeccionesEditor.h"
#include "operator/ValidacionSolicitud.h"
#include "operator/VistaEditor.h"
#include "common/ui/ControlesPorNombre.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QTimer;

namespace pi {

class BarraHerramientas;
class GuardarSolicitud;
class CampoTexto;
class Pestanas;
class RejillaTabla;
class SeccionRejilla;

// The operator request editor: one request at a time, its header in the form's fields and
// each section in a grid with its toolbar (SeccionRejilla). The form lays the controls out and
// wires them; the rules, loaders and the shared state live in the core (EstadoEditor,
// CargaSecciones.h). Controls are reached by their names (findChild) as the parts of the
// editor name them.
class frmRegistroOperador : public QMainWindow,
                            public VistaPorNombres<VistaEditor>,
                            public GuardadoEditor,
                            public AbridorDetalle,
                            public InformesEditor,
                            public VentanaBarraPrincipal,
                            public VentanaGuardado,
                            public VentanaComprobacion,
                            public SalidaSolicitud,
                            public EditorCodParcela,
                            public PlantillasEditor {
    Q_OBJECT
  public:
    explicit frmRegistroOperador(QWidget* padre = nullptr);
    ~frmRegistroOperador() override;

    // Set before Form_Load, which reads them.
    void tipoActividad(const QString& tTipo) { estado_->sTipoActividad = tTipo; }
    void Nombre_Tipo_Solicitud(const QString& sNombreTipoSol) {
        estado_->sNombreTipoSolicitud = sNombreTipoSol;
    }
    // The start-up form, shown again when the editor closes.
    void ponFormularioInicio(QWidget* inicio) { inicio_ = inicio; }

    // Lays the form out for the kind, shows the first request and starts the timer of the
    // start questions. An error is reported and the form opens with what was done.
    void Form_Load();
    // The start questions for a new request (the timer's event, once).
    void reloj1_Timer();

    // The main toolbar (frmRegistroOperadorBarra.cpp).
    ComandosPrincipales& comandos() { return *comandos_; }
    void PreguntasInicio() override;
    void MostrarPrimeraPestana() override;
    void Salir() override;
    void Acercade() override;
    void Compactar() override;
    // InformesEditor: the printed forms through the print protocol the program gives (none:
    // nothing is shown); the listings go the same way under their layout's name
    // (frmRegistroOperadorListados.cpp).
    void ponImpresion(ImpresionPrograma impresion) { impresion_ = std::move(impresion); }
    void mostrarImpreso(const Impreso& impreso) override {
        if (impresion_) impresion_(this, impreso);
    }
    bool bExistenDatosInforme(const QString& tipo) override;
    void MostrarInformeExplotaciones() override;
    void MostrarInformeExplotacionesOriginal() override;
    void MostrarInformeRecintos() override;
    void TodasExplotaciones() override { secciones_->TodasExplotaciones(); }

    EstadoEditor& estado() { return *estado_; }
    SeccionesEditor& secciones() { return *secciones_; }
    // A control by name; null when the form has none.
    template <class T = QWidget>
    T* control(const char* nombre) const {
        return findChild<T*>(QString::fromLatin1(nombre));
    }
    SeccionRejilla* seccion(int numero) const;

    BarraHerramientas* tlbSolicitantes = nullptr;
    RejillaTabla* jgrSolicitudes = nullptr;
    Pestanas* vsSolicitudes = nullptr;
    Pestanas* vstPestActiv = nullptr;
    QCheckBox* chkSRAPI = nullptr;
    QLabel* lblNomDirector = nullptr;
    QTimer* reloj1 = nullptr;

    // The request data's options and the API mark (frmRegistroOperadorCabecera.cpp).
    void chkSRAPI_Click();
    void Option1_Click();
    void Option2_Click();
    void optPerFisica_Click();
    void optPerJuridica_Click();
    // The certification body's check, also run by clearing the form.
    void fpEntCert_NC_Validate(bool& cancelar);
    // Handlers of later parts of the editor; they do nothing until those parts fill them.
    // GuardadoEditor: the save of the request and of single sections (GuardarSolicitud).
    bool bGuardar(int numero) override;
    bool bGuardarTodo() override;
    std::optional<qint64> guardarServTEC_parcial(
        std::optional<qint64> clave = std::nullopt,
        const std::function<void(qint64)>& paso = {}) override;
    bool bValidarDatosSolicitud() override;
    void ComprobarSolicitud(bool bExportar) override;
    // VentanaComprobacion (frmRegistroOperadorComprobacion.cpp)
    void ponPestanas(int principal, int subPestana) override;
    bool bCalcularCodParcela() override;
    void MostrarProductoresSinAsignar(const Instantanea& productores) override;
    // SalidaSolicitud (frmRegistroOperadorComprobacion.cpp): the export with this form's
    // progress window, disabled while it runs; the print is the main toolbar's.
    bool GeneraFichero(qint64 codigo, const QString& carpeta, bool silencioso, bool modoPaveza,
                       const QString& tipoActividad, const AntesDeLaSalida& pasos = {}) override;
    bool ProcesoExportacion(qint64 codigo, const QString& cifNif, int tipoSolicitud,
                            bool modoPaveza, const QString& tipoActividad,
                            const AntesDeLaSalida& pasos = {}) override;
    void Imprimir() override { comandos_->Imprimir(); }
    // EditorCodParcela
    void habilitar(bool habilitado) override { setEnabled(habilitado); }
    // AbridorDetalle: the record detail editors by name, from the maker the program gives
    // (none: no editor opens).
    void ponFabricaDetalle(FabricaDetalle fabrica) { fabricaDetalle_ = std::move(fabrica); }
    void ponListaExplotaciones(ListaExplotacionesPrograma lista) {
        listaExplotaciones_ = std::move(lista);
    }
    // The list of producers without parcels the validation shows (none: nothing shows).
    void ponProductoresSinAsignar(ListaProductoresSinAsignar lista) {
        productoresSinAsignar_ = std::move(lista);
    }
    void ListaExplotaciones(qint64 CodigoSolicitud, bool VerProductor) override {
        if (listaExplotaciones_) listaExplotaciones_(this, CodigoSolicitud, VerProductor);
    }
    std::unique_ptr<EditorDetalle> crear(const QString& formulario) override {
        return fabricaDetalle_ ? fabricaDetalle_(formulario, this) : nullptr;
    }

    // PlantillasEditor (frmRegistroOperadorPlantillas.cpp): the empty templates and the
    // downloads of the request shown; the imports choose no file yet and read nothing.
    QString sNombreFicheroImportacion(int tipoPlantilla) override;
    bool bImportarProductores(DatosRejilla& productores, const QString& ruta) override;
    bool bImportarExplotacionesAgrarias(DatosRejilla& explotaciones, const QString& ruta,
                                        const DatosRejilla& productores, const QString& codProducto,
                                        const DatosRejilla& servicios, const QString& codReglamento,
                                        qint64 codigoSolicitud, qint32& importadas) override;
    long lDescargarPlantilla(const QString& tipo) override;
    long lDescargarDatos(const QString& tipo, const QString& cifNif, const QString& codProducto,
                         const QString& codReglamento, const QString& codigo1,
                         const QString& codigo2, QString& carpeta, bool api) override;

    // The documents tab (frmRegistroOperadorDocumentos.cpp).
    void ConfigurarDocumentos();
    QString sTextoInfAdicional() const override;
    void MarcarDocumentoServicioExterno();
    bool bGuardarDocumentos();
    bool bGuardarParametrosDocModificacion();
    // A check refused on a missing document: the documents grid is brought forward usable.
    void MostrarDocumentosParaCorregir() override;
    void CargarDocumentos() override;
    void CargarCursos() override;
    void MarcarDocumentoResolucionAPI() override;
    // The deletions that the API mark's answer starts (the section grids' own).
    bool BorrarActividad(bool sinPreguntar) override;
    bool BorrarProductores() override;

    // VistaEditor
    void ponMarcado(const QString& control, bool marcado) override;
    void LimpiaForm(int tipoSolicitud) override;
    void ConfigurarPestanasActividad() override;
    void TratarCheck() override;
    void ponColorPestanaActividades(unsigned bgr) override;
    void ponDirector(const QString& texto) override;
    void ponDocumentosVisibles(bool visibles) override;
    void ponBarraHabilitada(int numero, bool habilitada) override;
    void ponTituloColumna(int numero, const QString& clave, const QString& titulo) override;
    void darFocoRejilla(int numero) override;
    void repintarRejilla(int numero) override;
    void ponEditorHabilitado(bool habilitado) override { setEnabled(habilitado); }

    // VentanaGuardado (frmRegistroOperadorGuardado.cpp)
    bool bValidarControles() override;
    bool Validar() override;
    bool productoresActivos() const override;
    void validarCampo(const QString& control, bool& cancelar) override;
    QString director() const override;
    bool registroApiVisible() const override;

  protected:
    QWidget* ventana() const override { return const_cast<frmRegistroOperador*>(this); }
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    void crearControles();
    void crearBarraPrincipal();
    QWidget* crearPestanaTitular();
    QWidget* crearPestanaActividades();
    QWidget* crearPestanaDocumentacion();
    QWidget* crearPestanaRepresentante();
    void conectarModificaciones();

    void Form_Activate();
    void Form_Unload(bool& cancelar);
    void vsSolicitudes_Click(int pestana);
    void PintarObligatorios();
    void QuitarOperadorTitulado();
    void LayoutPorTipo();
    void ColorPestanaPorTipo();
    void MostrarFormularioInicio();
    void clicDe(QAbstractButton* boton);
    // The header fields' limits and handlers.
    void conectarCabecera();
    void ActualizarRepresentante();
    void ActualizarDocumentosRepresentante(bool forzar) override;
    void OpcionModalidad();

    std::unique_ptr<EstadoEditor> estado_;
    std::unique_ptr<SeccionesEditor> secciones_;
    std::unique_ptr<ComandosPrincipales> comandos_;
    std::unique_ptr<GuardarSolicitud> guardar_;
    QPointer<QWidget> inicio_;
    FabricaDetalle fabricaDetalle_;
    ListaExplotacionesPrograma listaExplotaciones_;
    ListaProductoresSinAsignar productoresSinAsignar_;
    ImpresionPrograma impresion_;
    QWidget* centro_ = nullptr;
};

}  // namespace pi
