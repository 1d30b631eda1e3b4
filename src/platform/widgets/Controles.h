#pragma once

#include "platform/core/ProcedimientoEnCurso.h"

#include <QColor>
#include <QString>

#include <exception>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace pi {

// A colour as the forms give it: a number with blue in the high byte (0xC0FFFF is light
// yellow, RGB 255, 255, 192).
QColor colorBgr(unsigned bgr);

// A control's back colour (an invalid colour: the system's) while it can be used; disabled, it
// keeps the system's disabled look, so a field the user cannot change never looks editable.
void ponColorFondoControl(QWidget* control, const QColor& color, int rol /* QPalette::ColorRole */);

// The character code a key press types, as the key handlers expect it: 13 Enter, 8 Backspace,
// 27 Escape, otherwise the typed character; 0 when the key types nothing.
int codigoCaracter(const QKeyEvent* evento);

// Whether a focus change leaves the control without leaving its place in the window: another
// window (a message, a picker, a popup) or the window's menu bar, opened by the mouse or an Alt
// letter, whose commands reach the control's window as its toolbar does. Nothing is checked
// or stored then.
bool cambioDeVentana(const QFocusEvent* evento);

// For a line edit the program does not build itself (a grid's cell editor, the text of an
// editable list): what the user's edit, typed, pasted or dropped, leaves in it keeps no control
// character (as text::sinControles says), the cursor where it was. What the program sets stays
// as it is. Handlers of its textChanged read the field's text, not the signal's copy.
void sinControlesAlEditar(QLineEdit* campo);

// Pixels for a width in twips (1/1440 inch) on that widget's screen; with no widget, on the
// primary screen (96 dpi when there is none).
int pixelesDeTwips(const QWidget* widget, int twips);

// What a window does with a failure that escaped an event handler of one of its controls:
// the program's error report (object: the window's name; procedure: the control's name
// followed by the event, as "jgrUHC_DblClick"). A form gives it once for all its controls.
using InformeFallos = std::function<void(const QString& objeto, const QString& procedimiento,
                                         const std::exception& fallo)>;
void ponInformeFallos(QWidget* ventana, InformeFallos informe);

// Hands such a failure to the nearest window around the control that takes them; with none,
// it is shown through the interaction service's error report, never dropped.
void informarFalloControl(const QWidget* control, const QString& evento, const std::exception& e);

// A control's event as the procedure at work, named as informarFalloControl names it.
class EnEventoControl : public EnProcedimiento {
  public:
    EnEventoControl(const QWidget* control, const QString& evento);
};

// Runs a handler of the form from a control's event, as the procedure at work; what escapes it
// is reported, not thrown back into the window system.
template <class F>
void sinFallos(const QWidget* control, const QString& evento, F&& accion) {
    const EnEventoControl enCurso(control, evento);
    try {
        accion();
    } catch (const std::exception& e) {
        informarFalloControl(control, evento, e);
    }
}

// Installs an event filter over the whole application once: `crear` (whose object the
// application then owns) runs only while no filter of that name is installed.
void instalarFiltroAplicacion(const QString& nombre, const std::function<QObject*()>& crear);

// A key pressed anywhere in the program, seen before any shortcut or control: first while the
// window's shortcuts are asked for it (`reclamo` true: claiming it there keeps it from them,
// and it comes back as a press), then as the press. The filter answers whether it took the key,
// so that nothing else gets it. Installed once by name, as instalarFiltroAplicacion.
using FiltroTeclas = std::function<bool(QObject* destino, QKeyEvent* tecla, bool reclamo)>;
void instalarFiltroTeclas(const QString& nombre, FiltroTeclas filtro);
// Whether a key event is the repeat of a key held down. The X11 platform marks one only when
// it is already queued at the release before it; one queued later comes as a new release and
// press of one same key and time, and its press is told by that (a filter of
// instalarFiltroTeclas notes releases). Such a release is known for a repeat's only once its
// press comes: until then it is taken for the key's last.
bool esRepeticion(const QKeyEvent* tecla);
// The release `tecla` has acted and closed its window: while the key is held on, its repeats
// are nobody's, as they would act again in the window left under it.
void repeticionesDeNadie(const QKeyEvent* tecla);

// After a check refused to let the focus go to `destino` by a mouse click, the click's press
// still on its way there is dropped (the focus moves before the press is delivered).
void anularClic(QWidget* destino);

// Leaving a field: its Validate check runs first and may refuse (the focus stays in the
// field and lost-focus does not follow); otherwise lost-focus follows. Leaving the window
// (another window or a popup takes the focus) is not leaving the field.
class SalidaCampo {
  public:
    std::function<void(bool& cancelar)> validar;

    // Called from the field's focus-in; true when got-focus is to follow.
    bool entrada(QFocusEvent* evento);
    // Called from the field's focus-out; true when lost-focus is to follow.
    bool salida(QWidget* campo, QFocusEvent* evento);

  private:
    bool dentro_ = false;
};

}  // namespace pi
