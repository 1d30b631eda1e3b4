// The detail editors accepted by keys as a typist or a typing tool sends them, over request
// rows each accepts unchanged: what is typed right after the accepting letter, and the letter
// held down.
#include "Aceptando.h"

#include "common/ui/Foco.h"
#include "detail/ui/FormularioDetalle.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/LectorPantalla.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// What each detail editor is typed in: a field of the row shown and its grid column, what is
// typed before Alt+A, which the grid keeps, and what right after it.
struct Tecleo {
    const char* campo;
    const char* columna;
    const char* antes;
    const char* despues;
};
const std::map<QString, Tecleo> kTecleos = {
    {u("frmMostrarActividades"), {"fpCantidad", "N_CANTIDAD", "1600", "5"}},
    {u("frmMostrarActividades_M"), {"fpRegInd", "C_REGISTRO", "AAA", "BBB"}},
    {u("frmMostrarProductores"), {"fpDomicilio", "T_DOMICILIO", "AAA", "BBB"}},
    {u("frmMostrarMarcas"), {"fpDescripcion", "T_MARCA_COMERCIAL", "AAA", "BBB"}},
    {u("frmMostrarServiciosT"), {"fpNombre", "T_NOMBRE_ST", "AAA", "BBB"}},
    {u("frmMostrarUHC"), {"fpObserv", "T_OBSERVACIONES", "AAA", "BBB"}},
    {u("frmMostrarExplotaciones"), {"fpIdParcela", "C_IDPARCELA", "AAA", "BBB"}},
    {u("frmMostrarManipuladores"), {"fpNombre", "T_NOMBRE", "AAA", "BBB"}},
    {u("frmMostrarProveedores"), {"fpNombre", "T_NOMBRE", "AAA", "BBB"}},
    {u("frmMostrarAPIs"), {"fpDescrip", "D_API", "AAA", "BBB"}},
    {u("frmMostrarGarantias"), {"fpCantidad", "N_CANTIDAD", "12", "3"}},
    {u("frmMostrarParcelas"), {"fpParcela", "Parcela", "12", "3"}},
};

}  // namespace

// In every detail editor, what is typed right after Alt+A ("Aceptar") never lands in the row
// it accepts: the grid keeps what the field held at the letter.
TEST_F(TecladoAceptando, KeysTypedRightAfterAltAStayOutOfTheAcceptedRow) {
    std::set<QString> probados;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        cadaDetalle(editor,
                    [&](QWidget* w, bool, MarcoRejilla& marco) {
                        const QString nombre = w->objectName();
                        SCOPED_TRACE(nombre.toStdString());
                        auto* f = qobject_cast<FormularioDetalle*>(w);
                        ASSERT_TRUE(f);
                        ASSERT_TRUE(kTecleos.count(nombre));
                        const Tecleo& t = kTecleos.at(nombre);
                        auto* campo = f->findChild<QLineEdit*>(u(t.campo));
                        ASSERT_TRUE(campo);
                        // A field the row's state keeps from changing is tried in another editor.
                        if (!campo->isEnabled() || campo->isReadOnly()) return f->cmdSalir_Click();
                        const int fila = marco.rejilla()->filaActual();
                        const size_t mensajes = guion->llamadas().size();
                        DarFoco(campo);
                        mecanografo.pulsar(Qt::Key_A, Qt::ControlModifier);
                        mecanografo.teclear(u(t.antes));
                        mecanografo.pulsar(Qt::Key_A, Qt::AltModifier);
                        mecanografo.teclear(u(t.despues));
                        // Nothing left on its way.
                        QTest::qWait(150);
                        EXPECT_FALSE(f->isVisible());
                        EXPECT_EQ(f->result(), QDialog::Accepted);
                        EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
                        const DatosRejilla& datos = *marco.rejilla()->datos();
                        const int columna = datos.columna(u(t.columna));
                        ASSERT_GE(columna, 0) << datos.claves.join(u(" ")).toStdString();
                        EXPECT_EQ(datos.matriz(columna, fila - 1).toString(), u(t.antes));
                        probados.insert(nombre);
                        if (f->isVisible()) f->cmdSalir_Click();
                    },
                    {"ID_Modificar"});
    });
    for (const auto& [nombre, tecleo] : kTecleos)
        EXPECT_TRUE(probados.count(nombre)) << nombre.toStdString() << " not tried";
}

// A UHC typed, Alt+A, Alt+V ("Insertar nuevo") and the next one typed at once, as a typing tool
// sends them: the first row holds what was typed before Alt+A, and the next UHC's editor opens
// and gets the rest.
TEST_F(TecladoAceptando, TheNextUhcTypedRightAfterAltAAndAltVGoesToItsOwnEditor) {
    int probados = 0;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        MarcoRejilla* marco = seccionUsable(editor, RejillaUHC);
        if (!marco) return;
        ++probados;
        const int filas = marco->rejilla()->numFilas();
        QApplication::setActiveWindow(&editor);
        DarFoco(marco->rejilla());
        QString siguiente;
        test::conModal(
            [&] { mecanografo.pulsar(Qt::Key_V, Qt::AltModifier); },
            [&](QWidget* primero) {
                ASSERT_EQ(enFoco(), u("fpDescrip"));
                mecanografo.teclear(u("TYPEAHEAD"));
                bool abierto = false;
                test::conModal(
                    [&] {
                        mecanografo.pulsar(Qt::Key_A, Qt::AltModifier);
                        mecanografo.pulsar(Qt::Key_V, Qt::AltModifier);
                        if (!abierto) mecanografo.teclear(u("SECOND"));
                    },
                    [&](QWidget* segundo) {
                        abierto = true;
                        EXPECT_NE(segundo, primero);
                        mecanografo.teclear(u("SECOND"));
                        siguiente = enFoco();
                        if (auto* campo = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                            siguiente += u(" ") + campo->text();
                        qobject_cast<FormularioDetalle*>(segundo)->cmdSalir_Click();
                    });
                QTest::qWait(150);
            });
        EXPECT_EQ(siguiente, u("fpDescrip SECOND"));
        ASSERT_EQ(marco->rejilla()->numFilas(), filas + 1);
        const DatosRejilla& datos = *marco->rejilla()->datos();
        EXPECT_EQ(datos.matriz(datos.columna(u("D_UHC")), filas).toString(), u("TYPEAHEAD"));
    });
    EXPECT_EQ(probados, 2) << "the UHC sections of both request editors";
}

// Alt+A held down past the repeat delay in every detail editor, as the window system sends it:
// the press accepts the row once, and the repeats, which reach the request editor once the
// detail editor has closed, do nothing there: no tab changes, no tool runs. A new UHC held so
// is added once.
TEST_F(TecladoAceptando, AnAltAHeldDownAcceptsOnceAndItsRepeatsDoNothing) {
    std::set<QString> probados;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        const auto pestanas = [&] {
            QList<int> t;
            for (QTabWidget* p : editor.findChildren<QTabWidget*>()) t << p->currentIndex();
            return t;
        };
        const auto mantener = [&](QWidget* w, bool nuevo, MarcoRejilla& marco) {
            const QString nombre = w->objectName() + (nuevo ? u(" new") : QString());
            SCOPED_TRACE(nombre.toStdString());
            auto* f = qobject_cast<FormularioDetalle*>(w);
            ASSERT_TRUE(f);
            // A row its request's state keeps from changing is tried in another editor.
            if (const auto t = kTecleos.find(w->objectName()); !nuevo && t != kTecleos.end())
                if (auto* campo = f->findChild<QLineEdit*>(u(t->second.campo));
                    !campo || !campo->isEnabled() || campo->isReadOnly())
                    return f->cmdSalir_Click();
            if (nuevo) mecanografo.teclear(u("HELD"));
            const QList<int> antes = pestanas();
            const int filas = marco.rejilla()->numFilas();
            const size_t mensajes = guion->llamadas().size();
            int cierres = 0;
            QObject::connect(f, &QDialog::finished, f, [&] { ++cierres; });
            mecanografo.mantenerAlt(Qt::Key_A, 20);
            QTest::qWait(150);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(f->result(), QDialog::Accepted);
            EXPECT_EQ(cierres, 1);
            EXPECT_EQ(pestanas(), antes) << "a repeat changed the request editor's tab";
            EXPECT_EQ(marco.rejilla()->numFilas(), filas + (nuevo ? 1 : 0));
            EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
            probados.insert(nombre);
            if (f->isVisible()) f->cmdSalir_Click();
        };
        cadaDetalle(editor, mantener, {"ID_Modificar"});
        if (MarcoRejilla* uhc = seccionUsable(editor, RejillaUHC)) {
            QAction* insertar = uhc->barra()->herramienta(u("ID_Insertarnuevo"));
            ASSERT_TRUE(insertar);
            test::conModal([&] { insertar->trigger(); },
                           [&](QWidget* w) { mantener(w, true, *uhc); });
        }
    });
    for (const auto& [nombre, tecleo] : kTecleos)
        EXPECT_TRUE(probados.count(nombre)) << nombre.toStdString() << " not tried";
    EXPECT_TRUE(probados.count(u("frmMostrarUHC new")));
}

// Closing a detail editor by keys, accepted or cancelled, a new row, a changed one or one only
// viewed, puts the focus back on its grid, on the row it added, changed or showed, and the
// grid is the one control of the request editor a screen reader hears taking it.
TEST_F(TecladoAceptando, ClosingADetailEditorPutsTheFocusBackOnItsGridsRow) {
    test::LectorPantalla lector;
    int probados = 0;
    bool anadido = false;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        RespuestasNo respuestas;
        int fila = 0;
        cadaDetalle(
            editor,
            [&](QWidget* w, bool nuevo, MarcoRejilla& marco) {
                auto* f = qobject_cast<FormularioDetalle*>(w);
                ASSERT_TRUE(f);
                // A new UHC is typed and accepted; the other new rows are left with Esc.
                const bool anade = nuevo && w->objectName() == u("frmMostrarUHC");
                fila = anade ? marco.rejilla()->numFilas() + 1
                             : (nuevo ? 0 : marco.rejilla()->filaActual());
                lector.olvidar();
                if (anade) mecanografo.teclear(u("FOCO"));
                mecanografo.pulsar(nuevo && !anade ? Qt::Key_Escape : Qt::Key_A,
                                   nuevo && !anade ? Qt::NoModifier : Qt::AltModifier);
                // A row the editor refuses is left as it stands.
                if (f->isVisible()) f->cmdSalir_Click();
                anadido = anadido || (anade && f->result() == QDialog::Accepted);
            },
            {"ID_Insertarnuevo", "ID_Modificar", "ID_Verdetalle"},
            [&](bool nuevo, MarcoRejilla& marco) {
                SCOPED_TRACE(marco.objectName().toStdString() + (nuevo ? " new" : ""));
                ++probados;
                // What the window manager does when a dialog closes.
                if (!QApplication::activeWindow()) QApplication::setActiveWindow(&editor);
                QApplication::processEvents();
                RejillaTabla* rejilla = marco.rejilla();
                ASSERT_EQ(QApplication::focusWidget(), rejilla) << enFoco().toStdString();
                if (fila > 0) {
                    EXPECT_EQ(rejilla->filaActual(), fila);
                }
                EXPECT_EQ(lector.focosEn(&editor),
                          QStringList(test::LectorPantalla::control(rejilla)));
            });
    });
    EXPECT_GT(probados, 40);
    EXPECT_TRUE(anadido);
}
