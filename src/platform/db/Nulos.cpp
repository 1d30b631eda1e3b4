/*
 * Maps an invalid or null variant to empty text; any other value passes unchanged.
 */
#include "platform/db/Nulos.h"

#include <QString>

namespace pi {

QVariant vQuitarNulo(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString(QLatin1String(""));
    return valor;
}

}  // namespace pi
