/*
 * Edits one commercial-brand row of the grid: the constructor builds a mandatory description and a
 * quantity of eight integer digits, CargarDatosFila copies the row's brand and quantity into the
 * fields, bValidarDatos requires both, and clavesFila hands back brand, quantity and unit together
 * as the row's key cells.
 */
#include "detail/ui/frmMostrarMarcas.h"

#include "app/Globales.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/ReglasOperadores.h"
#include "platform/widgets/CampoTexto.h"

#include <QFormLayout>

namespace pi {

frmMostrarMarcas::frmMostrarMarcas(QWidget* padre)
    : FormularioCantidad("frmMostrarMarcas", QStringLiteral("Detalle de la Marca Comercial"),
                         VarianteEstado::Modificada, padre) {
    fpDescripcion = campoTexto("fpDescripcion", QStringLiteral("Descripción"), 100, true);
    fpDescripcion->setMinimumSize(420, 40);
    // Brands are declared in smaller quantities: eight integer digits.
    crearCantidad(QStringLiteral("Cantidad Envasada"), 8);
}

void frmMostrarMarcas::PintarObligatorios() {
    ColorearCampo(fpDescripcion, kColorObligatorio);
    pintarCantidad();
}

void frmMostrarMarcas::HabilitarControles(bool habilitado) {
    fpDescripcion->setEnabled(habilitado);
    fpCantidad->setEnabled(habilitado);
    // The unit is never editable here, whatever the edit mode.
    fpUnidad->setEnabled(false);
}

void frmMostrarMarcas::CargarDatosFila() {
    fpDescripcion->setText(vDameValorR(*rejilla(), QStringLiteral("T_MARCA_COMERCIAL")).toString());
    cargarCantidad();
}

bool frmMostrarMarcas::bValidarDatos() {
    // The quantity is checked only once the description has passed.
    return bValidarControl(fpDescripcion, QStringLiteral("Descripción")) && bValidarCantidad();
}

CeldasDetalle frmMostrarMarcas::clavesFila() {
    return {{QStringLiteral("T_MARCA_COMERCIAL"), fpDescripcion->text()},
            {QStringLiteral("N_CANTIDAD"), fpCantidad->text()},
            {QStringLiteral("D_UNIDAD"), fpUnidad->text()}};
}

QWidget* frmMostrarMarcas::campoTrasRechazo() {
    return fpDescripcion;
}

}  // namespace pi
