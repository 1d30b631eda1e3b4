#pragma once
// The ways a detail editor is accepted, each tried with a value still being typed in the field
// that holds the focus: the editor refuses it as leaving the field would, says so once and
// stays open with the focus in the field.
#include "detail/ui/FormularioDetalle.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace caminos_aceptar {

enum class Camino { Clic, TeclaAlt, Llamada };
inline constexpr Camino kCaminos[] = {Camino::Clic, Camino::TeclaAlt, Camino::Llamada};

inline const char* nombre(Camino c) {
    switch (c) {
        case Camino::Clic:
            return "click on Aceptar";
        case Camino::TeclaAlt:
            return "Alt+A";
        case Camino::Llamada:
            return "cmdAceptar_Click";
    }
    return "";
}

// `f` is loaded; `texto` is typed into `campo` as a user types it, then `f` is accepted by
// `camino`; the field's check must say `mensaje` (a part of it) and nothing else.
inline void rechazaLoTecleado(pi::FormularioDetalle& f, QWidget* campo, const QString& texto,
                              const QString& mensaje, Camino camino,
                              pi::test::InteraccionGuion& guion) {
    SCOPED_TRACE(nombre(camino));
    f.show();
    QApplication::setActiveWindow(&f);
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, texto);
    ASSERT_EQ(QApplication::focusWidget(), campo);
    const size_t antes = guion.llamadas().size();
    guion.esperaMensaje(mensaje);
    switch (camino) {
        case Camino::Clic:
            QTest::mouseClick(f.cmdAceptar, Qt::LeftButton);
            break;
        case Camino::TeclaAlt:
            // To the window, so that its shortcuts see it; the button clicks on the press.
            QTest::keyClick(f.windowHandle(), Qt::Key_A, Qt::AltModifier);
            break;
        case Camino::Llamada:
            f.cmdAceptar_Click();
            break;
    }
    QTest::qWait(20);
    guion.verificar();
    EXPECT_EQ(guion.llamadas().size(), antes + 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

}  // namespace caminos_aceptar
