#pragma once

#include <QString>

#include <sys/types.h>

namespace pi {

// The program folder: where pi.mdb, pi.ini, Errores.log and the migration files live.
// It is the executable's folder, from the system's link to it whatever bytes its name holds
// (never the working folder); tests point it at a temporary folder of their own.
QString carpetaPrograma();
void fijarCarpetaPrograma(const QString& carpeta);
// The bytes that name `ruta` in any process. A path under a folder reached through
// /proc/self/fd/N (the program folder whose name is not UTF-8) names nothing in another
// process: it is given with the folder's real name. Any other path as QFile::encodeName gives.
QByteArray rutaNativa(const QString& ruta);
// `ruta` as the user knows it, for messages: the folder's real name where it is reached through
// /proc/self/fd/N, a part of it that is not UTF-8 read as Latin-1.
QString rutaParaMostrar(const QString& ruta);
// A file of the program folder, found without regard to letter case ("PI.MDB" is pi.mdb).
// When no such file exists, the path with the name as given.
QString rutaEnPrograma(const QString& nombre);
// Same, for any folder.
QString rutaSinMayusculas(const QString& carpeta, const QString& nombre);

// The database key, read from pi.ini in the program folder ([BaseDatos] Clave=…); empty when
// there is none. The key lives only there: never in the code, a build file or a command line.
QString claveBaseDatos();
// The same, from pi.ini in any folder.
QString claveBaseDatosEn(const QString& carpeta);

// What reading the key found, so that a missing or unreadable pi.ini is told apart from a
// key the database refuses. A pi.ini of another account (Ajena) gives no key: its owner chose
// it, and could read everything written with it.
struct LecturaClave {
    enum class Estado { Leida, SinFichero, Ilegible, SinClave, Ajena };
    Estado estado = Estado::SinFichero;
    QString clave;          // only when Leida
    QString ruta;           // the pi.ini looked at
    QString motivo;         // why it cannot be read, in words for the user, when Ilegible
    uid_t dueno = 0;        // when Ajena, the account that owns it
    bool conClave = false;  // when Ajena, whether it holds a key
};
// The file read is the one whose owner is looked at (one descriptor), never one put at the
// name in between.
LecturaClave leerClaveBaseDatos(const QString& carpeta);
// Writes the key into the folder's pi.ini, keeping its other lines: pi.ini is replaced by a
// file of the user's own, readable by its owner alone from its first byte, once that file is
// whole on the disk and gives the key back (an owner-only pi.ini of the user's that holds that
// very text already is left as it is). A pi.ini that is a link, or no file, is refused and
// nothing is written. Empty when written or left; otherwise why not, in words for the user
// (textoSinEspacio for a full disk), and pi.ini as it was.
[[nodiscard]] QString escribirClaveBaseDatos(const QString& carpeta, const QString& clave);
// For a process that holds the key in memory: no core dump of it, now or on a later crash.
void impedirVolcadosMemoria();
// The heap keeps what the process frees, up to some hundreds of MB, for what it allocates next
// instead of giving it back to the system: an import of 100,000 rows frees over 100 MB at
// once, and a page taken back from the system costs more than the work done on it (a busy
// machine makes it worse), so the next import would pay for every page again. Only the
// first call does anything.
void conservarMemoriaLiberada();

// "4.0.0": major, minor and revision joined by points.
QString versionPrograma();
// The program's name for the window system and the title of untitled system messages.
inline constexpr const char* kTituloAplicacion = "ZERVA_REDIR";
// The program's title: the start-up window's caption and that of every message and question.
inline constexpr const char* kTituloVentanas = "Dudozazera Varovodaz de Brenovia";

}  // namespace pi
