#include "platform/widgets/BarraProgreso.h"

#include <algorithm>

namespace pi {

BarraProgreso::BarraProgreso(QWidget* padre) : QProgressBar(padre) {
    setTextVisible(false);
    setRange(0, 1);
    setValue(0);
}

void BarraProgreso::fijarLimites(qint64 minimo, qint64 maximo) {
    minimo_ = minimo;
    maximo_ = std::max(minimo, maximo);
    const qint64 ancho = maximo_ - minimo_;
    // A range of 0 would make the widget a busy indicator, not an empty bar.
    setRange(0, int(std::clamp<qint64>(ancho, 1, kPasos)));
    fijarValor(minimo_);
}

void BarraProgreso::fijarValor(qint64 valor) {
    valor_ = std::clamp(valor, minimo_, maximo_);
    const qint64 ancho = maximo_ - minimo_;
    const qint64 hecho = valor_ - minimo_;
    if (ancho <= kPasos) {
        setValue(int(std::max<qint64>(hecho, 0)));
        return;
    }
    // In long double, so a count near the 64-bit limit does not overflow the product.
    setValue(int((long double)hecho * kPasos / (long double)ancho));
}

}  // namespace pi
