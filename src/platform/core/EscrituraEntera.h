#pragma once
// Writing a file whole: through a work file beside it that takes its name in one step once it is
// on the disk, so that a failure or a kill never leaves half a file nor loses the earlier one.

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDevice;
struct stat;

namespace pi {

// Moves origen to destino; an existing destino is replaced in one step (rename), so it is
// never missing nor half written. On failure both stay as they were and `motivo` says why
// (textoSinEspacio(destino) for want of space).
bool reemplazarFichero(const QString& origen, const QString& destino, QString* motivo);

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

// Gives the file just made, open as `fd`, the permissions of the file at `destino` that it is to
// replace, so that whoever could not read or write that one cannot read or write this one;
// nothing for none, or a link. It keeps that file's group where the user may give it (a member
// of the group, or root); where not, its group and everyone else get only what both could do
// with that file.
void darModoDelReemplazado(int fd, const QString& destino);

// A file written whole beside `destino` under a work file's name (`<name>.PI_GUARDA_`), which
// takes destino's name only in colocar(): a failure never leaves half a file nor loses the
// earlier one, and what a killed run left goes at the next write of that name. A link at
// destino is replaced by the rename itself: nothing is written where a link points. Whatever
// impedimentoParaNombre finds refuses both steps. The new file keeps who may read and write the
// file it replaces (darModoDelReemplazado), or, a database, has its folder's mode from its
// first byte (darModoDeSuCarpeta).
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
// Opens the file `ruta` once, never through a link, and when `hayQue` holds for what that
// descriptor shows (fstat), puts a copy read from it, of its folder's mode, in its place in one
// step: whoever holds the old file open (and its locks) holds a file no name gives any more,
// and another name of it keeps the old file. Nothing there, or no file (a link, a pipe), needs
// nothing. False with `motivo`, `ruta` as it was.
bool renovarFichero(const QString& ruta, const std::function<bool(const struct stat&)>& hayQue,
                    QString* motivo);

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
