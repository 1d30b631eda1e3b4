#pragma once

#include <QtGlobal>

namespace pi {

// The counter that new row ids take their last three digits from. It lives in memory only:
// ids stay apart across restarts because their leading digits are the time.
class ContadorDiario {
  public:
    // 1, 2, 3 … after each reset; wraps back to 1 before overflowing.
    qint32 siguiente();
    void reiniciar() { valor_ = 0; }

  private:
    qint32 valor_ = 0;
};

}  // namespace pi
