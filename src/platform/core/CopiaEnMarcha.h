#pragma once

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace pi {

// The program folder's lock file: the copy that works on the folder holds a process's write lock
// on the whole of it (never an OFD lock) for its whole run.
inline constexpr char kNombreBloqueo[] = "pi.enmarcha";

// Who holds a lock on the file open as `fd` that keeps a write lock out: a process as this pid
// namespace numbers it, 0 when it lies outside it (or on another computer), -1 for an OFD lock,
// which no copy takes, and no value when nobody holds one.
std::optional<pid_t> titularBloqueo(int fd);

// Whether `a` and `b` describe the same file.
bool mismoFichero(const struct stat& a, const struct stat& b);
// Whether the lock file's name in the open folder `carpeta` still gives the file open as `fd`:
// a lock on a file deleted or replaced meanwhile keeps nobody out.
bool nombraAlBloqueado(int carpeta, int fd);

// A copy's lock: a process's write lock on the whole file (never an OFD lock), so that whoever
// meets it learns which process holds it.
bool bloquearEscritura(int fd);

// A new lock file in place of what the name gives in the open folder `carpeta`, made aside with
// its folder's mode (darModoDeSuCarpeta) before it takes the name, so that only one who may write
// the folder can put it there. `bloquear` locks it first, and `marca`, when given, is then its
// first byte. Its descriptor, or -1 with errno.
int ponerBloqueoNuevo(int carpeta, const struct stat& datosCarpeta, bool bloquear,
                      const char* marca = nullptr);

// The program folder `carpeta` taken as a copy of the program takes it, for a step that must not
// run beside one (the build's installation): while the object lives, a copy that starts there
// finds the lock held and waits as for a running copy. Taken only when no copy of any user holds
// the folder or is starting there, and when its lock file is missing or a plain file of this
// user's alone: a link, a folder, a pipe, another account's file or one with another name too
// may hide a copy, and is left as it is. A file made has its folder's mode; one that holds only
// an OFD lock, which no copy takes, or that this user cannot open gives its place to a new one,
// as at a start. Nothing is ever opened through a link, and no byte of the file is written.
class CarpetaTomada {
  public:
    enum class Estado {
        Tomada,  // held until the object goes
        EnUso,   // a copy of the program holds the folder or is starting there
        Dudosa,  // the lock file is no plain file of this user's alone: see motivo()
        Fallo    // the folder or its lock file cannot be opened or locked: see motivo()
    };

    explicit CarpetaTomada(const QString& carpeta);
    ~CarpetaTomada();
    CarpetaTomada(const CarpetaTomada&) = delete;
    CarpetaTomada& operator=(const CarpetaTomada&) = delete;

    Estado estado() const { return estado_; }
    // Why, for Dudosa and Fallo, in the user's words, naming the lock file (textoSinEspacio for
    // a disk without room).
    const QString& motivo() const { return motivo_; }

  private:
    Estado tomar();

    QString ruta_;
    int carpeta_ = -1;
    struct stat datosCarpeta_ {};
    int fd_ = -1;
    Estado estado_ = Estado::Fallo;
    QString motivo_;
};

}  // namespace pi
