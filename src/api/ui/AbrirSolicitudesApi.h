#pragma once

#include "api/ImpresoSolicitudApi.h"
#include "operator/GuardadoEditor.h"

#include <QString>

class QWidget;

namespace pi {

// Opens the recognition request editor without blocking for request type 2 or 3 (also
// gTipoSolicitud), with the type's name in its caption and the record detail editors that
// `fabrica` makes; hides `formularioInicio`, which closing the editor shows again. It prints
// its form through `impresion`, shows the listing of a grouping's parcels by producer through
// `listado` and the producers without parcels through `sinAsignar`.
void AbrirSolicitudesApi(int tipoSolicitud, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio, FabricaDetalle fabrica = {},
                         ImpresionApi impresion = {}, ListadoProductoresApi listado = {},
                         ListaProductoresSinAsignar sinAsignar = {});

}  // namespace pi
