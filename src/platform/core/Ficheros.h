#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <QFile>

#include <optional>

class QFileDevice;
struct stat;

namespace pi {

// Moves origen to destino; an existing destino is replaced in one step (rename), so it is
// never missing nor half written. On failure both stay as they were and `motivo` says why
// (textoSinEspacio(destino) for want of space).
bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo);

// A write the disk has no room for is told in one way, naming the file the user knows:
// "No queda espacio en el disco para escribir el fichero «ruta»."
QString textoSinEspacio(const QString& ruta);
// Whether `motivo` is that text.
bool esTextoSinEspacio(const QString& motivo);
// "que: motivo." for a reason these functions give; a disk without room has a sentence of its
// own after "que.".
QString conMotivo(const QString& que, const QString& motivo);
// Whether the last failed write, flush or sync of `f` failed for want of space.
bool sinEspacio(const QFileDevice& f);
// Why that failure happened: textoSinEspacio(nombre) for want of space, else the file's own
// reason, in the user's words when it is one of textoErrorSistema's.
QString motivoFallo(const QFileDevice& f, const QString& nombre);

// The system's reason for the error number `numero` (errno) in the user's words, as every
// message of the program gives it: the system's own text is English.
QString textoErrorSistema(int numero);

// Writes the whole of `datos`. A short write is taken up again, so that a failure is the
// system's own (f.error(), sinEspacio) rather than a count that came up short.
bool escribirEntero(QFileDevice& f, QByteArrayView datos);
// Puts what `f` wrote on the disk (fsync) before anyone is told it is written. False with
// `motivo` when the system cannot: textoSinEspacio(nombre) for want of space.
bool asegurarEnDisco(QFileDevice& f, const QString& nombre, QString* motivo);
// The same for the entries of `carpeta`, so that a file renamed into it keeps its new name.
bool asegurarCarpetaEnDisco(const QString& carpeta, QString* motivo);

// Creates the file named f.fileName(), which must not exist yet, and opens it for unbuffered
// writing, readable and writable by its owner alone from its first byte whatever the umask.
// False with `motivo` when it cannot: textoSinEspacio(nombre) when the disk has no room even
// for a new name.
bool crearFicheroPropio(QFile& f, const QString& nombre, QString* motivo);

// Opens `ruta` with `banderas` (O_WRONLY | O_APPEND | O_CREAT, O_WRONLY | O_TRUNC...) never
// through a link, and only when it is a file: a link, a pipe, a device or a socket in its place
// is left as it is and never waited on. Opened for writing, it is a file of the program folder
// (Errores.log, VPIFLAG.TXT): one it makes has its folder's mode (darModoDeSuCarpeta) from its
// first byte whatever the umask, one of the user's that lets in more is narrowed to it, and one
// that has another name too (a hard link) or is another account's is refused before anything is
// written or emptied. The descriptor (closed on exec), or -1 with `motivo` in the user's words;
// `otraCosa`, when given, says whether the refusal is for what stands at the name.
int abrirSinEnlace(const QString& ruta, int banderas, QString* motivo, bool* otraCosa = nullptr);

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
// Puts a copy of the file `ruta`, of its folder's mode, in its place in one step: whoever holds
// the old file open (and its locks) holds a file no name gives any more, and another name of
// it keeps the old file. False with `motivo`, `ruta` as it was.
bool renovarFichero(const QString& ruta, QString* motivo);

// What keeps a file written in `destino`'s folder from taking its name, in the user's words:
// the folder gone, no folder, or one the user may not add a name to; a folder, a pipe, a device
// or a socket at the name (a link there is replaced, never followed); a file there the user may
// not write. A file or folder whose owner's own write bit is off is protected, a deliberate
// protection that holds for root too, whom the system lets write anything; otherwise the system
// decides (its mode bits, an access-control list, a network mount, a read-only disk), and the
// write itself may still fail. Asked before anything is written or committed, so that no run
// gets to a rename that cannot succeed, nor replaces what the user protected.
struct Impedimento {
    bool protegido;  // the file or the folder is write-protected for the user
    QString motivo;
};
std::optional<Impedimento> impedimentoParaNombre(const QString& destino);

// A file written whole beside `destino` under a work file's name (`<name>.PI_GUARDA_`), which
// takes destino's name only in colocar(): a failure never leaves half a file nor loses the
// earlier one, and what a killed run left goes at the next write of that name. A link at
// destino is replaced by the rename itself: nothing is written where a link points. Whatever
// impedimentoParaNombre finds refuses both steps. The new file keeps the permissions of the
// file it replaces, or, a database, has its folder's mode from its first byte
// (darModoDeSuCarpeta).
class FicheroEntero : public QFile {
  public:
    enum class Modo { DelAnterior, DeSuCarpeta };
    explicit FicheroEntero(const QString& destino, Modo modo = Modo::DelAnterior);
    ~FicheroEntero() override;  // the work file goes unless it took destino's name
    FicheroEntero(const FicheroEntero&) = delete;
    FicheroEntero& operator=(const FicheroEntero&) = delete;

    // Makes the work file and opens it for unbuffered writing; false with `motivo`.
    bool crear(QString* motivo = nullptr);
    // Puts what was written on the disk and gives it destino's name; false with `motivo`
    // (textoSinEspacio(destino) for want of space), destino as it was.
    bool colocar(QString* motivo = nullptr);
    const QString& destino() const { return destino_; }

  private:
    QString destino_;
    Modo modo_;
    bool creado_ = false;
    bool colocado_ = false;
};

// Copies origen to a destino that does not exist yet, through a file beside destino that takes
// its name only once whole and on the disk; on failure no part of destino is left and `motivo`
// says why (textoSinEspacio(destino) for want of space). The copy, a database's, has its
// folder's mode (darModoDeSuCarpeta) from its first byte.
bool copiarFichero(const QString& origen, const QString& destino, QString* motivo);

// Work files: a file written whole in `carpeta` before it takes another's place is named
// `marca`, 32 lowercase hexadecimal digits and ".tmp", a name only the program gives. What a
// run killed before its rename leaves is known by that form alone, never by its content, so
// a file of the user's is never taken for one whatever it holds.
QString ficheroTrabajo(const QString& carpeta, const QString& marca);
// Whether `nombre` (without folder) is such a name for `marca`, bare or followed by one of
// `anexos` (the files a database engine keeps beside it).
bool esFicheroTrabajo(const QString& nombre, const QString& marca, const QStringList& anexos = {});
// Removes the files of `carpeta` with such a name; any other file stays.
void borrarFicherosTrabajo(const QString& carpeta, const QString& marca,
                           const QStringList& anexos = {});

}  // namespace pi
