#include "platform/widgets/FocoVisible.h"

#include "platform/widgets/Controles.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace pi {

namespace {

// The windows in the order they were last activated, the latest last.
QList<QPointer<QWidget>>& activadas() {
    static QList<QPointer<QWidget>> lista;
    return lista;
}

// The styles draw a focus frame only in a window marked as reached by the keyboard.
class FiltroFocoVisible : public QObject {
  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo != QEvent::Show && tipo != QEvent::WindowActivate) return false;
        auto* ventana = qobject_cast<QWidget*>(objeto);
        // Popups, tooltips and the like keep the focus of the window they belong to.
        if (!ventana || !ventana->isWindow() ||
            (ventana->windowType() != Qt::Window && ventana->windowType() != Qt::Dialog))
            return false;
        ventana->setAttribute(Qt::WA_KeyboardFocusChange);
        if (tipo == QEvent::WindowActivate) {
            QList<QPointer<QWidget>>& lista = activadas();
            lista.removeIf([&](const QPointer<QWidget>& w) { return !w || w == ventana; });
            lista << ventana;
        }
        return false;
    }
};

}  // namespace

void InstalarFocoVisible() {
    instalarFiltroAplicacion(QStringLiteral("FocoVisible"), [] { return new FiltroFocoVisible; });
}

QWidget* ventanaAlFrente() {
    if (QWidget* activa = QApplication::activeWindow()) return activa;
    const QList<QPointer<QWidget>>& lista = activadas();
    for (auto w = lista.crbegin(); w != lista.crend(); ++w)
        if (*w && (*w)->isVisible()) return *w;
    return nullptr;
}

}  // namespace pi
