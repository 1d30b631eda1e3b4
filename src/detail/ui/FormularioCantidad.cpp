/*
 * Shared base for detail editors that declare a quantity of the handed product. It creates the
 * quantity field and a disabled unit field, fills them on load after the row, and checks that the
 * quantity is present and above zero.
 */
#include "detail/ui/FormularioCantidad.h"

#include "app/Globales.h"
#include "app/Mensajes.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/Validadores.h"
#include "common/ui/Foco.h"
#include "common/ui/Validacion.h"
#include "detail/ReglasOperadores.h"
#include "platform/widgets/CampoTexto.h"

namespace pi {

void FormularioCantidad::crearCantidad(const QString& etiqueta, int enteros) {
    // The unit field is created disabled, so it only shows the product's unit and never takes
    // input.
    fpCantidad = campoCantidad(etiqueta, enteros);
    fpUnidad = campoTexto("fpUnidad", QStringLiteral("Unidad medida"), 50, true);
    fpUnidad->setEnabled(false);
}

void FormularioCantidad::cargarControles() {
    HabilitarControles(modo() != ModoDetalle::Ver);
    PintarObligatorios();
    cargarListas();
    // The unit is set after the row loads, so the shown unit always comes from the product handed
    // in through LetCodProducto.
    if (modo() != ModoDetalle::Nuevo) CargarDatosFila();
    cargarUnidad();
}

void FormularioCantidad::fpCantidad_Validate(bool& cancelar) {
    // Runs the validation hook installed on the field itself.
    fpCantidad->alValidar()(cancelar);
}

void FormularioCantidad::cargarUnidad() {
    fpUnidad->setText(UnidadDeProducto(baseDatosAbierta(), sCodProducto_));
}

void FormularioCantidad::cargarCantidad() {
    fpCantidad->setText(CantidadMostrada(vDameValorR(*rejilla(), QStringLiteral("N_CANTIDAD"))));
}

void FormularioCantidad::pintarCantidad() {
    ColorearCampo(fpCantidad, kColorObligatorio);
    ColorearCampo(fpUnidad, kColorSoloLectura);
}

bool FormularioCantidad::bValidarCantidad() {
    if (!bValidarControl(fpCantidad, QStringLiteral("Cantidad"))) return false;
    // First the required check through bValidarControl, then the value must exceed zero; a zero
    // quantity passes the first check and is refused here.
    if (CantidadMayorQueCero(fpCantidad->text())) return true;
    sMostrarMensaje(QStringLiteral("Debe introducir una cantidad mayor que cero."),
                    QStringLiteral("M"));
    DarFoco(fpCantidad);
    return false;
}

}  // namespace pi
