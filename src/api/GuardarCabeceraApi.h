#pragma once

#include <QString>

namespace pi {

class EstadoSolicitudes;
class VistaSolicitudes;

// Stores the header of the recognition request shown: its SOLICITUDES row and its
// SOL_NOTIFICACIONES_API row, each inserted when missing and updated otherwise, as one
// transaction (a savepoint when a whole save already holds one). A type 2 request writes the
// certification body and never the union options; a type 3 one the other way round. Sets
// bAltaSolicitud to whether the request had no row. Any failed write undoes both rows, puts
// bAltaSolicitud back, reports under "bGuardarSoli" and gives false.
bool bGuardarSoli(EstadoSolicitudes& estado, VistaSolicitudes& vista);

// The header's own save: bGuardarSoli, then, for a request stored for the first time, the
// list of stored requests reloaded on its last row; the request stays new when the write
// failed ("Hay algunos datos que no se han guardado correctamente."). False when nothing was
// stored.
bool bGuardarCabecera(EstadoSolicitudes& estado, VistaSolicitudes& vista);

}  // namespace pi
