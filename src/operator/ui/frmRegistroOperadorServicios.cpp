// The technical services' courses of the request shown.
#include "operator/ui/frmRegistroOperador.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "operator/EstadoEditor.h"

namespace pi {

void frmRegistroOperador::CargarCursos() {
    try {
        if (gAccesoDatos)
            estado_->cursos.CargarCursos(*gAccesoDatos, texto(QStringLiteral("fpCodigo")));
    } catch (const std::exception& e) {
        MostrarError(e, nombre(), QStringLiteral("CargarCursos"));
    }
}

}  // namespace pi
