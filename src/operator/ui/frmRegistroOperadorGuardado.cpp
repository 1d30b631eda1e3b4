// The save of the request: the form hands it to the core and gives it its checks.
#include "operator/ui/frmRegistroOperador.h"

#include "common/ui/Validacion.h"
#include "operator/GuardarSolicitud.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Pestanas.h"

#include <QLabel>

namespace pi {

bool frmRegistroOperador::bGuardar(int numero) {
    return guardar_->bGuardar(numero);
}

bool frmRegistroOperador::bGuardarTodo() {
    return guardar_->bGuardarTodo();
}

std::optional<qint64> frmRegistroOperador::guardarServTEC_parcial(
    std::optional<qint64> clave, const std::function<void(qint64)>& paso) {
    // Without a step callback, the core runs with none.
    if (!paso) return guardar_->guardarServTEC_parcial(clave);
    // The adapter passes each saved key on, or 0 when there is none, and returns true every time.
    // It holds paso by reference, so it is valid only during this call.
    return guardar_->guardarServTEC_parcial(clave, [&](std::optional<qint64> guardada) {
        paso(guardada.value_or(0));
        return true;
    });
}

bool frmRegistroOperador::bValidarDatosSolicitud() {
    return guardar_->bValidarDatosSolicitud();
}

bool frmRegistroOperador::bValidarControles() {
    return pi::bValidarControles();
}

bool frmRegistroOperador::Validar() {
    return pi::Validar(this);
}

bool frmRegistroOperador::productoresActivos() const {
    // This is false when the tab control is absent or its first tab is disabled.
    return vstPestActiv && vstPestActiv->isTabEnabled(0);
}

void frmRegistroOperador::validarCampo(const QString& nombre, bool& cancelar) {
    auto* campo = findChild<CampoTexto*>(nombre);
    // When there is no CampoTexto of that name, or it has no validation handler, cancelar is left
    // untouched.
    if (campo && campo->alValidar()) campo->alValidar()(cancelar);
}

QString frmRegistroOperador::director() const {
    return lblNomDirector ? lblNomDirector->text() : QString();
}

bool frmRegistroOperador::registroApiVisible() const {
    const QWidget* marco = findChild<QWidget*>(QStringLiteral("fraCodigoAPI"));
    // isHidden looks only at the frame's own state. A frame not hidden itself counts as visible
    // even while a containing page is out of view.
    return marco && !marco->isHidden();
}

}  // namespace pi
