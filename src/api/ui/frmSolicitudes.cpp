/*
 * Builds the request editor window and runs its life. The constructor creates the state, the
 * commands and the saver, then builds the controls. It gives every section the commands and wires
 * the tabs, the main toolbar, the date and the header. Form_Load lays the form out by type, loads
 * the first request or starts a new one, and leaves it marked unchanged. The first show places the
 * focus. Closing asks before dropping changes, then brings the start-up form back.
 */
#include "api/ui/frmSolicitudes.h"

#include "api/CargaSolicitudes.h"
#include "api/GuardarSolicitudApi.h"
#include "api/SeccionesApi.h"
#include "api/TablaSolicitudes.h"
#include "api/ui/SeccionSolicitudes.h"
#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "app/ui/frmAcerca.h"
#include "common/ColoresCampo.h"
#include "common/Comun.h"
#include "common/ui/ControlesPorNombre.h"
#include "common/ui/Foco.h"
#include "common/ui/LimpiaForm.h"
#include "common/ui/Validacion.h"
#include "platform/core/Contexto.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/GrupoOpciones.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QRadioButton>

#include <utility>

namespace pi {

using namespace numero_rejilla;

namespace {

constexpr const char* kContextoAyuda = "HelpContextID";

}  // namespace

frmSolicitudes::frmSolicitudes(int tipoSolicitud, QWidget* padre)
    : QMainWindow(padre),
      estado_(std::make_unique<EstadoSolicitudes>(tipoSolicitud)),
      comandos_(std::make_unique<ComandosSolicitudes>(*estado_, *this)),
      guardado_(std::make_unique<GuardarSolicitudApi>(*estado_, *this)) {
    setObjectName(kFormularioSolicitudes);
    // What escapes a control's handler goes to the error report, as every handler's failure.
    ponInformeFallos(this, [](const QString& objeto, const QString& procedimiento,
                              const std::exception& e) { MostrarError(e, objeto, procedimiento); });
    crearControles();
    // This runs after crearControles, so the sections found here already exist. A section created
    // later would get no commands and would serve no undo.
    for (SeccionSolicitudes* s : findChildren<SeccionSolicitudes*>()) s->ponComandos(comandos_.get());
    conectarSecciones();
    resize(estilo::twips(16500), estilo::twips(10500));
    // The click runs through sinFallos under the tab widget's name, so a throw is reported and
    // does not escape into Qt.
    connect(vsSolicitudes, &QTabWidget::currentChanged, this, [this](int p) {
        sinFallos(vsSolicitudes, QStringLiteral("_Click"), [&] { vsSolicitudes_Click(p); });
    });
    connect(tlbSolicitantes, &BarraHerramientas::herramientaPulsada, this,
            [this](const QString& clave) { comandos_->tlbSolicitantes_ToolClick(clave); });
    // The minimum producers follow the date of the request shown.
    connect(control<SelectorFecha>("dtpFecha"), &SelectorFecha::valorCambiado, this,
            [this] { ActualizarMinProductores(*estado_, *this); });
    conectarCabecera();
}

frmSolicitudes::~frmSolicitudes() {
    // The sections reach the state while they go; they go first.
    delete takeCentralWidget();
}

// Searches all descendant sections on each call. It returns the first one with that number, or
// null when there is none.
SeccionSolicitudes* frmSolicitudes::seccion(int numero) const {
    for (SeccionSolicitudes* s : findChildren<SeccionSolicitudes*>())
        if (s->numero() == numero) return s;
    return nullptr;
}

// ---- Opening

void frmSolicitudes::Form_Load() {
    // The normal pointer is restored after the try block, so an error does not leave the wait
    // pointer on.
    PunteroEspera();
    try {
        PrepararVentanaEditor(*this, estado_->sNombreTipoSolicitud);
        estado_->bPrimeraActivacion = true;
        PintarObligatorios();
        if (marcado(QStringLiteral("optPerJuridica")))
            for (const char* n : {"lblApell1", "lblApell2", "fpApell1", "fpApell2"})
                control(n)->setEnabled(false);
        LayoutPorTipo();
        EtiquetasBusqueda();
        {
            // The load object lives only for this block. It covers reading the document activity
            // type, the request section and the choice between new and stored, and it ends before
            // the change flag is cleared.
            CargaSolicitud carga(*estado_, CargaSolicitud::Alcance::Entera);
            estado_->iTipoActividadDocumentos = leerTipoActividadDocumentos();
            CargarSeccion(*estado_, *this, RejillaSolicitud);
            // No stored request of this type: a new one is started. Otherwise the request is
            // marked as not new and its data is loaded.
            if (jgrSolicitudes->numFilas() == 0) {
                NuevaSolicitud(*estado_, *this);
            } else {
                estado_->bAltaSolicitud() = false;
                CargaDatos(*estado_, *this);
            }
        }
        estado_->bCambioSolicitud() = false;
        // The minimum producers came with the request's date.
        estado_->PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
        optPerJuridica_Click();
        GuardarTodo(QStringLiteral("SILEN"));
        // The request opens unchanged.
        estado_->PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
        estado_->PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("Form_Load"));
    }
    PunteroNormal();
}

void frmSolicitudes::LayoutPorTipo() {
    // Only type 3 counts as a union. Any other type shows certification and producers, enables the
    // third tab and shows the per-producer report tool; type 3 does the opposite.
    const bool union_ = estado_->tipoSolicitud() == 3;
    control("fraAPIs")->setVisible(union_);
    control("fraInfAPIs")->setVisible(union_);
    control("fraCert")->setVisible(!union_);
    control("fraProd")->setVisible(!union_);
    vsSolicitudes->setTabEnabled(2, !union_);
    tlbSolicitantes->ponVisibleHerramienta(QStringLiteral("ID_INFORMEPXP"), !union_);
}

void frmSolicitudes::EtiquetasBusqueda() {
    const auto etiqueta = [&](const char* campo, const char* texto) {
        control<CampoTexto>(campo)->ponEtiqueta(QString::fromUtf8(texto));
    };
    EtiquetasDomicilios(this);
    // Only type 2 sets the certification body's search label. Every type gets the crop search.
    if (estado_->tipoSolicitud() == 2)
        etiqueta("fpEntCert_NC",
                 "Entidad de certificación:|ENTIDADES_CERT||C_ENTIDAD_CERT|D_ENTIDAD_CERT|"
                 "fpDesEntCer");
    etiqueta("fpCultivo_NC", "Cultivo:|PRODUCTOS||C_PRODUCTO|D_PRODUCTO|fpDesCultivo");
}

void frmSolicitudes::PintarObligatorios() {
    const auto pintar = [&](std::initializer_list<const char*> campos, unsigned color) {
        for (const char* c : campos) ColorearCampo(control(c), color);
    };
    const bool grupo = estado_->tipoSolicitud() == 2;
    pintar({"dtpFecha", "fpFecha", "fpCodPrv_Pre", "fpCifNif", "fpNombre"}, kColorObligatorio);
    if (marcado(QStringLiteral("optPerFisica")))
        pintar({"fpApell1", "fpApell2"}, kColorObligatorio);
    pintar({"fpDomicilio", "fpCodPrv", "fpCodMun", "fpCP", "fpDomicilio_Not", "fpCodPrv_Not",
            "fpCodMun_Not", "fpCP_Not", "fpTfno_Not", "fpCultivo_NC"},
           kColorObligatorio);
    pintar({"fpProvincia_Pre", "fpProvincia", "fpMunicipio", "fpProvincia_Not", "fpMunicipio_Not",
            "fpDesCultivo"},
           kColorSoloLectura);
    if (grupo) {
        // The certification body's pair takes the background alone.
        control<CampoTexto>("fpEntCert_NC")->ponColorFondo(colorBgr(kColorObligatorio));
        control<CampoTexto>("fpDesEntCer")->ponColorFondo(colorBgr(kColorSoloLectura));
    } else {
        // Types other than 2: the two API checks get the mandatory colour as their palette Window
        // colour. Auto-fill is turned on so that the colour is painted.
        for (const char* n : {"chkAPIConcentra", "chkAPIRepresenta"}) {
            QWidget* casilla = control(n);
            QPalette p = casilla->palette();
            p.setColor(QPalette::Window, colorBgr(kColorObligatorio));
            casilla->setPalette(p);
            casilla->setAutoFillBackground(true);
        }
    }
}

void frmSolicitudes::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    Form_Activate();
}

// Only the first activation places the focus.
void frmSolicitudes::Form_Activate() {
    // std::exchange reads the flag and clears it in one step, so later show events call DarFoco no
    // more.
    if (std::exchange(estado_->bPrimeraActivacion, false)) DarFoco(control("fpCodPrv_Pre"));
}

void frmSolicitudes::vsSolicitudes_Click(int pestana) {
    // Help contexts: row 0 is for type 2 and row 1 for type 3, one column per tab from 0 to 3. For
    // example, type 3 on tab 1 gives 42. Other types or tabs leave the property as it was.
    static constexpr int kContextos[2][4] = {{31, 32, 33, 34}, {41, 42, 33, 43}};
    const int tipo = estado_->tipoSolicitud();
    if ((tipo == 2 || tipo == 3) && pestana >= 0 && pestana < 4)
        vsSolicitudes->setProperty(kContextoAyuda, kContextos[tipo - 2][pestana]);
}

void frmSolicitudes::MostrarPrimeraPestana() {
    vsSolicitudes->setCurrentIndex(0);
    DarFoco(control("fpCodPrv_Pre"));
}

void frmSolicitudes::Acercade() {
    MostrarFrmAcerca();
}

// ---- The header's person type and the two checks of a new request

void frmSolicitudes::optPerJuridica_Click() {
    estado_->MarcarCambio();
    // A legal person keeps no surnames: they are disabled, emptied and set back to the normal
    // colour, and the option is set from code.
    for (const char* n : {"lblApell1", "lblApell2", "fpApell1", "fpApell2"})
        control(n)->setEnabled(false);
    for (const char* n : {"fpApell1", "fpApell2"}) {
        ponTexto(QString::fromLatin1(n), QString());
        ColorearCampo(control(n), kColorNormal);
    }
    ponMarcado(QStringLiteral("optPerJuridica"), true);
}

// ---- Closing

void frmSolicitudes::closeEvent(QCloseEvent* evento) {
    // Form_Unload decides. A true cancelar rejects the event, and the window stays open.
    bool cancelar = false;
    Form_Unload(cancelar);
    evento->setAccepted(!cancelar);
}

// Nothing is saved and nothing stored is deleted; the start-up form comes back.
void frmSolicitudes::Form_Unload(bool& cancelar) {
    try {
        // Only a changed request asks. Declining to discard cancels the close. If the question
        // throws, cancelar stays false, the error is shown and the window closes.
        cancelar = estado_->bCambioSolicitud() && !bDescartarCambios(windowTitle(), true);
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("Form_Unload"));
    }
    // inicio_ is a QPointer, so a start-up form already destroyed arrives here as null.
    if (!cancelar) MostrarFormularioInicio(inicio_);
}

// ---- VistaSolicitudes

void frmSolicitudes::ponMarcado(const QString& c, bool valor) {
    // An option turned off on its own leaves none of its group on.
    marcarOpcion(this->boton(c), valor);
}

void frmSolicitudes::LimpiaForm(int tipoSolicitud) {
    // The qualified name calls the free function of the same name, not this member.
    pi::LimpiaForm(tipoSolicitud, this);
}

}  // namespace pi
