#pragma once
// Who may write a folder besides the user, and the one mode rule of the files shared there.

#include <QString>

struct stat;

namespace pi {

// Who besides the user may write a folder, that is put names into it and take them away: its
// owner when that is another account (the folder's mode is the owner's to change), the members
// of its group when the group may write it, every account when all may. The one answer the
// single-copy guard, the mode of the files shared there and the renewal of the database at
// start take.
struct OtrosEscritores {
    bool dueno = false;  // another account owns the folder
    bool grupo = false;  // its group may write it
    bool todos = false;  // every account may write it
    // Sticky (01000): each may take away only the names it put there, so no file of the
    // user's there is shared with anyone.
    bool fija = false;
    bool alguno() const { return dueno || grupo || todos; }
};
OtrosEscritores otrosEscritores(const struct stat& carpeta);

// The files that whoever may write a folder shares there (the single-copy lock file, the
// database, its journal and the copies made of it, the error log and the migration's flag) open
// to those accounts and to nobody else: read and write for the owner, for the folder's group
// only when that group may write the folder, for all only when all may, for the owner alone in
// a sticky folder; whatever the umask. Whether `fichero` lets in anyone more (its group's bits
// count only when it has the folder's group).
bool masAbiertoQueSuCarpeta(const struct stat& fichero, const struct stat& carpeta);
// Whether such a file must give its place to a new one before it is used: it lets in more than
// its folder (a folder made narrower after it was made), or has another name too (a hard link,
// which writes to it would reach).
bool compartidoASustituir(const struct stat& fichero, const struct stat& carpeta);
// Takes from the file open as `fd`, described by `fichero`, the bits that let in more than that
// mode; it never widens one.
void estrecharASuCarpeta(int fd, const struct stat& fichero, const struct stat& carpeta);
// Gives a file just made, open as `fd`, that mode, with the folder's group when the group may
// write the folder (without the group's bits when the file cannot have it).
void darModoDeSuCarpeta(int fd, const struct stat& carpeta);
// The same for the file made at `ruta`, by the folder that holds it.
void darModoDeSuCarpeta(int fd, const QString& ruta);
// Makes the new, empty file `ruta` (which must not exist), of that mode from its first byte,
// never through a link. False with `motivo` when it cannot.
bool crearFicheroCompartido(const QString& ruta, QString* motivo);

}  // namespace pi
