#pragma once

#include "operator/BarraPrincipal.h"
#include "operator/GuardadoEditor.h"

#include <QString>

class QWidget;

namespace pi {

// Opens the operator request editor without blocking, for the activity kind and with the
// request type's name in its caption; closing it shows `formularioInicio` again. No record
// detail editor opens.
void AbrirEditorOperador(const QString& tipoActividad, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio);
// The same, with the record detail editors that `fabrica` makes and the list of a request's
// parcels that `lista` shows, printing its forms through `impresion` and showing the producers
// without parcels through `sinAsignar`.
void AbrirEditorOperadorConDetalle(const QString& tipoActividad,
                                   const QString& Nombre_Tipo_Solicitud, QWidget& formularioInicio,
                                   FabricaDetalle fabrica, ListaExplotacionesPrograma lista = {},
                                   ImpresionPrograma impresion = {},
                                   ListaProductoresSinAsignar sinAsignar = {});

}  // namespace pi
