/*
 * Builds the operator request editor window and runs its opening, its layout for the activity
 * kind, the API mark and its closing. The constructor creates the shared EstadoEditor first, then
 * the sections, save and main-command helpers, which reach it and this form through references. It
 * then builds the controls, connects each grid section and wires events through sinFallos, so a
 * handler's exception goes to the error report. Form_Load lays the form out and starts reloj1,
 * whose tick asks the start questions for a new request only; the answers go through ponMarcado,
 * which runs the same click handlers a user's click runs. Closing passes through Form_Unload,
 * which may cancel it, and then shows the start-up form again.
 */
#include "operator/ui/frmRegistroOperador.h"

#include "app/Errores.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "app/Shell.h"
#include "platform/widgets/Estilo.h"
#include "common/ColoresCampo.h"
#include "common/Comun.h"
#include "common/ui/ControlesPorNombre.h"
#include "common/ui/Foco.h"
#include "common/ui/LimpiaForm.h"
#include "operator/CargaSecciones.h"
#include "operator/CierreSolicitud.h"
#include "operator/GuardarSolicitud.h"
#include "operator/ui/SeccionRejilla.h"
#include "platform/core/Contexto.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/GrupoOpciones.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace pi {

using namespace numero_rejilla;

namespace {

// Name of the dynamic property that vsSolicitudes_Click sets on vsSolicitudes for pages 0, 1 and
// 2.
constexpr const char* kContextoAyuda = "HelpContextID";

}  // namespace

// estado_ is built in the initializer because each helper below keeps a reference to it;
// secciones_ must exist before guardar_ and comandos_, which are handed it.
frmRegistroOperador::frmRegistroOperador(QWidget* padre)
    : QMainWindow(padre), estado_(std::make_unique<EstadoEditor>()) {
    setObjectName(kFormularioOperador);
    // What escapes a control's handler goes to the error report, as every handler's failure.
    ponInformeFallos(this, [](const QString& objeto, const QString& procedimiento,
                              const std::exception& e) { MostrarError(e, objeto, procedimiento); });
    // chkSRAPI stays null until crearControles runs, so an earlier query answers false instead of
    // reaching a missing box.
    estado_->apiMarcada = [this] { return chkSRAPI && chkSRAPI->isChecked(); };
    secciones_ = std::make_unique<SeccionesEditor>(*estado_, *this, *this, *this);
    secciones_->ponPlantillas(this);
    guardar_ = std::make_unique<GuardarSolicitud>(*estado_, *this, *this);
    guardar_->ponSecciones(secciones_.get());
    comandos_ =
        std::make_unique<ComandosPrincipales>(*estado_, *this, *this, *secciones_, *this, *this);
    crearControles();
    // Only the sections that crearControles has created by this point get linked to secciones_.
    for (SeccionRejilla* s : findChildren<SeccionRejilla*>()) s->conectar(*secciones_);
    conectarModificaciones();
    resize(estilo::twips(16500), estilo::twips(10500));

    // currentChanged passes the new page index; a failure in the handler is reported under the tab
    // control's name with "_Click".
    connect(vsSolicitudes, &QTabWidget::currentChanged, this, [this](int p) {
        sinFallos(vsSolicitudes, QStringLiteral("_Click"), [&] { vsSolicitudes_Click(p); });
    });
    connect(reloj1, &QTimer::timeout, this, &frmRegistroOperador::reloj1_Timer);
    // A user's click runs the same handling as a change from code.
    for (const char* nombre :
         {"chkSRAPI", "Option1", "Option2", "optPerFisica", "optPerJuridica"}) {
        // These names must match the ones clicDe dispatches on, or the click does nothing.
        auto* boton = control<QAbstractButton>(nombre);
        connect(boton, &QAbstractButton::clicked, this, [this, boton] { clicDe(boton); });
    }
    // conectarCabecera finds the header fields by name, so it has to run after crearControles.
    conectarCabecera();
    connect(tlbSolicitantes, &BarraHerramientas::herramientaPulsada, this,
            [this](const QString& clave) { comandos_->tlbSolicitantes_ToolClick(clave); });
    // The minimum producers follow the date of the request shown.
    connect(control<SelectorFecha>("dtpFecha"), &SelectorFecha::valorCambiado, this,
            [this] { ActualizarMinProductores(*estado_, *this); });
}

// The unique_ptr members are destroyed before the QMainWindow base deletes its children, so
// without this the sections would outlive estado_ and secciones_.
frmRegistroOperador::~frmRegistroOperador() {
    // The sections reach the state while they go; they go first.
    delete takeCentralWidget();
}

void frmRegistroOperador::ponBarraHabilitada(int numero, bool habilitada) {
    // This and the next three setters ignore a number that matches no section.
    if (SeccionRejilla* s = seccion(numero)) s->barra()->setEnabled(habilitada);
}

void frmRegistroOperador::ponTituloColumna(int numero, const QString& clave,
                                           const QString& titulo) {
    if (SeccionRejilla* s = seccion(numero)) s->rejilla()->ponTitulo(clave, titulo);
}

void frmRegistroOperador::darFocoRejilla(int numero) {
    if (SeccionRejilla* s = seccion(numero)) DarFoco(s->rejilla());
}

void frmRegistroOperador::repintarRejilla(int numero) {
    if (SeccionRejilla* s = seccion(numero)) s->rejilla()->viewport()->update();
}

// A linear search over every SeccionRejilla descendant on each call; the first one with the number
// wins, and null comes back when none has it.
SeccionRejilla* frmRegistroOperador::seccion(int numero) const {
    for (SeccionRejilla* s : findChildren<SeccionRejilla*>())
        if (s->numero() == numero) return s;
    return nullptr;
}

// The click is dispatched by object name; any other name does nothing. A failure is reported under
// the button with "_Click".
void frmRegistroOperador::clicDe(QAbstractButton* boton) {
    sinFallos(boton, QStringLiteral("_Click"), [&] {
        const QString n = boton->objectName();
        if (n == QLatin1String("chkSRAPI"))
            chkSRAPI_Click();
        else if (n == QLatin1String("Option1"))
            Option1_Click();
        else if (n == QLatin1String("Option2"))
            Option2_Click();
        else if (n == QLatin1String("optPerFisica"))
            optPerFisica_Click();
        else if (n == QLatin1String("optPerJuridica"))
            optPerJuridica_Click();
    });
}

// ---- Opening

void frmRegistroOperador::Form_Load() {
    // PunteroNormal runs both inside the try and after it, so the normal cursor returns even when
    // the load throws halfway.
    PunteroEspera();
    try {
        PrepararVentanaEditor(*this, estado_->sNombreTipoSolicitud);
        // Lets the first showEvent put the focus on the delivery province; Form_Activate then
        // clears it.
        estado_->bPrimeraActivacion = true;
        const auto etiqueta = [&](const char* campo, const char* texto) {
            control<CampoTexto>(campo)->ponEtiqueta(QString::fromUtf8(texto));
        };
        EtiquetasDomicilios(this);
        etiqueta("fpEntCert_NC",
                 "Entidad de certificación:|ENTIDADES_CERT||C_ENTIDAD_CERT|"
                 "D_ENTIDAD_CERT|fpDesEntCer");
        ColorPestanaPorTipo();
        PintarObligatorios();
        CargarListaSolicitudes(*estado_, *this);
        PunteroNormal();
        // A legal person has no surnames, so those fields and their labels start disabled.
        if (marcado(QStringLiteral("optPerJuridica")))
            for (const char* n : {"fpApell1", "fpApell2", "lblA1", "lblA2"})
                control(n)->setEnabled(false);
        // The timer fires from the event loop, so the start questions come only after Form_Load
        // has returned.
        reloj1->start();
        LayoutPorTipo();
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("Form_Load"));
    }
    PunteroNormal();
}

void frmRegistroOperador::LayoutPorTipo() {
    // Kind "M" disables four toolbar tools and hides and disables the constitution criterion. It
    // also disables campaign and SIGPAC year. Other kinds get the options shown and enabled, but
    // the tools are not enabled again here.
    const bool m = estado_->sTipoActividad == QLatin1String("M");
    if (m)
        for (const char* t : {"ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD", "ID_ExportardatosPAVEZA",
                              "ID_Explotaciones"})
            tlbSolicitantes->habilitarHerramienta(QString::fromLatin1(t), false);
    for (const char* n : {"OptUHC", "OptParcela", "OptSuperficie"}) {
        control(n)->setEnabled(!m);
        control(n)->setVisible(!m);
    }
    control("lbCriterio")->setVisible(!m);
    control("fpCampanya")->setEnabled(!m);
    control("fpAnyoSIGPAC")->setEnabled(!m);
    // The audit label and field follow conFechaAuditoria in both visibility and enabled state; the
    // picker's enabled state only.
    const bool auditoria = estado_->conFechaAuditoria();
    control("lblAuditoria")->setVisible(auditoria);
    control("fpAuditoria")->setVisible(auditoria);
    for (const char* n : {"lblAuditoria", "fpAuditoria", "dtpAuditoria"})
        control(n)->setEnabled(auditoria);
}

void frmRegistroOperador::ColorPestanaPorTipo() {
    // Kind "M" colours tab 1 as obligatory, "O" passes 0 for the default colour, and any other
    // kind leaves the tab as it was.
    if (estado_->sTipoActividad == QLatin1String("M"))
        ponColorPestanaActividades(kColorObligatorio);
    else if (estado_->sTipoActividad == QLatin1String("O"))
        ponColorPestanaActividades(0);
}

void frmRegistroOperador::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // showEvent runs on every show; Form_Activate acts only on the first one.
    Form_Activate();
}

void frmRegistroOperador::Form_Activate() {
    if (!estado_->bPrimeraActivacion) return;
    DarFoco(control("fpCodPrv_Pre"));
    estado_->bPrimeraActivacion = false;
}

void frmRegistroOperador::reloj1_Timer() {
    // Stopped before anything is asked, so the timer acts once; for a request that is not new,
    // nothing is asked.
    reloj1->stop();
    if (estado_->bAltaSolicitud()) PreguntasInicio();
}

void frmRegistroOperador::PreguntasInicio() {
    sinFallos(this, QStringLiteral("reloj1_Timer"), [&] {
        // Any answer but "S" leaves the API mark off.
        const bool api =
            sMostrarMensaje(
                QStringLiteral("IMPORTANTE: El operador que desea dar de alta, ¿es una API?"),
                QStringLiteral("P")) == QLatin1String("S");
        ponMarcado(QStringLiteral("chkSRAPI"), api);
        const bool inscripcion = sMostrarMensaje(QStringLiteral("La Solicitud es de"),
                                                 QStringLiteral("IM")) == QLatin1String("I");
        // Any answer but "I" selects Option2. Both ponMarcado calls run the buttons' click
        // handlers: the check box only when it changes, the option always.
        ponMarcado(inscripcion ? QStringLiteral("Option1") : QStringLiteral("Option2"), true);
        ColorPestanaPorTipo();
        ConfigurarPestanasActividad();
    });
}

void frmRegistroOperador::vsSolicitudes_Click(int pestana) {
    const bool o = estado_->sTipoActividad == QLatin1String("O");
    const bool m = estado_->sTipoActividad == QLatin1String("M");
    const auto pon = [&](const char* t, bool on) {
        tlbSolicitantes->habilitarHerramienta(QString::fromLatin1(t), on);
    };
    // Only page 1 can enable the holdings tool, and only for kind "O"; every other page disables
    // it. A page past 2 keeps the previous help property.
    if (pestana == 1) {
        vsSolicitudes->setProperty(kContextoAyuda, 22);
        pon("ID_Explotaciones", o);
    } else {
        pon("ID_Explotaciones", false);
        if (pestana == 0) vsSolicitudes->setProperty(kContextoAyuda, 21);
        if (pestana == 2) vsSolicitudes->setProperty(kContextoAyuda, 23);
    }
    // Kind "O" enables both report tools, "M" disables all four, and any other kind leaves them as
    // they were.
    if (o) {
        pon("ID_ID_INFORMEEXP", true);
        pon("ID_ID_INFORMEEXPOLD", true);
    } else if (m) {
        for (const char* t : {"ID_ID_INFORMEEXP", "ID_ID_INFORMEEXPOLD", "ID_ExportardatosPAVEZA",
                              "ID_Explotaciones"})
            pon(t, false);
    }
}

void frmRegistroOperador::PintarObligatorios() {
    const auto pintar = [&](std::initializer_list<const char*> campos, unsigned color) {
        for (const char* c : campos) ColorearCampo(control(c), color);
    };
    const bool o = estado_->sTipoActividad == QLatin1String("O");
    const bool juridica = marcado(QStringLiteral("optPerJuridica"));
    // Colours apply in sequence, so a field named twice ends with the later colour. The
    // representative fields are painted only for "O" with a legal person and are otherwise left
    // untouched.
    pintar({"dtpFecha", "fpFecha", "fpCodPrv_Pre", "fpCifNif", "fpNombre"}, kColorObligatorio);
    if (marcado(QStringLiteral("optPerFisica")))
        pintar({"fpApell1", "fpApell2"}, kColorObligatorio);
    pintar({"fpDomicilio", "fpCodPrv", "fpCodMun", "fpCP", "fpEntCert_NC", "fpDomicilio_Not",
            "fpCodPrv_Not", "fpCodMun_Not", "fpCP_Not", "fpTfno_Not", "fpTfno", "fpEMail"},
           kColorObligatorio);
    pintar({"fpProvincia_Not", "fpMunicipio_Not", "fpProvincia_Pre", "fpCodComu", "fpProvincia",
            "fpMunicipio", "fpDesEntCer", "fpInfAdicional"},
           kColorSoloLectura);
    if (o && juridica)
        pintar({"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep", "fpCampanya", "fpAnyoSIGPAC"},
               kColorObligatorio);
    if (estado_->conFechaAuditoria()) pintar({"dtpAuditoria", "fpAuditoria"}, kColorObligatorio);
    // The API code and resolution date fields are always repainted: obligatory with the mark,
    // normal without it.
    pintar({"fpCodProv", "fpResto", "fpFechaRes", "dtpFechaRes"},
           chkSRAPI->isChecked() ? kColorObligatorio : kColorNormal);
}

void frmRegistroOperador::ConfigurarPestanasActividad() {
    const bool api = chkSRAPI->isChecked();
    const auto marco = [&](const char* n, bool on) {
        control(n)->setVisible(on);
        control(n)->setEnabled(on);
    };
    // The titles give the page order: 0 producers, 1 parcels, 2 declaration, 3 guarantees or
    // marks, 4 UHCs.
    if (estado_->sTipoActividad == QLatin1String("O")) {
        vstPestActiv->setTabEnabled(0, api);
        control("fraProductores")->setVisible(api);
        vstPestActiv->setTabEnabled(1, true);
        vstPestActiv->setTabEnabled(4, true);
        marco("fraActividades", true);
        marco("fraGarantias", true);
        marco("fraActividades_M", false);
        marco("fraMarcas", false);
        vstPestActiv->ponTitulos(QStringLiteral(
            "Productores|Parcelas Agrícolas|Declaración de operadores|Garantías|UHCs"));
    } else if (estado_->sTipoActividad == QLatin1String("M")) {
        // A grouping's producers are its own whatever its kind: the export writes them.
        vstPestActiv->setTabEnabled(0, api);
        control("fraProductores")->setVisible(api);
        for (int t : {1, 4}) vstPestActiv->setTabEnabled(t, false);
        marco("fraActividades_M", true);
        marco("fraMarcas", true);
        marco("fraActividades", false);
        marco("fraGarantias", false);
        vstPestActiv->ponTitulos(
            QStringLiteral("Productores|Parcelas Agrícolas|Declaración de operadores|Marcas|UHCs"));
    }
    // "M" always opens the declaration page 2. Any other kind opens producers with the mark and
    // parcels without it; for example, "O" without API gives page 1.
    vstPestActiv->setCurrentIndex(estado_->sTipoActividad == QLatin1String("M") ? 2 : api ? 0 : 1);
}

void frmRegistroOperador::TratarCheck() {
    try {
        const bool api = chkSRAPI->isChecked();
        const bool o = estado_->sTipoActividad == QLatin1String("O");
        // Only the user's tick drops the titled operator: loading or clearing the form, which
        // lays it out under bIgnorarSRAPI, writes nothing.
        if (api && !estado_->bIgnorarSRAPI) QuitarOperadorTitulado();
        if (o || estado_->sTipoActividad == QLatin1String("M")) {
            control("fraProductores")->setVisible(api);
            vstPestActiv->setTabEnabled(0, api);
        }
        // The name column of the holdings grid shows only with the API mark.
        seccion(RejillaExplotaciones)->rejilla()->ponVisible(QStringLiteral("T_NOMBRE"), api);
        for (const char* n : {"fpCodProv", "fpCodComu", "fpResto", "lblBarra", "lblGuion",
                              "lblCodigoAPI", "fpFechaRes", "dtpFechaRes", "lblFechaResol"})
            control(n)->setEnabled(api);
        auto* fechaRes = control<SelectorFecha>("dtpFechaRes");
        // With the mark, the resolution date may not be empty.
        fechaRes->ponPermiteVacio(!api);
        if (api) {
            // For a new request with the mark, the resolution date is cleared and the producers
            // grid is reloaded from the state.
            if (estado_->bAltaSolicitud()) {
                fechaRes->ponValor(QVariant());
                ponTexto(QStringLiteral("fpFechaRes"), QString());
            }
            vstPestActiv->setCurrentIndex(o ? 0 : 2);
            DatosSeccion& productores = estado_->datos(RejillaProductores);
            CargajgrRejilla(*estado_, *this, *seccion(RejillaProductores)->rejilla(),
                            productores.datos, RejillaProductores, productores.bCambio);
        } else {
            vstPestActiv->setCurrentIndex(o ? 1 : 2);
            // Without the mark, the code and date texts are cleared; fpCodComu is not among them,
            // so it keeps its text.
            for (const char* n : {"fpCodProv", "fpResto", "fpFechaRes"})
                ponTexto(QString::fromLatin1(n), QString());
        }
        control("vsDatos")->update();
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("TratarCheck"));
    }
}

void frmRegistroOperador::QuitarOperadorTitulado() {
    try {
        RejillaTabla* jgr = seccion(RejillaServTecnicos)->rejilla();
        if (jgr->numFilas() == 0) return;
        // Puts the current row on the first one when none is current.
        if (jgr->filaActual() <= 0) jgr->ponFilaActual(1);
        const DatosRejilla& datos = estado_->datos(RejillaServTecnicos).datos;
        // posicionColumna counts from 1, so this gives the matrix column. A result of 0 means no
        // T_TIPO column, and nothing is searched.
        const int columna = jgr->posicionColumna(QStringLiteral("T_TIPO")) - 1;
        if (columna < 0) return;
        for (int fila = 0; fila < datos.lNumFilas; ++fila) {
            const QString tipo = datos.matriz(columna, fila).toString();
            // Only the first row of either type is deleted. Matrix rows count from 0 and grid rows
            // from 1, so a match at matrix row 2 selects grid row 3.
            if (tipo != QLatin1String("OPERADOR TITULADO") && tipo != QLatin1String("P")) continue;
            jgr->ponFilaActual(fila + 1);
            secciones_->Borrar(RejillaServTecnicos, true);
            // The titled operator may have been the director.
            MostrarDirector(*this);
            return;
        }
    } catch (...) {
        // Dropping the titled operator is a courtesy: nothing to report.
    }
}

// ---- Closing

void frmRegistroOperador::closeEvent(QCloseEvent* evento) {
    bool cancelar = false;
    // Form_Unload decides; ignoring the event keeps the window open.
    Form_Unload(cancelar);
    if (cancelar) {
        evento->ignore();
        return;
    }
    evento->accept();
}

void frmRegistroOperador::Form_Unload(bool& cancelar) {
    try {
        // If there are unsaved changes and the user keeps them, the close is cancelled before the
        // start form is shown.
        if (estado_->bCambioSolicitud() && !bDescartarCambios(windowTitle(), true)) {
            cancelar = true;
            return;
        }
        DescartarSolicitudNoGuardada(codigoSolicitud(*this));
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("Form_Unload"));
    }
    // Reached after an error too, so the start form shows whether or not the discard threw.
    MostrarFormularioInicio();
}

void frmRegistroOperador::MostrarFormularioInicio() {
    pi::MostrarFormularioInicio(inicio_);
}

// ---- VistaEditor

void frmRegistroOperador::ponMarcado(const QString& c, bool valor) {
    // A radio button set on always runs its click. A check box runs it only on a real change, and
    // setting an option off runs nothing.
    QAbstractButton* boton = this->boton(c);
    const bool antes = boton->isChecked();
    if (qobject_cast<QRadioButton*>(boton)) {
        marcarOpcion(boton, valor);
        // An option set on runs its click, as it does when it already was on.
        if (valor) clicDe(boton);
        return;
    }
    boton->setChecked(valor);
    if (antes != valor) clicDe(boton);
}

void frmRegistroOperador::LimpiaForm(int tipoSolicitud) {
    pi::LimpiaForm(tipoSolicitud, this);
}

void frmRegistroOperador::ponColorPestanaActividades(unsigned bgr) {
    // 0 selects the default tab colour; any other value is read as a packed BGR colour.
    vsSolicitudes->ponColorPestana(1, bgr == 0 ? QColor() : colorBgr(bgr));
}

void frmRegistroOperador::ponDirector(const QString& t) {
    lblNomDirector->setText(t);
}

void frmRegistroOperador::ponDocumentosVisibles(bool visibles) {
    seccion(RejillaDocumentos)->rejilla()->setVisible(visibles);
}

bool frmRegistroOperador::BorrarActividad(bool sinPreguntar) {
    return secciones_->BorrarActividad(sinPreguntar);
}

bool frmRegistroOperador::BorrarProductores() {
    return secciones_->BorrarProductores();
}

}  // namespace pi
