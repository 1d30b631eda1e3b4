#pragma once

#include <QtGlobal>

namespace pi {

class EstadoEditor;
class VistaEditor;
class ControlesFormulario;
class cClaseDatosDAO;

// Stores the header of the request shown: its SOLICITUDES row, its SOL_NOTIFICACIONES_API
// row (each inserted when missing, updated otherwise) and the declared modifications
// (VistaEditor::bGuardarParametrosDocModificacion), as one transaction (a savepoint inside
// the whole request's save). Sets bAltaSolicitud to whether the request had no row. Any
// failed write, the declaration's included, undoes all three, puts bAltaSolicitud back,
// reports under "bGuardarSoli" and gives false.
bool bGuardarSoli(EstadoEditor& estado, VistaEditor& vista);

// Puts the notification address of the form's fields into the data-access object's
// SOL_NOTIFICACIONES_API row buffer under the request code; both request editors write it so.
void EscribirNotificacion(cClaseDatosDAO& dao, const ControlesFormulario& vista, qint64 codigo);

}  // namespace pi
