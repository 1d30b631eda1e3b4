#include "operator/CierreSolicitud.h"

#include "app/Errores.h"
#include "app/Globales.h"
#include "app/BorrarSolicitud.h"
#include "common/Comun.h"
#include "operator/EstadoEditor.h"
#include "platform/db/Database.h"

#include <QString>

namespace pi {

bool DescartarSolicitudNoGuardada(qint64 codigo) {
    try {
        const QVariant guardada = baseDatosAbierta().scalar(
            QStringLiteral("SELECT COUNT(*) FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), {codigo});
        if (guardada.toLongLong() > 0) return true;
    } catch (const std::exception& e) {
        MostrarError(e, kFormularioOperador, QStringLiteral("Form_Unload"));
        return false;
    }
    return BorrarSolicitud(1, QString::number(codigo), kFormularioOperador);
}

}  // namespace pi
