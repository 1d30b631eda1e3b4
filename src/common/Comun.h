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

// num / den to the nearest whole, a half to the even one (den > 0).
template <class T>
constexpr T cocientePar(T num, T den) {
    T q = num / den;
    T r = num % den;
    if (r < 0) {
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return q;
}

}  // namespace pi
