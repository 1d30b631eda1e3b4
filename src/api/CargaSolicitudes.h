#pragma once

#include <QtGlobal>

namespace pi {

class EstadoSolicitudes;
class Rejilla;
class VistaSolicitudes;
struct DatosRejilla;

// The loads of the recognition request editor. A load writes nothing to the database (the
// parcels' saved query is rewritten only when its stored text is not the program's), except
// that a stored request's numbers wider than the export file's fields are given again
// (AjustarClavesSolicitud) before its sections are read.

// The activity type under which these requests list their documents: C_TIPOACT of the first
// TIPOS_ACTIVIDADES row of T_TIPOPRODUCTO 'N', 0 when none. Failures raise.
qint16 leerTipoActividadDocumentos();
// The request code shown (fpCodigo) as a number; 0 for an empty or unreadable text.
qint64 codigoMostrado(const VistaSolicitudes& vista);

// Reloads one section (found by its grid) from the database: the request list by the type
// (its current row kept within its rows, row 1 when it had none) and the changed flag
// handed in cleared; any other section by the code shown, its first row current, its
// toolbar browsing and its flag cleared. A failure is reported without blocking and leaves
// flag and toolbar as they were.
void CargajgrRejilla(EstadoSolicitudes& estado, VistaSolicitudes& vista, Rejilla& rejilla,
                     DatosRejilla& datos, bool& bCambio);
// The same by section number, with its own grid, data and flag.
void CargarSeccion(EstadoSolicitudes& estado, VistaSolicitudes& vista, int numero);
// The sections of the request type, then the documents.
void RecargarSecciones(EstadoSolicitudes& estado, VistaSolicitudes& vista);
// Shows the stored request of the list's current row (or of the code shown), header and
// sections; a code no longer stored starts a new request. A failure is reported and leaves
// the request counted as changed and not loaded (no save writes it).
void CargaDatos(EstadoSolicitudes& estado, VistaSolicitudes& vista);
// Starts a new request after the stored ones: next code, the type's empty sections and its
// skeleton documents, browsing and unchanged. Undoing a new request clears it the same way
// but leaves the list's position and the person type.
void NuevaSolicitud(EstadoSolicitudes& estado, VistaSolicitudes& vista, bool deshaciendo = false);
// The minimum producers at the date of the request shown (none without a date).
void ActualizarMinProductores(EstadoSolicitudes& estado, const VistaSolicitudes& vista);

}  // namespace pi
