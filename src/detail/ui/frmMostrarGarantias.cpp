/*
 * A quantity form with one guarantee list. Its quantity and unit fields, with their loading and
 * checking, come from FormularioCantidad. cargarListas fills the list with the product's
 * guarantees, each carrying its key. CargarDatosFila selects the row's guarantee by its exact
 * text. The guarantee's description and key form the row's key cells, and the write goes in two
 * stages: the quantity first, then the unit.
 */
#include "detail/ui/frmMostrarGarantias.h"

#include "app/Globales.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/ReglasOperadores.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Estilo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace pi {

frmMostrarGarantias::frmMostrarGarantias(QWidget* padre)
    : FormularioCantidad("frmMostrarGarantias",
                         QStringLiteral("Detalle de la Identificación de Garantía"),
                         VarianteEstado::Modificada, padre) {
    cboGarantia = new QComboBox(campos()->parentWidget());
    cboGarantia->setObjectName(QStringLiteral("cboGarantia"));
    cboGarantia->setMinimumWidth(320);
    lblGarantia = new QLabel(QStringLiteral("Identificación garantía"), campos()->parentWidget());
    lblGarantia->setObjectName(QStringLiteral("lblGarantia"));
    estilo::pintarTitulo(lblGarantia);
    campos()->addRow(lblGarantia, cboGarantia);
    crearCantidad(QStringLiteral("Cantidad"), 16);
    // Only a change of choice marks an edit; cargarListas blocks this signal while it refills.
    connect(cboGarantia, &QComboBox::currentIndexChanged, this, [this] { marcarEditado(); });
}

void frmMostrarGarantias::cargarListas() {
    // Blocking keeps the clear, the additions and the reset to no choice from marking the form as
    // edited.
    const QSignalBlocker bloqueo(cboGarantia);
    cboGarantia->clear();
    for (const ElementoLista& g : GarantiasDeProducto(baseDatosAbierta(), codProducto()))
        cboGarantia->addItem(g.texto, QVariant::fromValue<qint64>(g.clave));
    cboGarantia->setCurrentIndex(-1);
}

void frmMostrarGarantias::PintarObligatorios() {
    ColorearCampo(cboGarantia, kColorObligatorio);
    pintarCantidad();
}

void frmMostrarGarantias::HabilitarControles(bool habilitado) {
    cboGarantia->setEnabled(habilitado);
    lblGarantia->setEnabled(habilitado);
    fpCantidad->setEnabled(habilitado);
    // The unit is never editable, whatever habilitado is.
    fpUnidad->setEnabled(false);
}

void frmMostrarGarantias::CargarDatosFila() {
    // A guarantee the product no longer allows is not found: nothing is chosen.
    cboGarantia->setCurrentIndex(
        cboGarantia->findText(vDameValorR(*rejilla(), QStringLiteral("D_GARANTIA")).toString(),
                              Qt::MatchExactly | Qt::MatchCaseSensitive));
    cargarCantidad();
}

// The check stops at the first failure, so the quantity is not checked while no guarantee is
// chosen.
bool frmMostrarGarantias::bValidarDatos() {
    return bValidarControl(cboGarantia, QStringLiteral("Identificación de garantía")) &&
           bValidarCantidad();
}

CeldasDetalle frmMostrarGarantias::clavesFila() {
    // With no guarantee chosen, no key cells are given.
    if (cboGarantia->currentIndex() < 0) return {};
    return {{QStringLiteral("D_GARANTIA"), cboGarantia->currentText()},
            {QStringLiteral("C_GARANTIA"), cboGarantia->currentData()}};
}

// The first stage writes N_CANTIDAD alone, and the second writes the unit from restoFila.
EtapasDetalle frmMostrarGarantias::etapasFila() {
    return {{{QStringLiteral("N_CANTIDAD"), fpCantidad->text()}}, restoFila()};
}

CeldasDetalle frmMostrarGarantias::restoFila() {
    return {{QStringLiteral("D_UNIDAD"), fpUnidad->text()}};
}

QWidget* frmMostrarGarantias::campoTrasRechazo() {
    // A refused key sends the user back to the guarantee list, and any other refusal to the
    // quantity.
    return bClaveRechazada() ? static_cast<QWidget*>(cboGarantia) : fpCantidad;
}

}  // namespace pi
