/*
 * Enter on the focused push or tool button clicks it, through a key filter called first to claim
 * the key from the shortcuts (reclamo), when it only accepts it, then with the press, when it
 * clicks unless the key repeats.
 */
#include "platform/widgets/TeclaIntro.h"

#include "platform/widgets/Controles.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace pi {

namespace {

bool teclaIntro(QObject* objeto, QKeyEvent* k, bool reclamo) {
    if (!esTeclaIntro(k)) return false;
    auto* boton = qobject_cast<QAbstractButton*>(objeto);
    if (!boton || (!qobject_cast<QPushButton*>(boton) && !qobject_cast<QToolButton*>(boton)))
        return false;
    if (boton != QApplication::focusWidget() || !boton->isEnabled() || !boton->isVisible())
        return false;
    // Claimed from the shortcuts, it comes back as the press that clicks.
    k->accept();
    if (!reclamo && !esRepeticion(k)) boton->click();
    return true;
}

}  // namespace

// KeypadModifier is masked out, so the keypad's Enter counts too and only other modifiers refuse
// it.
bool esTeclaIntro(const QKeyEvent* evento) {
    return (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
           (evento->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void InstalarTeclaIntro() {
    instalarFiltroTeclas(QStringLiteral("TeclaIntro"), teclaIntro);
}

}  // namespace pi
