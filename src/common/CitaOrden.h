#pragma once

#include <QString>

namespace pi {

// The citation of the regional order that regulates the register, as the editors' captions and
// messages and the printed forms quote it.
inline QString sCitaOrdenRegistro() {
    return QStringLiteral("(Orden de 13 de diciembre de 2004)");
}

}  // namespace pi
