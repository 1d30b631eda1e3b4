/*
 * Records the accessibility events a test provokes. The constructor makes this instance the target
 * of the static callback `recibir`, installs that callback through `InstalarFocoAccesible`, and
 * switches the platform accessibility on. `recibir` sorts each event into one of three lists:
 * combo-box value changes, checked-state changes, or focus announcements. The query methods then
 * format those lists. Since `gLector` holds only one pointer, one instance should live at a time.
 */
#include "support/LectorPantalla.h"

#include "platform/widgets/FocoAccesible.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace pi::test {

namespace {

// The recorder that the static callback fills; it is null outside an instance's lifetime, and then
// `recibir` drops every event.
LectorPantalla* gLector = nullptr;

// Null when there is no platform integration or it offers no accessibility; the constructor and
// destructor then skip activation.
QPlatformAccessibility* plataforma() {
    QPlatformIntegration* integracion = QGuiApplicationPrivate::platformIntegration();
    return integracion ? integracion->accessibility() : nullptr;
}

}  // namespace

LectorPantalla::LectorPantalla() {
    gLector = this;
    InstalarFocoAccesible(&LectorPantalla::recibir);
    // Active platform accessibility makes the toolkit emit events as it would for a running screen
    // reader.
    if (QPlatformAccessibility* a = plataforma()) a->setActive(true);
}

// Undoes the constructor's steps in reverse: deactivate, install no callback, then clear the
// pointer.
LectorPantalla::~LectorPantalla() {
    if (QPlatformAccessibility* a = plataforma()) a->setActive(false);
    InstalarFocoAccesible();
    gLector = nullptr;
}

void LectorPantalla::recibir(QAccessibleEvent* evento) {
    // The name is read at delivery, so each entry holds the combo's text at the moment of the
    // change.
    if (gLector && evento->type() == QAccessible::ValueChanged)
        if (QAccessibleInterface* i = evento->accessibleInterface();
            i && i->role() == QAccessible::ComboBox)
            gLector->entradas_.push_back({evento->object(), i->text(QAccessible::Name)});
    // Only changes that include the checked bit are kept, and the state is read now. Unticking
    // therefore records false.
    if (gLector && evento->type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent*>(evento)->changedStates().checked)
        if (QAccessibleInterface* i = evento->accessibleInterface())
            gLector->marcas_.push_back(
                {evento->object(), evento->child(), bool(i->state().checked)});
    if (!gLector || evento->type() != QAccessible::Focus) return;
    QObject* objeto = evento->object();
    auto* w = qobject_cast<QWidget*>(objeto);
    QAccessibleInterface* i = evento->accessibleInterface();
    // `conFoco` is false when the object is not a widget or lacks keyboard focus at that moment.
    gLector->focos_.push_back(
        {objeto, control(objeto), i ? i->text(QAccessible::Name) : QString(), w && w->hasFocus()});
}

// For example, a focus record with control "QTableView tabla", read text "Uno" and no focus gives
// the line "QTableView tabla «Uno»".
QStringList LectorPantalla::focosSinFoco() const {
    QStringList r;
    for (const Foco& f : focos_)
        if (!f.conFoco) r << f.control + QStringLiteral(" «") + f.leido + QStringLiteral("»");
    return r;
}

// `QPointer` yields null for destroyed objects, so those entries are skipped, as are non-widgets.
QStringList LectorPantalla::focosEn(const QWidget* ventana) const {
    QStringList r;
    for (const Foco& f : focos_)
        if (auto* w = qobject_cast<QWidget*>(f.objeto.data()); w && w->window() == ventana)
            r << f.control;
    return r;
}

// For example, an unnamed combo gives "QComboBox " with a trailing space; a null object gives an
// empty string.
QString LectorPantalla::control(const QObject* objeto) {
    return objeto ? QString::fromLatin1(objeto->metaObject()->className()) + QLatin1Char(' ') +
                        objeto->objectName()
                  : QString();
}

// Child 0 of the combo's interface is taken as its popup view, and that view's children are its
// entries.
QStringList enfocadasEnDesplegable(const QComboBox* lista) {
    QAccessibleInterface* vista =
        QAccessible::queryAccessibleInterface(const_cast<QComboBox*>(lista))->child(0);
    QStringList r;
    if (!vista) return r;
    if (vista->state().focused) r << QStringLiteral("(drop-down)");
    for (int i = 0; i < vista->childCount(); ++i)
        if (QAccessibleInterface* e = vista->child(i); e && e->state().focused)
            r << e->text(QAccessible::Name);
    return r;
}

}  // namespace pi::test
