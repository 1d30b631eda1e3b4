#include "platform/widgets/FocoVisible.h"

#include "platform/widgets/Controles.h"

#include <QEvent>
#include <QWidget>

namespace pi {

namespace {

// The styles draw a focus frame only in a window marked as reached by the keyboard.
class FiltroFocoVisible : public QObject {
  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::WindowActivate) return false;
        auto* ventana = qobject_cast<QWidget*>(objeto);
        // Popups, tooltips and the like keep the focus of the window they belong to.
        if (ventana && ventana->isWindow() &&
            (ventana->windowType() == Qt::Window || ventana->windowType() == Qt::Dialog))
            ventana->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

}  // namespace

void InstalarFocoVisible() {
    instalarFiltroAplicacion(QStringLiteral("FocoVisible"), [] { return new FiltroFocoVisible; });
}

}  // namespace pi
