/*
 * Advances an in-memory counter that restarts at 1 instead of overflowing.
 */
#include "app/ContadorDiario.h"

#include <limits>

namespace pi {

qint32 ContadorDiario::siguiente() {
    valor_ = valor_ == std::numeric_limits<qint32>::max() ? 1 : valor_ + 1;
    return valor_;
}

}  // namespace pi
