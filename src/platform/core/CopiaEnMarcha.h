#pragma once

#include <QString>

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

// Whether a copy of the program, of any user, holds the program folder `carpeta` (or is
// starting there), learnt from the lock on its lock file as a start learns it. A lock file
// that is missing, a link or no file is held by no copy.
bool copiaEnMarchaEn(const QString& carpeta);

}  // namespace pi
