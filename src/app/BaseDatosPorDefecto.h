#pragma once

#include "platform/db/Database.h"

#include <functional>

namespace pi {

// Builds the default database at `salida`, keyed with `clave`: the *.sql scripts of
// `carpetaScripts` in name order (each in one transaction), then the code tables' rows from
// its datos/<TABLE>.tsv files (UTF-8, tab-separated, first line the column names, an empty
// field NULL; table and column names must be the schema's), then the saved queries that the
// program rewrites before use. The file appears only when every step succeeded. Raises
// db::Error naming the script or data file that failed.
void crearBaseDatosPorDefecto(const QString& carpetaScripts, const QString& salida,
                              const QString& clave);

// True when the database holds at least one row in a request table (SOLICITUDES or SOL_...).
bool tieneSolicitudes(db::Connection& conn);

// The key of the program folder `carpeta`: the one its pi.ini holds; when it holds none, the
// first line of `ficheroClave` when one is named, else a new random key from the system's
// random source, written to pi.ini before it is returned. A folder keeps its key for ever, so
// every later build keys its databases with the key of the data already there. Raises
// db::Error when pi.ini cannot be written or `ficheroClave` read, and when pi.ini is another
// account's and holds a key (neither taken nor replaced); another account's pi.ini without a
// key gives its place to the user's own.
QString claveCarpetaPrograma(const QString& carpeta, const QString& ficheroClave = {});
// The key the folder's pi.ini holds. Raises db::Error when it holds none or is another
// account's.
QString claveInstalada(const QString& carpeta);

enum class ResultadoInstalacion {
    Instalada,  // pi.mdb the default database, pi.ini with the key, VPIFLAG.TXT there
    ConservadaConSolicitudes,  // the pi.mdb there holds requests: left untouched
    ConservadaIlegible,        // the pi.mdb there does not open (with the key): left untouched
    ConservadaEnUso,           // a copy of the program holds the folder: nothing in it touched
    ConservadaDudosa,          // the folder's lock file may hide a copy (a link, another account's
                               // file...): nothing in it touched
};

// Installs the default database `origen` as pi.mdb in the program folder `carpeta`, with
// pi.ini holding `clave` and the empty VPIFLAG.TXT the migration expects. The folder is taken
// as a copy of the program takes it (CarpetaTomada) before anything in it is looked at, and held
// to the end: a folder a copy holds is left alone, for its connection would stay on a file no
// longer there, and a copy started meanwhile waits for the installation. An existing pi.mdb is
// replaced only when it opens with the key and holds no request, and neither it nor pi.ini is
// written when it already holds what would be written. `motivo` gets why for ConservadaDudosa,
// and for ConservadaIlegible when it is not the key (a file beside it that cannot be removed).
// `conCarpetaTomada` runs with the folder held, after the checks and before pi.mdb is replaced
// (for tests). Raises db::Error when a file cannot be written or the folder cannot be taken; the
// existing pi.mdb is then left as it was.
ResultadoInstalacion instalarBaseDatosPorDefecto(
    const QString& origen, const QString& carpeta, const QString& clave, QString* motivo = nullptr,
    const std::function<void()>& conCarpetaTomada = {});

}  // namespace pi
