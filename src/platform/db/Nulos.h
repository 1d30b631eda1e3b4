#pragma once

#include <QVariant>

namespace pi {

// A database null as the empty text; any other value unchanged.
QVariant vQuitarNulo(const QVariant& valor);

}  // namespace pi
