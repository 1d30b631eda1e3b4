#include "platform/core/Interaccion.h"
#include "platform/shell/Traduccion.h"
#include "platform/widgets/FocoAccesible.h"
#include "platform/widgets/FocoVisible.h"
#include "platform/widgets/LetraEnLista.h"
#include "platform/widgets/NombresAccesibles.h"
#include "platform/widgets/TeclaIntro.h"
#include "platform/widgets/TeclasAlt.h"
#include "support/FinPrograma.h"
#include "support/Limpieza.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // As the program: the toolkit's own dialogs in Spanish.
    pi::InstalarTraduccionToolkit();
    // As the program: Alt with a character is an access key, never text, Enter presses a
    // focused button, every window shows its focus from its opening, its controls have the
    // names a screen reader reads, only the control that keeps the focus announces it and a
    // letter typed into a list leaves the focus there.
    pi::InstalarTeclasAlt();
    pi::InstalarTeclaIntro();
    pi::InstalarFocoVisible();
    pi::InstalarNombresAccesibles();
    pi::InstalarFocoAccesible();
    pi::InstalarLetraEnLista();
    ::testing::InitGoogleTest(&argc, argv);
    // A test that ends the program without expecting it fails instead of exiting quietly.
    pi::fijarFinPrograma([] {
        ADD_FAILURE() << "the program would have ended here";
        throw pi::test::ProgramaTerminado{};
    });
    pi::test::instalarLimpieza();
    return RUN_ALL_TESTS();
}
