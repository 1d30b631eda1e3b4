/*
 * Edit form for one homogeneous crop unit row, built on FormularioDetalle. The constructor creates
 * the description and observations fields, and the overridden hooks colour, enable, load, validate
 * and hand back those two fields. The description is returned as the row's key cell and the
 * observations as the rest of the row.
 */
#include "detail/ui/frmMostrarUHC.h"

#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/ui/Validacion.h"
#include "common/ui/Foco.h"
#include "platform/widgets/CampoTexto.h"

namespace pi {

frmMostrarUHC::frmMostrarUHC(QWidget* padre)
    : FormularioDetalle("frmMostrarUHC", QStringLiteral("de Unidades Homogéneas de Cultivo"),
                        VarianteEstado::Modificada, padre) {
    fpDescrip = campoTexto("fpDescrip", QStringLiteral("Descripción"), 60, true);
    fpObserv = campoTexto("fpObserv", QStringLiteral("Observaciones"), 200, true);
    fpDescrip->setMinimumWidth(420);
    // The observations box is at least twice the description's hinted height; a 24 px hint gives
    // 48 px.
    fpObserv->setMinimumHeight(2 * fpDescrip->sizeHint().height());
}

void frmMostrarUHC::PintarObligatorios() {
    ColorearCampo(fpDescrip, kColorObligatorio);
}

void frmMostrarUHC::HabilitarControles(bool habilitado) {
    // While LetCapar(true) is in force, the description stays disabled even when the form as a
    // whole is enabled.
    fpDescrip->setEnabled(habilitado && !bCaparDescrip_);
    fpObserv->setEnabled(habilitado);
}

void frmMostrarUHC::CargarDatosFila() {
    fpDescrip->setText(vDameValorR(*rejilla(), QStringLiteral("D_UHC")).toString());
    fpObserv->setText(vDameValorR(*rejilla(), QStringLiteral("T_OBSERVACIONES")).toString());
}

bool frmMostrarUHC::bValidarDatos() {
    return bValidarControl(fpDescrip, QStringLiteral("Descripción"));
}

CeldasDetalle frmMostrarUHC::clavesFila() {
    // Only the description goes in as a key cell; the observations are returned separately by
    // restoFila.
    return {{QStringLiteral("D_UHC"), fpDescrip->text()}};
}

CeldasDetalle frmMostrarUHC::restoFila() {
    return {{QStringLiteral("T_OBSERVACIONES"), fpObserv->text()}};
}

QWidget* frmMostrarUHC::campoTrasRechazo() {
    return fpDescrip;
}

}  // namespace pi
