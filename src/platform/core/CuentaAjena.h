#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

struct stat;

namespace pi {

// The program uses no key and no database of another account of the computer: that account
// could read everything written with them. The owner of a file the program opened (`datos`,
// from fstat of its descriptor) when it is a file of another account; nothing for a file of
// its own, or for what is no file.
std::optional<uid_t> cuentaAjena(const struct stat& datos);
// The account's name as the system knows it; "número N" when it knows none.
QString nombreCuenta(uid_t cuenta);
// What the program says when `ruta` (pi.ini or the database) is a file of the account `dueno`:
// the file, whose it is, why it is not used and what to do.
QString textoFicheroDeOtraCuenta(const QString& ruta, uid_t dueno);
// What stands at a name, as the program tells it: a file, or what is none (a link, a folder, a
// named pipe, a socket, a device).
enum class ClaseFichero { Fichero, Enlace, Carpeta, Tuberia, Socket, Dispositivo };
ClaseFichero claseFichero(mode_t modo);
// What it says when something of `dueno` (a file, or `clase`) stands at `ruta`, a name the
// database engine keeps beside the database for its journal, and the program cannot remove it:
// what and whose it is, why it is not used and that the one who administers the computer can
// remove it.
QString textoAnexoDeOtraCuenta(const QString& ruta, uid_t dueno,
                               ClaseFichero clase = ClaseFichero::Fichero);
// The note it keeps when it removed such a thing.
QString textoAnexoAjenoQuitado(const QString& ruta, uid_t dueno,
                               ClaseFichero clase = ClaseFichero::Fichero);

}  // namespace pi
