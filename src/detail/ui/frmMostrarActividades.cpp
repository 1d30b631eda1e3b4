/*
 * Edits a request's activity: a regulation list, a product list that depends on it, the quantity,
 * and a unit taken from the product. Both lists start with a blank item keyed 0 and keep each
 * entry's key as item data, which elegido turns into an optional key. An index change runs the
 * matching _Click handler: a regulation reloads the products, a product fills the unit.
 * cargarControles fills the regulations before the row is loaded so its name can be found, and
 * bRecargandoProductos tells the product handler when a product was picked by the reload rather
 * than by the user.
 */
#include "detail/ui/frmMostrarActividades.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/ReglasActividad.h"
#include "platform/widgets/CampoTexto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>

namespace pi {

namespace {

void llenar(QComboBox* combo, const std::vector<ElementoLista>& elementos) {
    // Clearing and refilling would emit currentIndexChanged and run the _Click handlers halfway
    // through; blocked, they only run for selections made after the fill.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    combo->addItem(QString(), QVariant::fromValue<qint64>(0));
    for (const ElementoLista& e : elementos)
        combo->addItem(e.texto, QVariant::fromValue<qint64>(e.clave));
    combo->setCurrentIndex(-1);
}

QComboBox* lista(QWidget* padre, const char* nombre) {
    auto* combo = new QComboBox(padre);
    combo->setObjectName(QString::fromLatin1(nombre));
    combo->setMinimumWidth(320);
    return combo;
}

}  // namespace

frmMostrarActividades::frmMostrarActividades(QWidget* padre)
    : FormularioDetalle("frmMostrarActividades", QStringLiteral("Detalle de la Actividad"),
                        VarianteEstado::Modificada, padre) {
    cboReglamento = lista(campos()->parentWidget(), "cboReglamento");
    anadirCampo(QStringLiteral("Cultivo o Reglamento"), cboReglamento);
    cboProducto = lista(campos()->parentWidget(), "cboProducto");
    anadirCampo(QStringLiteral("Producto"), cboProducto);
    fpCantidad = campoCantidad(QStringLiteral("Cantidad Estimada"), 16);
    fpUnidad = campoTexto("fpUnidad", QStringLiteral("Unidad medida"), 50, false);

    // Any index change, by the user or by code such as CargarDatosFila, reaches the handler.
    connect(cboReglamento, &QComboBox::currentIndexChanged, this, [this] {
        sinFallos(cboReglamento, QStringLiteral("_Click"), [&] { cboReglamento_Click(); });
    });
    connect(cboProducto, &QComboBox::currentIndexChanged, this, [this] {
        sinFallos(cboProducto, QStringLiteral("_Click"), [&] { cboProducto_Click(); });
    });
}

std::optional<qint64> frmMostrarActividades::elegido(const QComboBox* combo) {
    // The blank item counts as none by its empty text, so its key 0 is never returned.
    if (combo->currentIndex() < 0 || combo->currentText().isEmpty()) return std::nullopt;
    return combo->currentData().toLongLong();
}

void frmMostrarActividades::cargarProductos(qint64 reglamento) {
    // A regulation without a product to list shows the blank item alone.
    llenar(cboProducto, ListaProductosReglamento(baseDatosAbierta(), reglamento));
}

void frmMostrarActividades::cargarControles() {
    HabilitarControles(modo() != ModoDetalle::Ver);
    PintarObligatorios();
    llenar(cboReglamento, ListaReglamentos(baseDatosAbierta()));
    cboProducto->setEnabled(false);
    // A new row stops here, with both lists unselected and products disabled until a regulation is
    // chosen.
    if (modo() == ModoDetalle::Nuevo) return;
    try {
        CargarDatosFila();
    } catch (const std::exception& e) {
        // A failed row load is reported, and the window stays open with whatever was already set.
        MostrarError(e, objectName(), QStringLiteral("CargaDatos"));
    }
}

void frmMostrarActividades::PintarObligatorios() {
    for (QWidget* w : {static_cast<QWidget*>(cboReglamento), static_cast<QWidget*>(cboProducto),
                       static_cast<QWidget*>(fpCantidad)})
        ColorearCampo(w, kColorObligatorio);
    ColorearCampo(fpUnidad, kColorSoloLectura);
}

void frmMostrarActividades::HabilitarControles(bool habilitado) {
    cboReglamento->setEnabled(habilitado);
    cboProducto->setEnabled(habilitado);
    fpCantidad->setEnabled(habilitado);
    fpUnidad->setEnabled(false);
}

void frmMostrarActividades::CargarDatosFila() {
    Rejilla& r = *rejilla();
    const QVariant codigo = vDameValorR(r, QStringLiteral("C_REGLAMENTO"));
    // Selecting the regulation runs cboReglamento_Click, which loads its products; that is what
    // lets the product name be found below. A name not found gives -1, nothing selected.
    if (const auto nombre = NombreReglamento(baseDatosAbierta(), codigo.toLongLong()))
        cboReglamento->setCurrentIndex(cboReglamento->findText(*nombre, Qt::MatchExactly));
    cboProducto->setCurrentIndex(cboProducto->findText(
        vDameValorR(r, QStringLiteral("D_PRODUCTO")).toString(), Qt::MatchExactly));
    fpCantidad->setText(
        sFormatearDecimal(vDameValorR(r, QStringLiteral("N_CANTIDAD")).toString(), 16, 2, true));
    fpUnidad->setText(vDameValorR(r, QStringLiteral("D_UNIDAD")).toString());
    if (modo() == ModoDetalle::Cambiar) {
        // Only the quantity of a stored activity can change.
        cboReglamento->setEnabled(false);
        cboProducto->setEnabled(false);
    }
}

void frmMostrarActividades::cboReglamento_Click() {
    const std::optional<qint64> reglamento = elegido(cboReglamento);
    // A viewed row only reloads the products so the stored one can be shown; nothing is marked
    // changed.
    if (modo() == ModoDetalle::Ver) {
        if (reglamento) cargarProductos(*reglamento);
        return;
    }
    if (bRecargandoProductos) return;
    marcarEditado();
    // Set around the reload so the product handler, run by the reload's own selection, fills the
    // unit without marking the editor a second time.
    bRecargandoProductos = true;
    if (reglamento) cargarProductos(*reglamento);
    cboProducto->setEnabled(reglamento.has_value());
    // A count of 2 means the blank item plus one product, which is then chosen: blank, P gives
    // index 1. With more products, or no regulation, nothing is selected.
    cboProducto->setCurrentIndex(reglamento && cboProducto->count() == 2 ? 1 : -1);
    bRecargandoProductos = false;
}

void frmMostrarActividades::cboProducto_Click() {
    if (!elegido(cboReglamento)) {
        cboProducto->setEnabled(false);
        return;
    }
    cboProducto->setEnabled(modo() != ModoDetalle::Ver);
    if (modo() == ModoDetalle::Ver) return;
    // The unit is set only when a product is chosen and UnidadProducto finds one; otherwise the
    // unit text stays.
    if (const std::optional<qint64> producto = elegido(cboProducto))
        if (const auto unidad = UnidadProducto(baseDatosAbierta(), *producto))
            fpUnidad->setText(*unidad);
    if (!bRecargandoProductos) marcarEditado();
}

void frmMostrarActividades::fpCantidad_Validate(bool& cancelar) {
    // Runs the check campoCantidad installed on the field, the same one that leaving it runs.
    fpCantidad->alValidar()(cancelar);
}

bool frmMostrarActividades::bValidarDatos() {
    // The checks stop at the first refusal: the regulation, the product, then the quantity.
    if (!bValidarControl(cboReglamento, QStringLiteral("Reglamento")) ||
        !bValidarControl(cboProducto, QStringLiteral("Producto")) ||
        !bValidarControl(fpCantidad, QStringLiteral("Cantidad Estimada")))
        return false;
    if (!CantidadMayorQueCero(fpCantidad->text())) {
        DarFoco(fpCantidad);
        sMostrarMensaje(QStringLiteral("Debe introducir una Cantidad Estimada mayor que cero."),
                        QStringLiteral("M"));
        return false;
    }
    // ReglaUnCultivo gets the request code and regulation name; an empty answer passes, and any
    // text is the refusal shown.
    const QString rechazo =
        ReglaUnCultivo(baseDatosAbierta(), sCodSolicitud_, cboReglamento->currentText());
    if (rechazo.isEmpty()) return true;
    DarFoco(cboReglamento);
    sMostrarMensaje(rechazo, QStringLiteral("M"));
    return false;
}

CeldasDetalle frmMostrarActividades::clavesFila() {
    CeldasDetalle celdas;
    // Regulation cells appear only when its name is found; a chosen product always gives
    // D_PRODUCTO, but C_PRODUCTO only when CodigoProducto finds a code. Nothing chosen gives no
    // cells.
    if (const std::optional<qint64> reglamento = elegido(cboReglamento)) {
        if (const auto nombre = NombreReglamento(baseDatosAbierta(), *reglamento)) {
            celdas.emplace_back(QStringLiteral("C_REGLAMENTO"), *reglamento);
            celdas.emplace_back(QStringLiteral("D_REGLAMENTO"), *nombre);
        }
    }
    if (const std::optional<qint64> producto = elegido(cboProducto)) {
        if (const auto codigo = CodigoProducto(baseDatosAbierta(), *producto))
            celdas.emplace_back(QStringLiteral("C_PRODUCTO"), *codigo);
        celdas.emplace_back(QStringLiteral("D_PRODUCTO"), cboProducto->currentText());
    }
    return celdas;
}

CeldasDetalle frmMostrarActividades::restoFila() {
    return {{QStringLiteral("N_CANTIDAD"), fpCantidad->text()},
            {QStringLiteral("D_UNIDAD"), fpUnidad->text()}};
}

// After the grid refuses the row, the focus goes to the product list.
QWidget* frmMostrarActividades::campoTrasRechazo() {
    return cboProducto;
}

}  // namespace pi
