// The toolbar's tools as a menu that the keyboard opens on the control they act on: a tool with
// no letter and no Tab stop of its own is still reached there.
#include "platform/widgets/BarraHerramientas.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace pi {

namespace {

// Shift+F10 or the Menu key; or the menu asked for by the keyboard as the window system tells
// it (X11 sends the Menu key so before the key itself).
bool pideMenu(const QEvent* evento) {
    if (evento->type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent*>(evento)->reason() ==
               QContextMenuEvent::Keyboard;
    if (evento->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<const QKeyEvent*>(evento);
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Menu && m == Qt::NoModifier) ||
           (k->key() == Qt::Key_F10 && m == Qt::ShiftModifier);
}

class FiltroMenu : public QObject {
  public:
    explicit FiltroMenu(BarraHerramientas* barra) : QObject(barra), barra_(barra) {}

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (!pideMenu(evento)) return QObject::eventFilter(objeto, evento);
        barra_->abrirMenu();
        evento->accept();
        return true;
    }

  private:
    BarraHerramientas* barra_;
};

// Where the menu opens: under the current item of a list or grid in sight, else at the
// control's corner.
QPoint dondeAbrir(QWidget* control) {
    if (auto* vista = qobject_cast<QAbstractItemView*>(control)) {
        QWidget* hoja = vista->viewport();
        const QRect celda = vista->visualRect(vista->currentIndex());
        if (celda.isValid() && hoja->rect().intersects(celda))
            return hoja->mapToGlobal(celda.bottomLeft());
        return hoja->mapToGlobal(QPoint(0, 0));
    }
    return control->mapToGlobal(QPoint(0, 0));
}

}  // namespace

void BarraHerramientas::ponMenuDesde(QWidget* control) {
    control_ = control;
    // The control's: a toolbar switched off would switch its windows off too.
    menu_ = new QMenu(control);
    menu_->setObjectName(objectName() + QStringLiteral("_Menu"));
    control->installEventFilter(new FiltroMenu(this));
}

void BarraHerramientas::abrirMenu() {
    if (!control_ || !menu_ || !isVisible()) return;
    menu_->clear();
    // The band's own tools while it is on: they switch on and off, show and hide in both
    // places at once. A toolbar switched off offers them off.
    // A hidden tool is left out: a screen reader would read it among the menu's entries.
    const bool activa = isEnabled();
    QAction* primera = nullptr;
    bool alguna = false;
    for (QAction* accion : actions()) {
        if (!accion->isVisible()) continue;
        alguna = alguna || !accion->isSeparator();
        if (activa || accion->isSeparator()) {
            menu_->addAction(accion);
            if (!primera && !accion->isSeparator() && accion->isEnabled()) primera = accion;
            continue;
        }
        QAction* apagada = menu_->addAction(accion->text());
        apagada->setObjectName(accion->objectName());
        apagada->setEnabled(false);
    }
    if (!alguna) return;
    menu_->popup(dondeAbrir(control_));
    // Opened on its first entry that can run, which a screen reader reads at once.
    if (primera) menu_->setActiveAction(primera);
}

}  // namespace pi
