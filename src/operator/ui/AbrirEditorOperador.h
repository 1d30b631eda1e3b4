#pragma once

#include <QString>

class QWidget;

namespace pi {

// Opens the operator request editor without blocking, for the activity kind and with the
// request type's name in its caption; closing it shows `formularioInicio` again.
void AbrirEditorOperador(const QString& tipoActividad, const QString& Nombre_Tipo_Solicitud,
                         QWidget& formularioInicio);

}  // namespace pi
