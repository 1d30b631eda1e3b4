#pragma once

#include "platform/core/NumerosError.h"

#include <QString>
#include <QVariant>

namespace pi {

// Raises the failure (numbers in platform/core/NumerosError.h).
[[noreturn]] void fallar(long numero, const QString& descripcion);

// A value as a whole number, rounded half to even as the conversions of numbers do, which
// must lie in [minimo, maximo]: a null, a text that is not a number or a number out of range
// raises.
qint64 iEnteroEnIntervalo(const QVariant& valor, qint64 minimo, qint64 maximo);

}  // namespace pi
