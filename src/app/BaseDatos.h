#pragma once

#include <QString>

#include <functional>

namespace pi {

// The database file in use: set by AbreBD to the default path, replaced by the file the user
// locates when that one is missing. Only AbreBD reads it.
inline QString gRutaBaseDatos;

// The default path: pi.mdb in the program folder (found without regard to letter case).
QString sRutaBaseDatos();

// Opens the database into gBaseDatos and creates a new gAccesoDatos over it. Returns only
// with both in place: a missing file lets the user locate it, a database held by another
// program can be retried; a file of another account (one located too, or one beside it that
// cannot be removed) is refused in plain words and ends the program; every other outcome is
// reported and ends the program. What the engine removes beside the database while it is open,
// a file of another account, is noted in Errores.log.
void AbreBD();
// Ends the program, after saying so in plain words, when pi.ini is missing, cannot be read,
// holds no key or is a file of another account: without the key no database can be opened,
// and with another account's that account could read it. Returns the key otherwise.
QString sExigirClaveBaseDatos();
// Before anything touches pi.mdb (the renewal of its mode, the migration): ends the program,
// after saying so in plain words, when pi.mdb is a file of another account. AbreBD refuses
// such a file too, looking at the very file it opens.
void ExigirBaseDatosPropia();
// Before anything opens the database, with no other copy at work here: in a folder of the
// user's (or a sticky one), a pi.mdb, an engine's file beside it or a previous database the
// migration kept ("PI_OLD" + number + ".MDB") that lets in someone the folder keeps from writing
// (an earlier build installed it readable by all), or that has another name too, gives its place
// to a copy of the folder's mode (renovarFichero). A lock another account took on the old file,
// or a write through its other name, reaches the database no more. A file of another account
// is never made the user's (the engine removes or refuses one beside the database). "" or why
// not.
QString ProtegerBaseDatos();
// Releases gAccesoDatos and closes gBaseDatos; never fails.
void CerrarBaseDatos();
// The one abrupt end: closes the database and ends the program at once, with no exit
// question and no compaction.
[[noreturn]] void TerminarAplicacion();
// The file steps of the compaction; each raises on failure. A test passes its own to make any
// of them fail.
struct PasosCompactacion {
    // Writes a compacted copy of `origen` into the new file `copia`, with the same key.
    std::function<void(const QString& origen, const QString& copia, const QString& clave)> copiar;
    // Raises unless `copia` opens with the key.
    std::function<void(const QString& copia, const QString& clave)> verificar;
    // Puts `copia` in the place of `origen` in one step (the original is never missing).
    std::function<void(const QString& copia, const QString& origen)> reemplazar;
};
PasosCompactacion pasosCompactacionPorDefecto();

// Compacts pi.mdb into a new file beside it and puts that in its place; the file in use is
// replaced only by a copy that opens with the key, so a failure leaves it as it was.
// bSinPreguntar false (the toolbar command): asks first, reports success or the failure.
// True (the exit): no question, no message; a failure only goes to Errores.log.
// Reopens with AbreBD either way.
void CompactarBaseDatos(bool bSinPreguntar,
                        const PasosCompactacion& pasos = pasosCompactacionPorDefecto());

// Deletes what interrupted compactions left in the program folder: only the compaction's own
// work files ("PI_COMPACTA_" + 32 hex digits + ".tmp") and the engine's files beside them,
// never pi.mdb, a kept PI_OLD database or anything else. Failures are ignored. Called only
// while no other copy of the program can be compacting there.
void BorrarRestosCompactacion();

// Ends the program at once and closes nothing (a second copy handing over at start-up,
// before it has opened anything).
[[noreturn]] void TerminarProceso();

// How the program ends at once (the process exits). Tests put in one that throws a marker of
// their own, not derived from std::exception, so that no handler on the way catches it.
// Returns the previous one.
using FinPrograma = std::function<void()>;
FinPrograma fijarFinPrograma(FinPrograma fin);

}  // namespace pi
