// Alt with a letter in the operator request editor, as the keyboard sends it to the window: no
// field takes it as text, and the section tools, tabs and menus answer their letters.
#include "EditorSolicitud.h"

#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Pestanas.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

class TeclasEditor : public EditorSolicitud {
  protected:
    void mostrar() {
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    void alt(Qt::Key tecla) { QTest::keyClick(f->windowHandle(), tecla, Qt::AltModifier); }
    // The detail editor that Alt with the letter opens and how: "alta" with its fields open
    // and empty, "modificar" open and filled, "ver" closed; closed at once.
    QString abre(Qt::Key letra) {
        QString abierto;
        test::conModal(
            [&] { alt(letra); },
            [&](QWidget* w) {
                bool abiertos = false;
                bool llenos = false;
                for (auto* c : w->findChildren<QLineEdit*>()) {
                    if (!c->isEnabled() || c->isReadOnly() || !c->isVisible()) continue;
                    abiertos = true;
                    llenos = llenos || !c->text().isEmpty();
                }
                abierto = w->objectName() + QStringLiteral(" ") +
                          (!abiertos ? QStringLiteral("ver")
                           : llenos  ? QStringLiteral("modificar")
                                     : QStringLiteral("alta"));
                w->close();
            });
        // The window is active again, with the focus where it was.
        QApplication::setActiveWindow(f.get());
        return abierto;
    }
    void enfocar(QWidget* w) {
        QApplication::setActiveWindow(f.get());
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    void enfocar(int seccion) {
        QApplication::setActiveWindow(f.get());
        rejilla(seccion).setFocus();
        ASSERT_EQ(QApplication::focusWidget(), &rejilla(seccion));
    }
};

}  // namespace

TEST_F(TeclasEditor, AnAltLetterTypedIntoTheHoldersNameIsNeitherShownNorSaved) {
    solicitudValida();
    abrir();
    mostrar();
    auto* nombre = f->control<CampoTexto>("fpNombre");
    f->ponTexto(QStringLiteral("fpNombre"), QString());
    nombre->setFocus();
    for (const char c : {'C', 'o', 'o', 'p'})
        QTest::keyClick(f->windowHandle(), c, c == 'C' ? Qt::ShiftModifier : Qt::NoModifier);
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_X, Qt::Key_K, Qt::Key_J, Qt::Key_W}) alt(k);
    EXPECT_EQ(nombre->text(), QStringLiteral("Coop"));
    EXPECT_EQ(guion->pitidos(), 5);
    guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
    principal("ID_Guardar");
    EXPECT_EQ(base.bd().scalar(
                  QStringLiteral("SELECT T_NOMBRE_TIT FROM SOLICITUDES WHERE CI_SOLICITUD = 5")),
              QVariant(QStringLiteral("Coop")));
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(TeclasEditor, TheSectionToolsAnswerInTheSectionThatHoldsTheFocus) {
    abrir();
    mostrar();
    // The captions underline their letters.
    QAction* insertar = herramienta(RejillaManipuladores, "ID_Insertarnuevo");
    EXPECT_EQ(qobject_cast<QToolButton*>(
                  f->seccion(RejillaManipuladores)->barra()->widgetForAction(insertar))
                  ->text(),
              QStringLiteral("Insertar nue&vo"));
    // "&Actividades" is a tab, every time; the menus "Ar&chivo" and "Regi&stros" open by
    // their own letters.
    for (int i = 0; i < 2; ++i) {
        f->vsSolicitudes->setCurrentIndex(0);
        alt(Qt::Key_A);
        EXPECT_EQ(f->vsSolicitudes->currentIndex(), 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    for (const auto& [letra, menu] : {std::pair{Qt::Key_C, "ID_Archivo"},
                                      std::pair{Qt::Key_S, "ID_Registros"}}) {
        alt(letra);
        QWidget* abierto = QApplication::activePopupWidget();
        ASSERT_TRUE(abierto) << menu;
        EXPECT_EQ(abierto->objectName(), QString::fromLatin1(menu));
        abierto->close();
    }
    // On this tab the activities' section, and below it the handlers' and the suppliers'.
    f->vstPestActiv->setCurrentIndex(2);
    enfocar(RejillaManipuladores);
    EXPECT_EQ(abre(Qt::Key_V), QStringLiteral("frmMostrarManipuladores alta"));
    enfocar(RejillaActividades);
    EXPECT_EQ(abre(Qt::Key_V), QStringLiteral("frmMostrarActividades alta"));
    EXPECT_EQ(abre(Qt::Key_O), QStringLiteral("frmMostrarActividades modificar"));
    // "&Modificaciones y Documentación" is the tab's letter, from inside a section too.
    alt(Qt::Key_M);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 2);
    f->vsSolicitudes->setCurrentIndex(1);
    // The suppliers' tools are off in a production request: a beep, and no other section acts.
    enfocar(RejillaObtentores);
    alt(Qt::Key_V);
    alt(Qt::Key_B);
    EXPECT_EQ(guion->pitidos(), 2);
    // Deleting asks for the focused section's row.
    enfocar(RejillaManipuladores);
    guion->esperaMensaje(QStringLiteral("operador manipulador seleccionado"), QStringLiteral("N"));
    alt(Qt::Key_B);
    guion->verificar();
    EXPECT_EQ(rejilla(RejillaManipuladores).numFilas(), 2);
    // With the focus on no section, the section used last.
    enfocar(f->vstPestActiv->tabBar());
    EXPECT_EQ(abre(Qt::Key_V), QStringLiteral("frmMostrarManipuladores alta"));
    enfocar(RejillaActividades);
    enfocar(f->vstPestActiv->tabBar());
    EXPECT_EQ(abre(Qt::Key_V), QStringLiteral("frmMostrarActividades alta"));
    EXPECT_EQ(guion->pitidos(), 2);
    EXPECT_TRUE(guion->errores().empty());
}

TEST_F(TeclasEditor, OnTheHoldersTabTheTabsKeepTheirLettersAndTheServicesTheirOwn) {
    abrir();
    mostrar();
    enfocar(f->control<CampoTexto>("fpNombre"));
    // Alt+M is the tab "&Modificaciones y Documentación"'s, from the holder's fields.
    alt(Qt::Key_M);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 2);
    alt(Qt::Key_T);
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 0);
    // The tab's only section answers the other letters.
    enfocar(f->control<CampoTexto>("fpNombre"));
    guion->esperaMensaje(QStringLiteral("¿Desea actualizar?"), QStringLiteral("N"));
    alt(Qt::Key_Z);
    guion->verificar();
    enfocar(RejillaServTecnicos);
    EXPECT_EQ(abre(Qt::Key_O), QStringLiteral("frmMostrarServiciosT modificar"));
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 0);
    // From inside the section as well, Alt+M is the tab's.
    EXPECT_FALSE(test::abreVentana([&] { alt(Qt::Key_M); }));
    EXPECT_EQ(f->vsSolicitudes->currentIndex(), 2);
    EXPECT_EQ(guion->pitidos(), 0);
    EXPECT_TRUE(guion->errores().empty());
}

// "Insertar nue&vo" and "Ver detal&le" have a letter each: the viewer opens at once on the
// grid's current row, read-only, and the letter of inserting opens a new row every time.
TEST_F(TeclasEditor, VerDetalleIsReachedByItsLetterAndShowsTheCurrentRow) {
    abrir();
    mostrar();
    f->vsSolicitudes->setCurrentIndex(1);
    f->vstPestActiv->setCurrentIndex(2);
    enfocar(RejillaManipuladores);
    RejillaTabla& manipuladores = rejilla(RejillaManipuladores);
    ASSERT_EQ(manipuladores.numFilas(), 2);
    manipuladores.ponFilaActual(2);
    const QString nombre = vDameValorCelda(manipuladores, QStringLiteral("T_NOMBRE")).toString();
    ASSERT_FALSE(nombre.isEmpty());

    QString visto;
    test::conModal([&] { alt(Qt::Key_L); },
                   [&](QWidget* w) {
                       auto* campo = w->findChild<QLineEdit*>(QStringLiteral("fpNombre"));
                       visto = w->objectName() + QLatin1Char(' ') +
                               (campo ? campo->text() : QString());
                       EXPECT_TRUE(campo && (!campo->isEnabled() || campo->isReadOnly()));
                       w->close();
                   });
    EXPECT_EQ(visto, QStringLiteral("frmMostrarManipuladores ") + nombre);
    EXPECT_EQ(manipuladores.filaActual(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(abre(Qt::Key_V), QStringLiteral("frmMostrarManipuladores alta"));
    EXPECT_EQ(manipuladores.numFilas(), 2);
    EXPECT_EQ(guion->pitidos(), 0);
    EXPECT_TRUE(guion->errores().empty());
}

// A production request shows its audit date: the date typed there is stored, and a field the
// user emptied stores none, whatever date its hidden picker was left with.
TEST_F(TeclasEditor, TheAuditDateTypedIsStoredAndAnEmptiedOneStoresNone) {
    solicitudValida();
    abrir();
    mostrar();
    auto* auditoria = f->control<CampoFecha>("fpAuditoria");
    ASSERT_TRUE(auditoria->isVisible());
    ASSERT_EQ(auditoria->texto(), QStringLiteral("10/03/2026"));
    struct Caso {
        const char* tecleado;  // "" empties the field
        QVariant guardado;
    };
    const Caso casos[] = {{"15042026", QStringLiteral("2026-04-15")}, {"", QVariant()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tecleado);
        enfocar(auditoria);
        QWidget* foco = QApplication::focusWidget();
        QTest::keySequence(foco, QKeySequence::SelectAll);
        if (*c.tecleado)
            QTest::keyClicks(foco, QString::fromLatin1(c.tecleado));
        else
            QTest::keyClick(foco, Qt::Key_Delete);
        QTest::keyClick(foco, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), auditoria);
        // Emptied, the field leaves its picker on the last date it held.
        if (!*c.tecleado) {
            ASSERT_EQ(f->control<SelectorFecha>("dtpAuditoria")->valor(),
                      QVariant(QDate(2026, 4, 15)));
        }
        guion->esperaMensaje(QStringLiteral("Los datos se han guardado correctamente."));
        principal("ID_Guardar");
        guion->verificar();
        EXPECT_EQ(base.bd().scalar(
                      QStringLiteral("SELECT F_AUDITORIA FROM SOLICITUDES WHERE CI_SOLICITUD = 5")),
                  c.guardado);
    }
    EXPECT_TRUE(guion->errores().empty());
}
