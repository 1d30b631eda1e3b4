// The documents tab of the operator request editor: its layout by kind and option, the
// documents section's procedures and the declared modifications' change handlers.
#include "operator/ui/frmRegistroOperador.h"

#include "app/Errores.h"
#include "app/Mensajes.h"
#include "app/Puntero.h"
#include "operator/Documentos.h"
#include "operator/Modificaciones.h"
#include "operator/ui/SeccionDocumentos.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace pi {

using namespace numero_rejilla;

namespace {

// static_cast does no runtime check, so the section kept under RejillaDocumentos must be a
// SeccionDocumentos. Every documents method below reaches its section and grid through here.
SeccionDocumentos* documentosDe(const frmRegistroOperador& f) {
    return static_cast<SeccionDocumentos*>(f.seccion(RejillaDocumentos));
}

}  // namespace

// Each entry of kModificaciones is looked up by name and wired by widget type: a QCheckBox on
// toggled, a CampoTexto on textChanged, a QPlainTextEdit on textChanged. A control of any other
// type gets no handler. Each handler runs marcar through sinFallos with the control and the event
// suffix "_Click" or "_Change".
void frmRegistroOperador::conectarModificaciones() {
    // Any change of the declaration marks the documents section and the request changed.
    const auto marcar = [this] {
        // The section is looked up each time the lambda runs rather than captured once when the
        // handlers are wired.
        Seccion* s = estado_->seccion(RejillaDocumentos);
        estado_->MarcarCambioFila(*s->jgr, *s->tlb, s->estado->bCambio);
    };
    for (const CasillaModificacion& c : kModificaciones) {
        QWidget* w = control(c.control);
        if (auto* casilla = qobject_cast<QCheckBox*>(w))
            connect(casilla, &QCheckBox::toggled, this, [this, casilla, marcar] {
                sinFallos(casilla, QStringLiteral("_Click"), marcar);
            });
        else if (auto* campo = qobject_cast<CampoTexto*>(w))
            connect(campo, &QLineEdit::textChanged, this,
                    [this, campo, marcar] { sinFallos(campo, QStringLiteral("_Change"), marcar); });
        else if (auto* texto = qobject_cast<QPlainTextEdit*>(w))
            // This box signals every setting, also of the text it already holds.
            connect(texto, &QPlainTextEdit::textChanged, this,
                    [texto, marcar, anterior = QString()]() mutable {
                        // anterior is this handler's own copy and starts empty. Setting "abc"
                        // twice therefore marks once: the first call stores "abc" and marks, the
                        // second returns here. Clearing an empty box never marks.
                        if (texto->toPlainText() == anterior) return;
                        anterior = texto->toPlainText();
                        sinFallos(texto, QStringLiteral("_Change"), marcar);
                    });
    }
}

void frmRegistroOperador::ConfigurarDocumentos() {
    // The grid is made visible before the layout is applied, so it stays shown unless rejillaAlto
    // hides it.
    SeccionDocumentos* documentos = documentosDe(*this);
    RejillaTabla* jgr = documentos->rejilla();
    jgr->setVisible(true);
    // The layout comes from the activity type and the states of Option1 and Option2. Each field of
    // d is optional, and an unset field leaves that property of the form as it was.
    const DisposicionDocumentos d =
        pi::ConfigurarDocumentos(estado_->sTipoActividad, marcado(QStringLiteral("Option1")),
                                 marcado(QStringLiteral("Option2")));
    // Both frames always get the same visibility and the same enabled state.
    for (const char* marco : {"fraModificaciones", "fraDocumentosModificaciones"}) {
        if (d.modificacionesVisibles) control(marco)->setVisible(*d.modificacionesVisibles);
        if (d.modificacionesHabilitadas) control(marco)->setEnabled(*d.modificacionesHabilitadas);
    }
    // A frame of no height is not shown; the grid takes the height the layout gives it.
    if (d.marcoAlto) {
        // A marcoAlto of 0 both hides and disables the section. Any positive height shows and
        // enables it.
        documentos->setVisible(*d.marcoAlto > 0);
        documentos->setEnabled(*d.marcoAlto > 0);
    }
    if (d.rejillaAlto) {
        jgr->setVisible(*d.rejillaAlto > 0);
        // The height is in twips, converted by estilo::twips. With 0 the grid is hidden, and its
        // minimum height still becomes the conversion of 0.
        jgr->setMinimumHeight(estilo::twips(*d.rejillaAlto));
    }
    if (d.anchoDocumento) jgr->ponAncho(QStringLiteral("Documento"), *d.anchoDocumento);
    if (d.infAdicionalVisible) {
        // The grid's Inf_Adicional column, its text field and its label all follow the one flag.
        jgr->ponVisible(QStringLiteral("Inf_Adicional"), *d.infAdicionalVisible);
        control("fpInfAdicional")->setVisible(*d.infAdicionalVisible);
        control("lblInfAdicional")->setVisible(*d.infAdicionalVisible);
    }
}

QString frmRegistroOperador::sTextoInfAdicional() const {
    // The text depends on the grid's contents and on whether Option2 is checked.
    return pi::sTextoInfAdicional(*documentosDe(*this)->rejilla(),
                                  marcado(QStringLiteral("Option2")));
}

void frmRegistroOperador::CargarDocumentos() {
    // A load failure is reported with the form's name and the procedure name, and is not passed to
    // the caller.
    try {
        pi::CargarDocumentos(*estado_, *this, *documentosDe(*this)->rejilla());
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("CargarDocumentos"));
    }
}

void frmRegistroOperador::MarcarDocumentoResolucionAPI() {
    // There is no try block here, so an exception from the core reaches the caller.
    pi::MarcarDocumentoResolucionAPI(*estado_, *this, *documentosDe(*this)->rejilla());
}

void frmRegistroOperador::MarcarDocumentoServicioExterno() {
    pi::MarcarDocumentoServicioExterno(*estado_, *documentosDe(*this)->rejilla());
}

bool frmRegistroOperador::bGuardarDocumentos() {
    // The wait cursor is restored on every path before any message is shown. The result is false
    // both when the core reports a failure, shown as an "M" message, and when it throws.
    PunteroEspera();
    try {
        const ResultadoGuardado r =
            pi::bGuardarDocumentos(*estado_, *this, *documentosDe(*this)->rejilla());
        PunteroNormal();
        if (!r.correcto) sMostrarMensaje(r.mensaje, QStringLiteral("M"));
        return r.correcto;
    } catch (const std::exception& e) {
        PunteroNormal();
        MostrarError(e, nombre(), QStringLiteral("bGuardarDocumentos"),
                     QString::fromUtf8(e.what()));
        return false;
    }
}

bool frmRegistroOperador::bGuardarParametrosDocModificacion() {
    return pi::bGuardarParametrosDocModificacion(*this);
}

void frmRegistroOperador::MostrarDocumentosParaCorregir() {
    // The page holding frDocumentosPrincipal is brought forward before the section shows the
    // documents to correct.
    vsSolicitudes->mostrarPaginaDe(control("frDocumentosPrincipal"));
    documentosDe(*this)->mostrarParaCorregir();
}

}  // namespace pi
