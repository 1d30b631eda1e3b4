#pragma once

#include "operator/GuardadoEditor.h"

#include <QString>

class QWidget;

namespace pi {

// Opens the operator request editor without blocking, for the activity kind and with the
// request type's name in its caption; closing it shows `formularioInicio` again. No record
// detail editor opens.
void AbrirEditorOperador(const QString& tipoActividad, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio);
// The same, with the record detail editors that `fabrica` makes.
void AbrirEditorOperadorConDetalle(const QString& tipoActividad,
                                   const QString& Nombre_Tipo_Solicitud, QWidget& formularioInicio,
                                   FabricaDetalle fabrica);

}  // namespace pi
