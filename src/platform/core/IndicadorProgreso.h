#pragma once

#include <QtGlobal>

namespace pi {

// A progress bar that long work moves, shown only while the work runs. Limits and values are
// 64-bit, so no count of lines or rows is ever cut short; a bar on screen scales them to the
// steps it can show.
class IndicadorProgreso {
  public:
    virtual ~IndicadorProgreso() = default;

    virtual void mostrar() = 0;
    // The value goes back to the minimum.
    virtual void fijarLimites(qint64 minimo, qint64 maximo) = 0;
    // A value outside the limits is held at the nearer one.
    virtual void fijarValor(qint64 valor) = 0;
    virtual void ocultar() = 0;
};

}  // namespace pi
