#pragma once
// Keys as the window system sends them. Each goes through it to the window that has the keyboard
// when it comes (an open popup takes it, as the toolkit has it): a press and a release, with the
// key's own scan code as X11 numbers a PC keyboard's keys, at times that go on from key to key
// (held 80 ms, the next 40 ms after). Shift, Ctrl, Alt and AltGr are pressed around the key as
// keys of their own. Each event is handled, with what it causes, before the next comes; a key
// that opens a modal window returns once that window has closed.
//
// The window that has the keyboard: the popup, else the modal window, else the active one; when
// a window closes and none is active, the window manager hands the keyboard to the last one
// that had it and is still shown, or to the one a closed dialog belonged to; a key that comes
// while none has it is lost.
#include "platform/widgets/Pestanas.h"

#include <QApplication>
#include <QLatin1String>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace pi::test {

// How a key held down past the repeat delay repeats: each repeat a release and a press of one
// same time, both flagged as repeats (X11 when the press is already queued with the release,
// Wayland), or neither (X11 when the press comes after the release has been read).
enum class Repeticion { Marcada, SinMarcar };

// `texto`: what the key types; null, the key's own character (a letter in small letters but
// with Shift, a control character with Ctrl), or none.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {});
// The press alone (with the modifiers' presses before it) and the release alone (with theirs
// after it).
void pulsarTecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {});
void soltarTecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {});
// Held past the repeat delay: the press, `repeticiones` repeats 40 ms apart, the release.
void mantenerTecla(Qt::Key k, int repeticiones, Repeticion como,
                   Qt::KeyboardModifiers m = Qt::NoModifier, const QString& texto = {});
// Each character by its key (a capital with Shift; one off the keys, such as "á", as the key
// that gives it).
void teclearTexto(const QString& texto);

// Typing into a field as the user does: the focus on it, then its keys. `desdeElPrincipio`:
// from the field's start (a date's mask is typed over).
inline void teclear(QWidget* campo, const QString& texto, bool desdeElPrincipio = false) {
    campo->setFocus();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr) << campo->objectName().toStdString();
    if (desdeElPrincipio) tecla(Qt::Key_Home);
    teclearTexto(texto);
}

// Types each field's text into a request editor, the field's tab brought to the front first (the
// date from the field's start).
template <size_t N>
void teclearCampos(QWidget& editor, const std::pair<const char*, const char*> (&campos)[N]) {
    auto* pestanas = editor.findChild<Pestanas*>(QStringLiteral("vsSolicitudes"));
    ASSERT_TRUE(pestanas);
    pestanas->setCurrentIndex(0);
    for (const auto& [nombre, texto] : campos) {
        auto* campo = editor.findChild<QWidget*>(QString::fromUtf8(nombre));
        ASSERT_TRUE(campo) << nombre;
        for (int p = 0; p < pestanas->count() && !campo->isVisible(); ++p)
            pestanas->setCurrentIndex(p);
        ASSERT_NO_FATAL_FAILURE(teclear(campo, QString::fromUtf8(texto),
                                        QLatin1String(nombre) == QLatin1String("fpFecha")));
    }
}

}  // namespace pi::test
