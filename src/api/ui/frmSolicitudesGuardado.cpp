// The save: the form gives the core its form-wide checks; the driver does the rest.
#include "api/GuardarSolicitudApi.h"
#include "api/ui/frmSolicitudes.h"
#include "common/ui/Validacion.h"

namespace pi {

bool frmSolicitudes::bValidarControles() {
    return pi::bValidarControles();
}

bool frmSolicitudes::Validar() {
    return pi::Validar(this);
}

bool frmSolicitudes::GuardarTodo(const QString& sModo) {
    return guardado_->GuardarTodo(sModo);
}

bool frmSolicitudes::bGuardar(int numero) {
    return guardado_->bGuardar(numero);
}

}  // namespace pi
