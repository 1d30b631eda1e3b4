#pragma once
// What keeps a file written whole from taking its name: the one rule of a write protection.

#include <QString>

#include <optional>

namespace pi {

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

}  // namespace pi
