// The detail editors and the code pickers by keyboard, opened as the user opens them from the
// request editors, with each key sent to the window, which hands it to the focused control as
// the window system does: where the focus starts, where Tab goes around the buttons, and what
// Enter does on a button and in a field.
#include "Programa.h"

#include "detail/ui/FormularioDetalle.h"
#include "platform/widgets/CampoTexto.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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

// Tab or Backtab to the next control that can be changed or pressed, over read-only boxes.
void tabular(QWidget* ventana, Qt::Key k) {
    tecla(ventana, k);
    for (int i = 0; i < 5; ++i) {
        auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!caja || !caja->isReadOnly()) return;
        tecla(ventana, k);
    }
}

// Where each editor opens for a new row: its first field in Tab order that can be typed in.
const std::map<QString, QString> kPrimerCampo = {
    {u("frmMostrarActividades"), u("cboReglamento")},
    {u("frmMostrarActividades_M"), u("cboReglamento")},
    {u("frmMostrarProductores"), u("optPerFisica")},
    {u("frmMostrarMarcas"), u("fpDescripcion")},
    {u("frmMostrarServiciosT"), u("cboTipo")},
    {u("frmMostrarUHC"), u("fpDescrip")},
    {u("frmMostrarExplotaciones"), u("fpNOrdenCE")},
    {u("frmMostrarManipuladores"), u("fpCodProv")},
    {u("frmMostrarProveedores"), u("fpCodProv")},
    {u("frmMostrarAPIs"), u("fpCodProv")},
    {u("frmMostrarGarantias"), u("cboGarantia")},
    {u("frmMostrarParcelas"), u("fpCodPrv")},
};

// Tab or Backtab, each followed by the control that must then hold the focus.
void recorrer(QWidget* ventana, std::initializer_list<std::pair<Qt::Key, QString>> pasos) {
    for (const auto& [k, esperado] : pasos) {
        tabular(ventana, k);
        EXPECT_EQ(enFoco(), esperado);
    }
}

class Teclado : public Programa {
  protected:
    Teclado() : Programa(true) {}

    // Each detail editor of `editor`: a new row opens in its first field, where Enter accepts
    // nothing, and a row shown on "Aceptar"; Tab goes from "Aceptar" to "Cancelar" and on to the
    // first field, and Enter on the focused "Cancelar" leaves, with no row added and no word.
    void porTeclado(QMainWindow& editor, std::set<QString>& vistos) {
        cadaDetalle(editor, [&](QWidget* w, bool nuevo, MarcoRejilla& marco) {
            const QString nombre = w->objectName();
            SCOPED_TRACE((nombre + (nuevo ? u(" new") : u(" shown"))).toStdString());
            vistos.insert(nombre + (nuevo ? u(" new") : u(" shown")));
            auto* f = qobject_cast<FormularioDetalle*>(w);
            ASSERT_TRUE(f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            const int filas = marco.rejilla()->numFilas();
            const size_t mensajes = guion->llamadas().size();
            if (nuevo) {
                ASSERT_TRUE(kPrimerCampo.count(nombre));
                const QString primero = kPrimerCampo.at(nombre);
                EXPECT_EQ(enFoco(), primero);
                tecla(f, Qt::Key_Return);
                EXPECT_TRUE(f->isVisible()) << "Enter in a field accepted";
                recorrer(f, {{Qt::Key_Backtab, u("cmdSalir")},
                             {Qt::Key_Backtab, u("cmdAceptar")},
                             {Qt::Key_Tab, u("cmdSalir")},
                             {Qt::Key_Tab, primero},
                             {Qt::Key_Backtab, u("cmdSalir")}});
            } else {
                EXPECT_EQ(enFoco(), u("cmdAceptar"));
                recorrer(f, {{Qt::Key_Tab, u("cmdSalir")},
                             {Qt::Key_Backtab, u("cmdAceptar")},
                             {Qt::Key_Tab, u("cmdSalir")}});
            }
            // Enter on the focused "Cancelar" leaves.
            ASSERT_EQ(enFoco(), u("cmdSalir"));
            tecla(f, Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(f->result(), QDialog::Rejected);
            EXPECT_EQ(marco.rejilla()->numFilas(), filas);
            EXPECT_EQ(guion->llamadas().size(), mensajes) << "a message was shown";
            if (f->isVisible()) f->cmdSalir_Click();
        });
    }
};

}  // namespace

TEST_F(Teclado, EveryDetailEditorOpensInItsFirstFieldAndEnterPressesTheFocusedButton) {
    std::set<QString> vistos;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) { porTeclado(editor, vistos); });
    for (const auto& [nombre, campo] : kPrimerCampo)
        EXPECT_TRUE(vistos.count(nombre + u(" new"))) << nombre.toStdString() << " not opened";
    EXPECT_GE(vistos.size(), 2 * kPrimerCampo.size() - 2);
}

// A new UHC typed and accepted by keyboard alone: Enter on the focused "Aceptar" refuses an
// empty description as a click does, with the focus back in it; filled, it adds the row. A UHC
// shown is accepted by Enter at once.
TEST_F(Teclado, AUhcIsTypedAndAcceptedWithTheKeyboardAlone) {
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    MarcoRejilla* marco = editor->seccion(RejillaUHC);
    const int filas = marco->rejilla()->numFilas();
    test::conModal([&] { marco->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
                   [&](QWidget* f) {
                       ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                       ASSERT_EQ(enFoco(), u("fpDescrip"));
                       tecla(f, Qt::Key_Tab);
                       tecla(f, Qt::Key_Tab);
                       ASSERT_EQ(enFoco(), u("cmdAceptar"));
                       guion->esperaMensaje(u("El campo Descripción es obligatorio."));
                       tecla(f, Qt::Key_Return);
                       guion->verificar();
                       ASSERT_TRUE(f->isVisible());
                       ASSERT_EQ(enFoco(), u("fpDescrip"));
                       QTest::keyClicks(QApplication::focusWidget(), u("ladera"));
                       tecla(f, Qt::Key_Tab);
                       QTest::keyClicks(QApplication::focusWidget(), u("riego"));
                       tecla(f, Qt::Key_Tab);
                       tecla(f, Qt::Key_Return);
                       EXPECT_FALSE(f->isVisible());
                   });
    ASSERT_EQ(marco->rejilla()->numFilas(), filas + 1);
    DatosRejilla& datos = *marco->rejilla()->datos();
    const auto celda = [&](const char* clave) {
        return datos.matriz(datos.columna(u(clave)), filas).toString();
    };
    EXPECT_EQ(celda("D_UHC"), u("LADERA"));
    EXPECT_EQ(celda("T_OBSERVACIONES"), u("RIEGO"));
    EXPECT_EQ(celda("Modificada"), u("1"));

    marco->rejilla()->ponFilaActual(1);
    bool aceptado = false;
    test::conModal([&] { marco->barra()->herramienta(u("ID_Verdetalle"))->trigger(); },
                   [&](QWidget* f) {
                       ASSERT_TRUE(QTest::qWaitForWindowActive(f));
                       ASSERT_EQ(enFoco(), u("cmdAceptar"));
                       tecla(f, Qt::Key_Enter);
                       aceptado = !f->isVisible() &&
                                  qobject_cast<QDialog*>(f)->result() == QDialog::Accepted;
                   });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(marco->rejilla()->numFilas(), filas + 1);
}

// F4 in a producer's province opens the picker with the focus in its list: the first keys find
// a province and Enter chooses it. Opened again, the list stands on the province chosen.
TEST_F(Teclado, APickerTakesTheFirstKeyInItsList) {
    auto* editor = qobject_cast<frmSolicitudes*>(aceptar(u("Solicitud de Reconocimiento de API")));
    ASSERT_TRUE(editor);
    MarcoRejilla* marco = editor->seccion(RejillaProductores);
    test::conModal(
        [&] { marco->barra()->herramienta(u("ID_Insertarnuevo"))->trigger(); },
        [&](QWidget* f) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(f));
            auto* codigo = f->findChild<CampoTexto*>(u("fpCodPrv"));
            auto* nombre = f->findChild<CampoTexto*>(u("fpProvincia"));
            codigo->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), codigo);
            // The list (by name): Alcenda 29, Norvia 41.
            const struct {
                const char* teclas;
                Qt::Key mover;  // then, before Enter
                const char* antes;
                const char* codigo;
                const char* nombre;
            } elecciones[] = {
                {"nor", Qt::Key_unknown, "Alcenda", "41", "Norvia"},
                {"", Qt::Key_Up, "Norvia", "29", "Alcenda"},
            };
            for (const auto& e : elecciones) {
                SCOPED_TRACE(e.codigo);
                test::conModal(
                    [&] { tecla(f, Qt::Key_F4); },
                    [&](QWidget* b) {
                        ASSERT_TRUE(QTest::qWaitForWindowActive(b));
                        auto* lista = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
                        ASSERT_TRUE(lista) << enFoco().toStdString();
                        EXPECT_EQ(lista->objectName(), u("grdLook"));
                        EXPECT_EQ(lista->currentIndex().data().toString(), u(e.antes));
                        QTest::keyClicks(lista, u(e.teclas));
                        if (e.mover != Qt::Key_unknown) tecla(b, e.mover);
                        tecla(b, Qt::Key_Return);
                    });
                EXPECT_EQ(codigo->text(), u(e.codigo));
                EXPECT_EQ(nombre->text(), u(e.nombre));
                // The editor active again, as the window manager leaves it.
                QApplication::setActiveWindow(f);
                EXPECT_EQ(QApplication::focusWidget(), codigo);
            }
            qobject_cast<FormularioDetalle*>(f)->cmdSalir_Click();
        });
}
