// The section toolbars by keyboard, in every window that has them, as the program opens them:
// each tool the band shows and switches on runs from its grid, through the menu that Shift+F10
// and the Menu key open there and through its Alt letter; a tool with nothing to do is off.
#include "Programa.h"

#include "common/ui/Foco.h"
#include "detail/ui/FormularioDetalle.h"
#include "platform/widgets/TeclasAlt.h"

#include <QDialog>
#include <QAccessible>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <set>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// Runs `accion`, leaving as the user does each window it opens over the one already open: a
// detail editor by "Cancelar", a dialog by Esc.
void dejandoVentanas(const std::function<void()>& accion) {
    QWidget* antes = QApplication::activeModalWidget();
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == antes) return;
        if (auto* f = qobject_cast<FormularioDetalle*>(w))
            f->cmdSalir_Click();
        else if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    });
    vigia.start(20);
    accion();
}

// The focus put in the control as the user does, its tab brought forward: false when it
// cannot take it there.
bool enfocar(QWidget* ventana, QWidget* control) {
    QApplication::setActiveWindow(ventana);
    DarFoco(control);
    QApplication::processEvents();
    return QApplication::focusWidget() == control;
}

QMenu* menuAbierto() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The tools a band shows, or the entries a menu shows: the same actions while the toolbar is
// on. Each as its caption, "(off)" after it when it does not run.
QStringList mostradas(const QList<QAction*>& acciones, bool todasApagadas = false) {
    QStringList lista;
    for (const QAction* a : acciones)
        if (!a->isSeparator() && a->isVisible())
            lista << a->text() + (a->isEnabled() && !todasApagadas ? u("") : u(" (off)"));
    return lista;
}

// A caption that is a key, not words: "BORRARTODO", "borrarTodo", "ID_DescargarDatosProd".
bool esClave(QString titulo) {
    titulo.remove(QLatin1Char('&'));
    static const QRegularExpression clave(u("_|[a-z][A-Z]|^[^a-z]+$"));
    return titulo.contains(clave);
}

// Down through the open menu to the entry: false when the arrows never stop on it.
bool bajarHasta(QWidget* ventana, QMenu* menu, const QAction* entrada) {
    for (qsizetype i = 0; i <= menu->actions().size(); ++i) {
        if (menu->activeAction() == entrada) return true;
        tecla(ventana, Qt::Key_Down);
    }
    return menu->activeAction() == entrada;
}

// Each section toolbar of the window walked from its grid: Shift+F10 lists the band's tools
// as their buttons are, Esc gives the focus back; then each tool switched on runs by the Menu
// key, the arrows and Enter, and again by its Alt letter. `barras` gets the toolbars walked,
// "(off)" after those switched off.
void recorrerSecciones(QWidget* ventana, std::set<QString>& barras) {
    for (BarraHerramientas* barra : deVentana<BarraHerramientas>(ventana)) {
        if (!barra->ambito()) continue;  // a main toolbar, reached by the menu bar
        SCOPED_TRACE(barra->objectName().toStdString());
        const QList<RejillaTabla*> rejillas = barra->ambito()->findChildren<RejillaTabla*>();
        if (rejillas.isEmpty()) continue;  // a window's own toolbar, as the preview's
        ASSERT_EQ(rejillas.size(), 1);
        QWidget* control = rejillas.front();
        if (!enfocar(ventana, control) || !barra->isVisible()) continue;
        barras.insert(ventana->objectName() + u(" ") + barra->objectName() +
                      (barra->isEnabled() ? u("") : u(" (off)")));

        tecla(ventana, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = menuAbierto();
        ASSERT_TRUE(menu) << "Shift+F10 opened nothing";
        EXPECT_EQ(mostradas(menu->actions()), mostradas(barra->actions(), !barra->isEnabled()));
        // It opens on its first entry that runs, which a screen reader reads at once, and hands
        // the screen reader only the entries it shows.
        const QAction* primera = nullptr;
        QStringList leibles;
        for (const QAction* a : barra->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            leibles << QString(a->text()).remove(QLatin1Char('&'));
            if (!primera && a->isEnabled() && barra->isEnabled()) primera = a;
        }
        EXPECT_EQ(menu->activeAction(), primera);
        QAccessibleInterface* lectura = QAccessible::queryAccessibleInterface(menu);
        ASSERT_TRUE(lectura);
        QStringList leidas;
        for (int i = 0; i < lectura->childCount(); ++i)
            if (lectura->child(i)->role() != QAccessible::Separator)
                leidas << lectura->child(i)->text(QAccessible::Name);
        EXPECT_EQ(leidas, leibles);
        std::set<int> letras;
        for (const QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            EXPECT_FALSE(esClave(a->text())) << a->text().toStdString();
            const int letra = teclaDeTitulo(a->text());
            EXPECT_NE(letra, 0) << a->text().toStdString() << " has no letter";
            EXPECT_TRUE(letras.insert(letra).second) << a->text().toStdString();
        }
        tecla(ventana, Qt::Key_Escape);
        EXPECT_FALSE(QApplication::activePopupWidget());
        EXPECT_EQ(QApplication::focusWidget(), control);

        for (QAction* herramienta : barra->actions()) {
            if (herramienta->isSeparator() || !herramienta->isVisible()) continue;
            const QString clave = herramienta->objectName();
            for (const bool porLetra : {false, true}) {
                SCOPED_TRACE(clave.toStdString() + (porLetra ? " by its letter" : " by the menu"));
                // As earlier tools left the section.
                const bool activa = herramienta->isEnabled() && barra->isEnabled();
                ASSERT_TRUE(enfocar(ventana, control));
                QSignalSpy pulsadas(barra, &BarraHerramientas::herramientaPulsada);
                if (porLetra) {
                    if (!activa) continue;  // its letter may be another's then
                    dejandoVentanas([&] {
                        tecla(ventana, Qt::Key(teclaDeTitulo(herramienta->text())),
                              Qt::AltModifier);
                    });
                } else {
                    tecla(ventana, Qt::Key_Menu);
                    menu = menuAbierto();
                    ASSERT_TRUE(menu) << "the Menu key opened nothing";
                    if (!activa) {
                        EXPECT_FALSE(bajarHasta(ventana, menu, herramienta));
                        tecla(ventana, Qt::Key(teclaDeTitulo(herramienta->text())));
                        if (menuAbierto()) tecla(ventana, Qt::Key_Escape);
                        EXPECT_EQ(pulsadas.size(), 0) << "a tool switched off ran";
                        continue;
                    }
                    ASSERT_TRUE(bajarHasta(ventana, menu, herramienta));
                    dejandoVentanas([&] { tecla(ventana, Qt::Key_Return); });
                }
                ASSERT_GE(pulsadas.size(), 1) << "did not run";
                EXPECT_EQ(pulsadas.front().front().toString(), clave);
                EXPECT_FALSE(QApplication::activePopupWidget()) << "the menu stayed open";
            }
        }
    }
}

class TecladoSecciones : public Programa {
  protected:
    TecladoSecciones() : Programa(true) {}
};

}  // namespace

// Every tool of every section toolbar, in each request editor and in the technical-service
// editor's courses, is reached from its grid by keys alone.
TEST_F(TecladoSecciones, EveryToolOfEverySectionRunsByKeysFromItsGrid) {
    std::set<QString> barras;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString& nombre) {
        SCOPED_TRACE(nombre.toStdString());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        // The detail editors first, while the sections are as loaded. The technical service's
        // courses have their tools on for a new service and off for one shown.
        cadaDetalle(editor, [&](QWidget* w, bool, MarcoRejilla&) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            {
                RespuestasNo no;
                recorrerSecciones(w, barras);
            }
            auto* f = qobject_cast<FormularioDetalle*>(w);
            if (f->isVisible()) f->cmdSalir_Click();
        });
        // Last: the tools may leave changes, which closing the editor gives up.
        RespuestasNo no;
        recorrerSecciones(&editor, barras);
    });
    // Among them the tools that had no letter, and toolbars switched off.
    for (const char* barra :
         {"frmRegistroOperador tlbServTecnicos", "frmRegistroOperador tlbProductores",
          "frmRegistroOperador tlbExplotaciones", "frmRegistroOperador tlbDocumentos",
          "frmSolicitudes tlbProductores", "frmSolicitudes tlbParcelas",
          "frmSolicitudes tlbDocumentos", "frmMostrarServiciosT tlbCursos",
          "frmMostrarServiciosT tlbCursos (off)", "frmRegistroOperador tlbObtentores (off)"})
        EXPECT_TRUE(barras.count(u(barra))) << barra << " not walked";
}

// The documents' "Insertar nueva documentación" and "Borrar documentación" add and delete
// nothing: shown, they stay off through what switches the other tools on (the request loaded,
// the section reloaded, a row of a document outside the skeleton), and their letter from the
// grid runs nothing and beeps.
TEST_F(TecladoSecciones, TheDocumentsToolsWithNothingToDoAreOff) {
    auto* editor =
        qobject_cast<frmRegistroOperador*>(aceptar(u("Solicitud de Inscripción de Operador")));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    SeccionRejilla* marco = editor->seccion(RejillaDocumentos);
    BarraHerramientas* barra = marco->barra();
    RejillaTabla* jgr = marco->rejilla();
    ASSERT_GE(jgr->numFilas(), 2);
    const auto apagadas = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        for (const char* clave : {"ID_Insertarnuevo", "ID_Borrar"}) {
            const QAction* a = barra->herramienta(u(clave));
            EXPECT_TRUE(a->isVisible()) << clave;
            EXPECT_FALSE(a->isEnabled()) << clave;
        }
    };
    apagadas("loaded");

    ASSERT_TRUE(enfocar(editor, jgr));
    guion->esperaMensaje(u("Si actualiza la información"), u("S"));
    tecla(editor, Qt::Key_Z, Qt::AltModifier);
    guion->verificar();
    apagadas("reloaded");

    // The second document, stored for another kind of request: outside this skeleton.
    DatosRejilla& datos = *jgr->datos();
    datos.matriz(datos.columna(u("DeEsqueleto")), 1) = 0;
    jgr->refrescar();
    ASSERT_TRUE(enfocar(editor, jgr));
    jgr->ponFilaActual(1);
    tecla(editor, Qt::Key_Down);
    ASSERT_EQ(jgr->filaActual(), 2);
    apagadas("on a document outside the skeleton");

    QSignalSpy pulsadas(barra, &BarraHerramientas::herramientaPulsada);
    const int pitidos = guion->pitidos();
    for (const Qt::Key letra : {Qt::Key_V, Qt::Key_B})
        EXPECT_FALSE(test::abreVentana([&] { tecla(editor, letra, Qt::AltModifier); }));
    EXPECT_EQ(pulsadas.size(), 0);
    EXPECT_EQ(guion->pitidos(), pitidos + 2);
}
