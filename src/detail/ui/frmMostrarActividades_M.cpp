/*
 * Edits one activity row through an ActividadManipulacion object that holds the rules and the
 * state of the five cascading lists. cargarControles creates that object from the open database,
 * the mode and the request code. It opens it, loads the technical services and, except for a new
 * row, the grid row, and then calls TerminarCarga and mostrar. Each list is tied by lista to one
 * choice method of the object. A user's pick calls that method, and mostrar then redraws every
 * list from the object, so one choice can reshape the others. Typed fields reach the object only
 * through leerCampos.
 */
#include "detail/ui/frmMostrarActividades_M.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "common/ColoresCampo.h"
#include "common/ui/Foco.h"
#include "detail/ui/ListasDetalle.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

#include <algorithm>

namespace pi {

namespace {

// Shows a list as the rules hold it; its entries are put in again only when they changed.
void mostrarLista(QComboBox* combo, const ListaDesplegable& lista) {
    // Blocks currentIndexChanged while refilling and reselecting. Without it, setCurrentIndex
    // would run the handler lista connected, which calls the choice method and mostrar again, and
    // so turns every redraw into a new choice.
    const QSignalBlocker bloqueo(combo);
    // The entries are compared by text only. For example, a list that shows the same four texts in
    // the same order is not refilled, even if the rules rebuilt it.
    bool iguales = combo->count() == int(lista.entradas.size());
    for (int i = 0; iguales && i < combo->count(); ++i)
        iguales = combo->itemText(i) == lista.entradas[size_t(i)].texto;
    if (!iguales) llenarLista(combo, lista.entradas);
    // The index is set even when the entries were kept, because the rules may move the choice
    // without changing the list; an index of -1 leaves nothing shown.
    combo->setCurrentIndex(lista.indice);
    combo->setEnabled(lista.habilitada);
}

}  // namespace

// Each lista call places a combo and binds it to its choice method. fpCodReg is moved onto the
// form itself and hidden, so it holds the regulation code that mostrar writes without showing it
// in the field rows.
frmMostrarActividades_M::frmMostrarActividades_M(QWidget* padre)
    : FormularioDetalle("frmMostrarActividades_M", QStringLiteral("Detalle de la Actividad"),
                        VarianteEstado::Modificada, padre) {
    cboReglamento = lista("cboReglamento", QStringLiteral("Reglamento"),
                          &ActividadManipulacion::ElegirReglamento);
    cboTipoActividad_M = lista("cboTipoActividad_M", QStringLiteral("Tipo de Actividad"),
                               &ActividadManipulacion::ElegirTipo);
    cboGarantia =
        lista("cboGarantia", QStringLiteral("Garantía"), &ActividadManipulacion::ElegirGarantia);
    cboProducto =
        lista("cboProducto", QStringLiteral("Producto"), &ActividadManipulacion::ElegirProducto);
    cboSerTec = lista("cboSerTec", QStringLiteral("Servicio Técnico"),
                      &ActividadManipulacion::ElegirServicio);
    fpCantidad = campoCantidad(QStringLiteral("Cantidad Estimada"), 16);
    fpUnidad = campoTexto("fpUnidad", QStringLiteral("Unidad medida"), 50, false);
    fpRegInd = campoTexto("fpRegInd", QStringLiteral("Nº Registro Industria"), 13, false);
    fpCodReg = campoTexto("fpCodReg", QString(), 10, false);
    fpCodReg->setParent(this);
    fpCodReg->hide();
}

frmMostrarActividades_M::~frmMostrarActividades_M() = default;

QComboBox* frmMostrarActividades_M::lista(const char* nombre, const QString& etiqueta,
                                          void (ActividadManipulacion::*elegir)(int)) {
    // The combo is parented to the widget that holds the form's field rows.
    auto* combo = new QComboBox(campos()->parentWidget());
    combo->setObjectName(QString::fromLatin1(nombre));
    // As wide as the longest entry it opens with (a service's degree and name), up to what
    // still fits a laptop's screen beside its caption; its list shows every entry whole.
    constexpr int kAnchoMaximoTwips = 12000;
    // The width is at least 460. The maximum is the larger of 460 and the width estilo::anchoTexto
    // gives for 12000 twips. If that width came to 800, the combo would grow with its contents
    // between 460 and 800; if it came to less than 460, the width would be fixed at 460.
    combo->setMinimumWidth(460);
    combo->setMaximumWidth(std::max(460, estilo::anchoTexto(combo, kAnchoMaximoTwips)));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ponMayusculas(combo);
    anadirCampo(etiqueta, combo);
    // Because mostrarLista blocks this signal, the handler runs only for changes it does not
    // block, such as the user's. A change before cargarControles has created actividad_ is
    // ignored. Otherwise the pointer to member applies the new index to the rules, and mostrar
    // shows the lists that result, all inside sinFallos tagged with the combo and "_Click".
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, elegir](int indice) {
        sinFallos(combo, QStringLiteral("_Click"), [&] {
            if (!actividad_) return;
            ((*actividad_).*elegir)(indice);
            mostrar();
        });
    });
    return combo;
}

// actividad_ is dereferenced without a check, so this may run only after cargarControles has
// created it.
void frmMostrarActividades_M::mostrar() {
    const ActividadManipulacion& a = *actividad_;
    mostrarLista(cboReglamento, a.reglamento);
    mostrarLista(cboTipoActividad_M, a.tipo);
    mostrarLista(cboGarantia, a.garantia);
    mostrarLista(cboProducto, a.producto);
    mostrarLista(cboSerTec, a.servicio);
    fpCodReg->setText(a.codReg);
    fpUnidad->setText(a.unidad);
    // The form's edited mark is only ever raised here, never cleared, so once the rules report an
    // edit, the form stays marked.
    if (a.bEditado) bEditado = true;
}

void frmMostrarActividades_M::leerCampos() {
    actividad_->cantidad = fpCantidad->text();
    actividad_->registro = fpRegInd->text();
}

// A new ActividadManipulacion replaces any earlier one on each load, so state from a previous row
// does not carry over.
void frmMostrarActividades_M::cargarControles() {
    actividad_ =
        std::make_unique<ActividadManipulacion>(baseDatosAbierta(), modo(), sCodSolicitud_);
    // Only the Ver mode disables the inputs; Nuevo and the other modes leave them editable.
    HabilitarControles(modo() != ModoDetalle::Ver);
    PintarObligatorios();
    const auto terminar = [this] {
        actividad_->TerminarCarga();
        mostrar();
    };
    // If loading the services or the row fails, the error is reported and the load goes on, so the
    // form still opens. A failure in Abrir, or any other exception, leaves through the outer
    // catch-all.
    try {
        actividad_->Abrir();
        try {
            actividad_->CargarServiciosTecnicos();
        } catch (const std::exception& e) {
            MostrarError(e, objectName(), QStringLiteral("cboSerTec"));
        }
        if (modo() != ModoDetalle::Nuevo) {
            try {
                CargarDatosFila();
            } catch (const std::exception& e) {
                MostrarError(e, objectName(), QStringLiteral("CargaDatos"));
            }
        }
    } catch (...) {
        // The lists show what was loaded, and choices count from now on.
        terminar();
        // terminar runs exactly once on each path: here before the rethrow, or after the try block
        // when nothing escaped.
        throw;
    }
    terminar();
}

void frmMostrarActividades_M::PintarObligatorios() {
    for (QWidget* w : {static_cast<QWidget*>(cboReglamento), static_cast<QWidget*>(cboProducto),
                       static_cast<QWidget*>(fpCantidad), static_cast<QWidget*>(cboSerTec),
                       static_cast<QWidget*>(cboGarantia),
                       static_cast<QWidget*>(cboTipoActividad_M), static_cast<QWidget*>(fpRegInd)})
        ColorearCampoLista(w, kColorObligatorio);
    ColorearCampo(fpUnidad, kColorSoloLectura);
}

void frmMostrarActividades_M::HabilitarControles(bool habilitado) {
    for (QWidget* w :
         {static_cast<QWidget*>(cboReglamento), static_cast<QWidget*>(fpCantidad),
          static_cast<QWidget*>(cboProducto), static_cast<QWidget*>(cboTipoActividad_M),
          static_cast<QWidget*>(cboGarantia), static_cast<QWidget*>(cboSerTec),
          static_cast<QWidget*>(fpRegInd)})
        w->setEnabled(habilitado);
    fpUnidad->setEnabled(false);
}

// Copies the grid's current row into the rules and then shows the two typed fields; the lists are
// shown later, by terminar's mostrar.
void frmMostrarActividades_M::CargarDatosFila() {
    actividad_->CargaDatos(*rejilla());
    fpCantidad->setText(actividad_->cantidad);
    fpRegInd->setText(actividad_->registro);
}

// The typed fields are read first, so the rules judge what is on screen now. A refusal is shown,
// and false stops the accept.
bool frmMostrarActividades_M::bValidarDatos() {
    leerCampos();
    const std::optional<Rechazo> rechazo = actividad_->bValidarDatos();
    if (!rechazo) return true;
    MostrarRechazo(this, *rechazo);
    return false;
}

CeldasDetalle frmMostrarActividades_M::clavesFila() {
    return actividad_->Claves();
}

// leerCampos runs first, so the remaining cells carry the quantity and registration as typed.
CeldasDetalle frmMostrarActividades_M::restoFila() {
    leerCampos();
    return actividad_->Resto();
}

// The product list is the answer whatever the refusal was.
QWidget* frmMostrarActividades_M::campoTrasRechazo() {
    return cboProducto;
}

}  // namespace pi
