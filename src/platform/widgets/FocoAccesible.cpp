/*
 * Sits between Qt's accessibility updates and the screen reader. filtrar, installed as the update
 * handler, passes every event straight on, except focus events of widgets outside popups. It holds
 * those in one shared slot and announces them from a queued call once the current events are
 * handled. Only the last focus held in that moment is announced, and only if its widget still has
 * the focus and no other window's modal stands over it. A factory also gives tab bars an interface
 * whose children are their tabs, each a Pestana registered when first asked for and freed with the
 * bar's interface.
 */
#include "platform/widgets/FocoAccesible.h"

#include "platform/widgets/Accesibles.h"
#include "platform/widgets/NombresAccesibles.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <utility>
#include <vector>

namespace pi {

namespace {

// Null means events go to the platform integration's accessibility bridge.
QAccessible::UpdateHandler gDestino = nullptr;

// The focus announced last and not yet passed on.
struct Pendiente {
    QPointer<QWidget> control;
    int hijo = -1;
    // True while a queued anunciarPendiente is waiting; later focus events then only overwrite
    // control and hijo.
    bool esperando = false;
} gPendiente;

void pasar(QAccessibleEvent* evento) {
    if (gDestino) return gDestino(evento);
    // With no destination set and accessibility inactive, the event is dropped.
    if (!QAccessible::isActive()) return;
    QPlatformIntegration* integracion = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility* a = integracion ? integracion->accessibility() : nullptr)
        a->notifyAccessibilityUpdate(evento);
}

// Whether a modal window other than the control's own stands over it.
bool tapado(const QWidget* w) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != w->window();
}

void anunciarPendiente() {
    // Cleared first so that any focus event from here on queues a fresh announcement.
    gPendiente.esperando = false;
    QWidget* w = gPendiente.control;
    // The QPointer reads null if the widget was destroyed meanwhile. Emptying the slot keeps a
    // focus from being announced twice.
    gPendiente.control = nullptr;
    if (!w || !w->hasFocus() || tapado(w)) return;
    QAccessibleEvent evento(w, QAccessible::Focus);
    evento.setChild(gPendiente.hijo);
    pasar(&evento);
}

void filtrar(QAccessibleEvent* evento) {
    if (!gDestino && !QAccessible::isActive()) return;  // no reader listens
    auto* w = qobject_cast<QWidget*>(evento->object());
    // A popup (a menu, a list's drop-down) announces its entries itself while it is open.
    if (evento->type() != QAccessible::Focus || !w || w->window()->windowType() == Qt::Popup)
        return pasar(evento);
    gPendiente.control = w;
    gPendiente.hijo = evento->child();
    // std::exchange returns the old flag. Focus on A, then on B in the same pass, queues a single
    // call, and that call announces B.
    if (std::exchange(gPendiente.esperando, true)) return;
    // A queued call on qApp runs only after the events being handled now.
    QMetaObject::invokeMethod(qApp, &anunciarPendiente, Qt::QueuedConnection);
}

// A tab of a tab bar.
class Pestana : public HojaAccesible, public QAccessibleActionInterface {
  public:
    Pestana(QTabBar* barra, int indice) : barra_(barra), indice_(indice) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    // An index at or past count (tabs removed) or a destroyed bar makes the tab invalid.
    bool isValid() const override { return barra_ && indice_ < barra_->count(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(barra_.data());
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return sinMarcaDeTecla(barra_->tabText(indice_));
        if (t == QAccessible::Description) return barra_->tabToolTip(indice_);
        return {};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool actual = indice_ == barra_->currentIndex();
        s.invisible = !barra_->isVisible() || !barra_->isTabVisible(indice_);
        s.disabled = !barra_->isEnabled() || !barra_->isTabEnabled(indice_);
        s.focusable = barra_->focusPolicy() != Qt::NoFocus;
        s.focused = actual && barra_->hasFocus();
        s.selectable = true;
        s.selected = actual;
        return s;
    }
    QRect rect() const override {
        if (!isValid() || !barra_->isVisible()) return {};
        const QRect r = barra_->tabRect(indice_);
        // tabRect is in the bar's coordinates; accessibility wants screen coordinates.
        return QRect(barra_->mapToGlobal(r.topLeft()), r.size());
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& accion) override {
        // The press action makes this tab the current one.
        if (isValid() && accion == pressAction()) barra_->setCurrentIndex(indice_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QTabBar> barra_;
    int indice_;
};

// A tab bar, whose children are its tabs.
class BarraPestanas : public QAccessibleWidget {
  public:
    explicit BarraPestanas(QTabBar* barra) : QAccessibleWidget(barra, QAccessible::PageTabList) {}
    ~BarraPestanas() override {
        // The tab interfaces registered by child are deleted with the bar's interface.
        for (QAccessible::Id id : hijos_) QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return barra()->count(); }
    QAccessibleInterface* child(int indice) const override {
        if (indice < 0 || indice >= barra()->count()) return nullptr;
        // Interfaces are created up to the asked index, each keeping its index, and their ids are
        // kept so the same one is returned each time.
        while (int(hijos_.size()) <= indice)
            hijos_.push_back(QAccessible::registerAccessibleInterface(
                new Pestana(barra(), int(hijos_.size()))));
        return QAccessible::accessibleInterface(hijos_[std::size_t(indice)]);
    }
    int indexOfChild(const QAccessibleInterface* hijo) const override {
        for (std::size_t i = 0; i < hijos_.size(); ++i)
            if (QAccessible::accessibleInterface(hijos_[i]) == hijo) return int(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // x and y are screen coordinates; tabAt gives -1 off any tab.
        const int indice = barra()->tabAt(barra()->mapFromGlobal(QPoint(x, y)));
        return indice >= 0 ? child(indice) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return barra()->hasFocus() ? child(barra()->currentIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        // An unnamed bar is named by its current tab.
        if (t == QAccessible::Name && barra()->accessibleName().isEmpty())
            if (QAccessibleInterface* actual = child(barra()->currentIndex()))
                return actual->text(t);
        return QAccessibleWidget::text(t);
    }

  private:
    QTabBar* barra() const { return static_cast<QTabBar*>(widget()); }
    mutable std::vector<QAccessible::Id> hijos_;
};

QAccessibleInterface* fabrica(const QString&, QObject* objeto) {
    if (auto* barra = qobject_cast<QTabBar*>(objeto)) return new BarraPestanas(barra);
    // Any other object gets nullptr, leaving it to Qt's other factories.
    return nullptr;
}

}  // namespace

void InstalarFocoAccesible(QAccessible::UpdateHandler destino) {
    gDestino = destino;
    QAccessible::installUpdateHandler(&filtrar);
    // The static makes the factory install only on the first call; the update handler and destino
    // are set again on every call.
    static const bool pestanas = (QAccessible::installFactory(&fabrica), true);
    (void)pestanas;
}

}  // namespace pi
