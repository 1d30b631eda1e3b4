#include "app/Puntero.h"

#include <QCursor>
#include <QGuiApplication>

namespace pi {

namespace {
bool hayPantalla() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}
}  // namespace

void PunteroEspera() {
    if (!hayPantalla()) return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void PunteroNormal() {
    if (!hayPantalla()) return;
    // One pointer for the whole program, not a stack: "normal" undoes every hourglass.
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace pi
