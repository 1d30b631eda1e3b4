/*
 * Drives the program's windows through their loaders and checks what a user would see. The
 * progress window is loaded through CargarTrabajando with a form loader, then configured by
 * limits, value and text, and shown. The test holds only the progress handle, so it finds the
 * window among Qt's visible top-level widgets by object name. Without a loader, the same handle
 * keeps its progress with no window. The about box is checked as a modal through test::conModal,
 * and the open-file dialog runs against a script installed for the test's life, which answers each
 * ShowOpen in turn and records what it was given.
 */
#include "app/DialogoAbrir.h"
#include "app/Shell.h"
#include "app/Trabajando.h"
#include "app/ui/frmAcerca.h"
#include "app/ui/frmTrabajando.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// Returns the first visible top-level widget with that object name, or nullptr when none is shown;
// a hidden window with the name does not count.
QWidget* ventanaVisible(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(nombre) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

// The window is non-modal and disabled, so the caller keeps control and is the only one that moves
// it on: each fijarValor and fijarTexto pair is followed by barTrabajando_Click, and the bar and
// label must then show exactly those values.
TEST(FrmTrabajando, ShownWithoutBlockingDisabledAndAdvancedByItsCaller) {
    auto progreso = CargarTrabajando(CargarFrmTrabajando);
    progreso->fijarLimites(0, 200);
    progreso->fijarValor(0);
    progreso->fijarTexto(QStringLiteral("Iniciando migración..."));
    progreso->mostrar();

    // QPointer nulls itself when the widget is destroyed, which is how the check after reset()
    // proves the window was unloaded.
    QPointer<QWidget> ventana = ventanaVisible("frmTrabajando");
    ASSERT_TRUE(ventana);
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Procesando información..."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the caller goes on working";
    EXPECT_FALSE(ventana->isEnabled());
    auto* bar = ventana->findChild<QProgressBar*>(QStringLiteral("barTrabajando"));
    auto* etiqueta = ventana->findChild<QLabel*>(QStringLiteral("lblTrabajando"));
    EXPECT_EQ(bar->maximum(), 200);
    EXPECT_EQ(etiqueta->text(), QStringLiteral("Iniciando migración..."));

    // Four steps of 50 reach the maximum exactly: 50, 100, 150, 200.
    for (int paso = 1; paso <= 4; ++paso) {
        progreso->fijarValor(paso * 50);
        progreso->fijarTexto(QStringLiteral("Copiando tabla %1").arg(paso));
        progreso->barTrabajando_Click();
        EXPECT_EQ(bar->value(), paso * 50);
        EXPECT_EQ(etiqueta->text(), QStringLiteral("Copiando tabla %1").arg(paso));
    }
    // The bar was already at 200 from the last step, and 250 lies above the 0..200 limits, so the
    // value must stay at 200.
    progreso->fijarValor(250);
    EXPECT_EQ(bar->value(), 200) << "held at the maximum";

    // The close box does nothing: only the caller unloads it.
    ventana->close();
    // The close request is refused while the handle lives, so the window is still visible
    // afterwards.
    EXPECT_TRUE(ventana->isVisible());

    // Destroying the handle unloads the window, and the QPointer then reads null.
    progreso.reset();
    EXPECT_FALSE(ventana);

    // A fresh load starts from the new caller's settings, not from the last value.
    progreso = CargarTrabajando(CargarFrmTrabajando);
    progreso->fijarLimites(0, 100);
    progreso->fijarTexto(QStringLiteral("Generando fichero ..."));
    progreso->mostrar();
    QWidget* otra = ventanaVisible("frmTrabajando");
    ASSERT_TRUE(otra);
    // The value reads 0 although the previous window ended at 200 and this caller never set a
    // value.
    EXPECT_EQ(otra->findChild<QProgressBar*>(QStringLiteral("barTrabajando"))->value(), 0);
    EXPECT_EQ(otra->findChild<QProgressBar*>(QStringLiteral("barTrabajando"))->maximum(), 100);
}

// fijarPanel sets the panel's animation pace, and 0 holds it on one frame.
TEST(FrmTrabajando, ThePanelAnimatesAtItsPaceOrHoldsStill) {
    auto progreso = CargarTrabajando(CargarFrmTrabajando);
    progreso->mostrar();
    auto* panel = ventanaVisible("frmTrabajando")->findChild<QLabel*>(QStringLiteral("SSPanel1"));
    // Reads the panel's current frame as an image so that frames can be compared by value between
    // waits.
    const auto imagen = [panel] { return panel->pixmap().toImage(); };

    progreso->fijarPanel(0);
    const QImage quieta = imagen();
    // 40 ms at pace 0: any change in the image would mean the still panel kept animating.
    QTest::qWait(40);
    EXPECT_EQ(imagen(), quieta);

    progreso->fijarPanel(5);
    // Waits for a frame rather than a fixed time, so a loaded machine does not fail it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return imagen() != quieta; }, 5000));
}

// With no loader, the handle has no window but still keeps value and text; under limits 0..100, -5
// reads back as 0.
TEST(Trabajando, WithoutAWindowTheProgressIsKept) {
    auto progreso = CargarTrabajando();
    progreso->fijarLimites(0, 100);
    progreso->fijarValor(-5);
    EXPECT_EQ(progreso->valor(), 0);
    progreso->fijarValor(40);
    progreso->fijarTexto(QStringLiteral("Calculando Código de Parcela ..."));
    progreso->mostrar();
    EXPECT_TRUE(progreso->mostrado());
    EXPECT_EQ(progreso->valor(), 40);
    EXPECT_EQ(progreso->texto(), QStringLiteral("Calculando Código de Parcela ..."));
}

// conModal opens the about box as a modal and runs the checks on it; Escape must close it so that
// the call returns.
TEST(FrmAcerca, ShowsVersionTitleAndHelpTopicAndEscCloses) {
    test::conModal(MostrarFrmAcerca, [](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Acerca de ZERVA_REDIR"));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                  QStringLiteral("ZERVA_REDIR"));
        const QStringList version =
            w->findChild<QLabel*>(QStringLiteral("lblVersion"))->text().split(QLatin1Char('\n'));
        EXPECT_EQ(version, QStringList({QStringLiteral("Versión 4.0.0"),
                                        QStringLiteral("Fecha versión: 15/02/2016")}));
        EXPECT_EQ(iContextoAyuda(*w), 62);
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

// The script queues three answers: a .mdb file, a .txt file and an empty name for a cancel. usar
// builds a new dialog on each call, so no setting carries over from one use to the next.
TEST(DialogoAbrir, EachUseStartsAfreshAndFlagsTellAnotherExtension) {
    test::GuionInstalado guion;
    guion->esperaFicheroAbrir(QStringLiteral("/datos/copia.mdb"))
        .esperaFicheroAbrir(QStringLiteral("/datos/notas.txt"))
        .esperaFicheroAbrir(QString());

    // Returns the dialog by value after ShowOpen, so the test reads FileName and Flags exactly as
    // ShowOpen left them.
    const auto usar = [](const QString& carpeta) {
        DialogoAbrirFichero dlgApp;
        dlgApp.DefaultExt = QStringLiteral("mdb");
        dlgApp.Filter = QStringLiteral("Bases de datos (*.mdb)|*.mdb");
        dlgApp.DialogTitle =
            QStringLiteral("Localizar ubicación de Base de Datos de Dudozazera Varovodaz");
        dlgApp.InitDir = carpeta;
        dlgApp.ShowOpen();
        return dlgApp;
    };
    const DialogoAbrirFichero primero = usar(QStringLiteral("/programa"));
    EXPECT_EQ(primero.FileName, QStringLiteral("/datos/copia.mdb"));
    EXPECT_EQ(primero.Flags, 530436);
    // The script records the initial folder and the title that the dialog passed to it.
    EXPECT_EQ(guion->llamadas()[0].texto, QStringLiteral("/programa"));
    EXPECT_EQ(guion->llamadas()[0].extra,
              QStringLiteral("Localizar ubicación de Base de Datos de Dudozazera Varovodaz"));

    // The second answer's extension is txt, not the DefaultExt mdb, and its Flags differ from the
    // first call's by 1024.
    EXPECT_EQ(usar(QString()).Flags, 531460);

    // A cancel gives an empty FileName and the same Flags as the first call, so the
    // other-extension value from the second use did not persist.
    const DialogoAbrirFichero cancelado = usar(QString());
    EXPECT_EQ(cancelado.FileName, QString());
    EXPECT_EQ(cancelado.Flags, 530436);
}
