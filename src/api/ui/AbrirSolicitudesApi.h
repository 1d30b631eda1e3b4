#pragma once

#include "operator/GuardadoEditor.h"

#include <QString>

class QWidget;

namespace pi {

// Opens the recognition request editor without blocking for request type 2 or 3 (also
// gTipoSolicitud), with the type's name in its caption and the record detail editors that
// `fabrica` makes; hides `formularioInicio`, which closing the editor shows again.
void AbrirSolicitudesApi(int tipoSolicitud, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio, FabricaDetalle fabrica = {});

}  // namespace pi
