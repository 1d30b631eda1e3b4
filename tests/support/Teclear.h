#pragma once
// Typing into a request editor's fields as the user does: focus on the field, then keys to the
// focused widget.
#include "platform/widgets/Pestanas.h"

#include <QApplication>
#include <QLatin1String>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

namespace pi::test {

// `desdeElPrincipio`: from the field's start (a date's mask is typed over).
inline void teclear(QWidget* campo, const QString& texto, bool desdeElPrincipio = false) {
    campo->setFocus();
    QApplication::processEvents();
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << campo->objectName().toStdString();
    if (desdeElPrincipio) QTest::keyClick(foco, Qt::Key_Home);
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(foco, c.toLatin1());
        else  // a key of its own on a Spanish keyboard
            QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), {});
    }
}

// Types each field's text into the editor, the field's tab brought to the front first (the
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
