/*
 * Opens help on F1: the filter takes each F1 key press, finds the nearest widget up the parent
 * chain with a nonzero help context, and opens help there.
 */
#include "app/ui/TeclaAyuda.h"

#include "app/Shell.h"
#include "platform/widgets/Controles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace pi {

namespace {

class TeclaAyuda : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w) return false;
        int contexto = 0;
        // The first nonzero context wins; with none, help opens with 0.
        for (; w && contexto == 0; w = w->parentWidget()) contexto = iContextoAyuda(*w);
        AbrirAyuda(contexto);
        // True consumes the key, so the widget never sees F1.
        return true;
    }
};

}  // namespace

void InstalarTeclaAyuda() {
    instalarFiltroAplicacion(QStringLiteral("TeclaAyuda"), [] { return new TeclaAyuda; });
}

}  // namespace pi
