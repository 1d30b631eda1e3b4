#pragma once

#include <QString>
#include <QVariant>

namespace pi {

// A stored "S"/"N" mark as its check box shows it: only "N" clears the box; anything else,
// a null or an empty value of an earlier version included, ticks it. Whatever reads an
// operator request's API mark (T_API) reads it so: its box, the file's name and its SOL line,
// the printed forms.
inline bool marcadoSN(const QVariant& valor) {
    return valor.toString() != QLatin1String("N");
}

}  // namespace pi
