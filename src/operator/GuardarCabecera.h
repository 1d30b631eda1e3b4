#pragma once

namespace pi {

class EstadoEditor;
class VistaEditor;

// Stores the header of the request shown: its SOLICITUDES row, its SOL_NOTIFICACIONES_API
// row (each inserted when missing, updated otherwise) and the declared modifications
// (VistaEditor::bGuardarParametrosDocModificacion), as one transaction (a savepoint inside
// the whole request's save). Sets bAltaSolicitud to whether the request had no row. Any
// failed write, the declaration's included, undoes all three, puts bAltaSolicitud back,
// reports under "bGuardarSoli" and gives false.
bool bGuardarSoli(EstadoEditor& estado, VistaEditor& vista);

}  // namespace pi
