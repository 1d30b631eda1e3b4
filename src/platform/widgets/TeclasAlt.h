#pragma once

#include <QList>
#include <QWidget>

class QKeyEvent;
class QString;

namespace pi {

// The controls of that type in the window, not those of the windows it owns: the ones that
// share its Alt letters.
template <class T>
QList<T*> deVentana(QWidget* ventana) {
    QList<T*> lista;
    for (T* w : ventana->findChildren<T*>())
        if (w->window() == ventana) lista << w;
    return lista;
}

// Alt held with a key that types a character. AltGr is no Alt: X11 reports it as a level
// switch (Qt::GroupSwitchModifier) and other setups as Ctrl+Alt; both still type.
bool esAltConCaracter(const QKeyEvent* evento);

// The key (a Qt::Key) a caption marks with "&" ("Insertar nue&vo": Qt::Key_V); 0 when none.
int teclaDeTitulo(const QString& titulo);

// Once for the program: Alt with a character is an access key, never text. A window looks for
// its owner in this order:
//   1. an enabled tool of the toolbar with access keys (BarraHerramientas::ponTeclasAcceso)
//      whose part of the window holds the focus;
//   2. a tab of the window;
//   3. the window's other access keys (menus, buttons);
//   4. a tool of that focused toolbar, disabled: it does nothing;
//   5. with the focus in no such part, a tool of a toolbar with access keys shown, the one
//      used last or else the first.
// A tool found disabled, or a key nobody has, types nothing in any field, cell or list and
// beeps. Tools of one toolbar sharing the letter take the focus in turn
// (BarraHerramientas::pulsarTecla). A button's own letter clicks it on the press, so the keys
// typed after it go to whatever has the focus once it has acted. A letter held down acts once,
// at its press: the key's repeats do nothing, wherever the focus then is. Installing it again
// does nothing.
void InstalarTeclasAlt();

}  // namespace pi
