#pragma once

#include <QStringList>

#include <functional>

namespace pi {

// The migration of a previous database into the installed one, as the start-up runs it:
// true to go on, false when the program must end (the migration has shown its own
// messages). None means nothing to migrate.
using PasoMigracion = std::function<bool()>;

// True when VERSIONES holds the running program's version. An empty VERSIONES gives false
// and nothing else; a different version (an empty one included) shows "Error Crítico:
// incompatibilidad de versiones (stored/program)" and ends the program; a failure is reported
// ("Funciones", "bComprobarVersion") and gives false.
bool bComprobarVersion();

// Deletes a lock file "Pi.ldb" left in the program folder, ignoring every failure. It never
// touches a file of the database engine (journal, -wal, -shm): those hold data.
void BorrarFicheroBloqueo();

// A row of TIPOS_SOLICITUDES as the start-up list offers it.
struct TipoSolicitudLista {
    int codigo = 0;
    QString nombre;
};

// The rows of TIPOS_SOLICITUDES as the start-up list shows them: highest code first.
// Raises 3021 when the table is empty.
QList<TipoSolicitudLista> TiposSolicitudEnLista();

// Writes the program's version into every row of VERSIONES.
void ActualizarVersionBaseDatos();

// Adds the text column RECINTO to SOL_PARCELAS_API and SOL_EXPLOTACIONES_AGRARIAS where it
// is missing. Never fails: a table that cannot take it is left as it is.
void AnadirColumnaRecinto();

}  // namespace pi
