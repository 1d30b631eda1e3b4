#pragma once

#include "platform/core/IndicadorProgreso.h"

#include <QProgressBar>

namespace pi {

// A progress bar on screen for IndicadorProgreso: a range too wide for the widget is shown in
// kPasos steps, and the bar repaints only when its drawn length changes.
class BarraProgreso : public QProgressBar, public IndicadorProgreso {
  public:
    static constexpr int kPasos = 10000;

    explicit BarraProgreso(QWidget* padre = nullptr);

    void mostrar() override { show(); }
    void fijarLimites(qint64 minimo, qint64 maximo) override;
    void fijarValor(qint64 valor) override;
    void ocultar() override { hide(); }

    qint64 minimo64() const { return minimo_; }
    qint64 maximo64() const { return maximo_; }
    qint64 valor64() const { return valor_; }

  private:
    qint64 minimo_ = 0;
    qint64 maximo_ = 0;
    qint64 valor_ = 0;
};

}  // namespace pi
