/*
 * Hands the request's code to BorrarFilasSinSolicitud with the operator form and the Form_Unload
 * origin.
 */
#include "operator/CierreSolicitud.h"

#include "app/BorrarSolicitud.h"
#include "operator/EstadoEditor.h"

namespace pi {

bool DescartarSolicitudNoGuardada(qint64 codigo) {
    return BorrarFilasSinSolicitud(codigo, kFormularioOperador, QStringLiteral("Form_Unload"));
}

}  // namespace pi
