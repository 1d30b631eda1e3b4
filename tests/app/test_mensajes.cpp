/*
 * Tests for the message box and the message helpers built on it. Each box test runs MostrarFrmMsg
 * inside test::conModal, which is also given an action that acts on the open box and leaves it.
 * The tests check each kind's answer ("M", "P", "IM", "OM"), its layout, its focus, and that long
 * text still fits. sMostrarMensaje and bDescartarCambios are tested against test::GuionInstalado,
 * which supplies scripted answers and records each call's text, kind and beeps.
 */
#include "app/Mensajes.h"
#include "app/ui/frmMsg.h"
#include "platform/core/CuentaAjena.h"
#include "support/Soporte.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <QTextLayout>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// The widest line of the label's text as the toolkit lays it out in the label's width.
qreal anchoEscrito(const QLabel& l) {
    // Lays the text out with word wrap, giving each line the label's width, and keeps the widest
    // natural line width. A run with no break point wider than the label comes out wider than the
    // label, so the caller can spot text that did not wrap.
    QTextLayout capa(l.text(), l.font());
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WordWrap);
    capa.setTextOption(opcion);
    qreal ancho = 0;
    capa.beginLayout();
    for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
        linea.setLineWidth(l.width());
        ancho = std::max(ancho, linea.naturalTextWidth());
    }
    capa.endLayout();
    return ancho;
}

// Looks the button up by object name. The Accion helpers and the layout test use its result
// directly.
QPushButton* boton(QWidget* w, const char* nombre) {
    return w->findChild<QPushButton*>(QString::fromLatin1(nombre));
}

// How the user leaves the box.
using Accion = std::function<void(QWidget*)>;
// The lambda keeps only the pointer to the name, so it relies on the string literals passed in
// living for the whole program.
Accion pulsar(const char* nombre) {
    return [nombre](QWidget* w) { boton(w, nombre)->click(); };
}
// The radio button is found by a UTF-8 object name, since names such as "oModificación" are not
// Latin-1. It is clicked first, so the chosen option is in place before the leaving action runs.
Accion elegirY(const char* opcion, Accion despues) {
    return [opcion, despues](QWidget* w) {
        w->findChild<QRadioButton*>(QString::fromUtf8(opcion))->click();
        despues(w);
    };
}
const Accion cerrar = [](QWidget* w) { w->close(); };
// Presses Space on whatever control has focus. For "P" focus starts on cmdDcha, so the answer is
// "N".
const Accion espacioEnFoco = [](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Space); };
// Keys to the window, which hands them to its focused control.
Accion teclas(std::initializer_list<Qt::Key> lista) {
    // Each key goes to the window handle, so the toolkit routes it as a real key press would. For
    // example, Tab then Enter in "P" moves focus from No to Sí and answers "S".
    return [lista](QWidget* w) {
        for (Qt::Key k : lista) QTest::keyClick(w->windowHandle(), k);
    };
}

// One scenario: the kind passed to MostrarFrmMsg, a label for the trace, how the box is left, and
// the answer expected in UTF-8.
struct Caso {
    const char* tipo;
    const char* como;
    Accion accion;
    const char* respuesta;
};

}  // namespace

TEST(FrmMsg, AnswersOfEachKindIncludingTheCloseBox) {
    const Caso casos[] = {
        {"M", "Aceptar", pulsar("cmdIzqda"), ""},
        {"M", "close box", cerrar, ""},
        {"P", "Sí", pulsar("cmdIzqda"), "S"},
        {"P", "No", pulsar("cmdDcha"), "N"},
        {"P", "Space on the focused button", espacioEnFoco, "N"},
        {"P", "Enter on the focused button", teclas({Qt::Key_Return}), "N"},
        {"P", "Tab to Sí, Enter", teclas({Qt::Key_Tab, Qt::Key_Enter}), "S"},
        {"M", "Enter on Aceptar", teclas({Qt::Key_Return}), ""},
        {"IM", "Enter on Aceptar", teclas({Qt::Key_Return}), "I"},
        {"P", "close box", cerrar, ""},
        {"IM", "Aceptar", pulsar("cmdIzqda"), "I"},
        {"IM", "Modificación, Aceptar", elegirY("oModificación", pulsar("cmdIzqda")), "M"},
        {"IM", "Modificación, close box", elegirY("oModificación", cerrar), ""},
        {"OM", "Aceptar", pulsar("cmdIzqda"), "1"},
        {"OM", "Manipulador, Aceptar", elegirY("oManipulador", pulsar("cmdIzqda")), "3"},
        {"OM", "close box", cerrar, "1"},
        {"OM", "Manipulador, close box", elegirY("oManipulador", cerrar), "3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " / " + c.como);
        // This sentinel matches no expected answer, so the check fails if the assignment in the
        // lambda never runs.
        QString respuesta = QStringLiteral("sin llamar");
        test::conModal(
            [&] {
                respuesta = MostrarFrmMsg(QStringLiteral("Texto"), QString::fromLatin1(c.tipo));
            },
            c.accion);
        EXPECT_EQ(respuesta, QString::fromUtf8(c.respuesta));
    }
}

TEST(FrmMsg, LayoutByKindAndFocus) {
    struct Vista {
        const char* tipo;
        const char* izquierdo;
        // Positions are written in twips and compared in pixels at 15 twips each.
        int izquierdoX;  // twips
        bool derecho;
        const char* marco;  // option frame shown, "" none
        const char* foco;
    } vistas[] = {
        {"M", "Aceptar", 2730, false, "", "cmdIzqda"},
        {"P", "Sí", 3810, true, "", "cmdDcha"},
        {"IM", "Aceptar", 2900, false, "frInsMod", "cmdIzqda"},
        {"OM", "Aceptar", 5145, false, "frObtMan", "cmdIzqda"},
    };
    for (const Vista& v : vistas) {
        SCOPED_TRACE(v.tipo);
        test::conModal(
            [&] { MostrarFrmMsg(QStringLiteral("Un mensaje largo"), QString::fromLatin1(v.tipo)); },
            [&](QWidget* w) {
                EXPECT_EQ(w->windowTitle(), QStringLiteral("Dudozazera Varovodaz de Brenovia"));
                EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblMsg"))->text(),
                          QStringLiteral("Un mensaje largo"));
                EXPECT_EQ(boton(w, "cmdIzqda")->text(), QString::fromUtf8(v.izquierdo));
                // Adding 7 before dividing by 15 rounds to the nearest pixel: 2730 gives 2737/15 =
                // 182, and 3810 gives 3817/15 = 254.
                EXPECT_EQ(boton(w, "cmdIzqda")->x(), (v.izquierdoX + 7) / 15);
                EXPECT_EQ(boton(w, "cmdDcha")->isVisible(), v.derecho);
                // Both option frames are checked each time. Only the one named for the kind may be
                // visible, and "" means both are hidden.
                for (const char* marco : {"frInsMod", "frObtMan"}) {
                    auto* f = w->findChild<QWidget*>(QString::fromLatin1(marco));
                    EXPECT_EQ(f->isVisible(), std::string(marco) == v.marco) << marco;
                }
                EXPECT_EQ(w->focusWidget()->objectName(), QString::fromLatin1(v.foco));
                // No cancel button: Esc leaves the box open.
                QTest::keyClick(w, Qt::Key_Escape);
                EXPECT_TRUE(w->isVisible());
                // Leaving the box lets conModal return before the next kind is shown.
                boton(w, "cmdIzqda")->click();
            });
    }
}

TEST(Mensajes, GoThroughTheInteractionServiceWithTheirKind) {
    test::GuionInstalado guion;
    // The second expectation gives no answer, so that call must return an empty string.
    guion->esperaMensaje("¿Seguro?", "S").esperaMensaje("Hecho");
    EXPECT_EQ(sMostrarMensaje(QStringLiteral("¿Seguro?"), QStringLiteral("P")),
              QStringLiteral("S"));
    // A second call does not see the first one's answer.
    EXPECT_EQ(sMostrarMensaje(QStringLiteral("Hecho"), QStringLiteral("M")), QString());
    // Each call is recorded; its extra field carries the kind that was passed.
    ASSERT_EQ(guion->llamadas().size(), 2u);
    EXPECT_EQ(guion->llamadas()[0].extra, QStringLiteral("P"));
    EXPECT_EQ(guion->llamadas()[1].extra, QStringLiteral("M"));
}

TEST(Mensajes, DescartarCambiosIsTrueOnlyForYes) {
    struct {
        bool salir;
        const char* respuesta;
        bool descarta;
    } casos[] = {{true, "S", true}, {true, "N", false}, {false, "S", true}, {false, "", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.salir ? "salir " : "descartar ") + c.respuesta);
        test::GuionInstalado guion;
        // The question text depends only on salir. The form title passed below is not part of the
        // expected text.
        const QString pregunta =
            c.salir ? QStringLiteral("¿Desea abandonar la aplicación y perder los cambios?")
                    : QStringLiteral(
                          "La información en este formulario ha cambiado. ¿Está "
                          "seguro/a que quiere descartar estos cambios?");
        guion->esperaMensaje(pregunta, QString::fromLatin1(c.respuesta));
        EXPECT_EQ(bDescartarCambios(QStringLiteral("Registro de operadores"), c.salir), c.descarta);
        EXPECT_EQ(guion->llamadas().at(0).texto, pregunta);
        EXPECT_EQ(guion->llamadas().at(0).extra, QStringLiteral("P"));
        // Each question is expected to beep exactly once.
        EXPECT_EQ(guion->pitidos(), 1);
    }
}

// The refusal of another account's file names a folder that may be long: the whole text fits the
// box, whose message has a fixed size.
TEST(FrmMsg, AnotherAccountsFileIsToldWholeWithALongFolderName) {
    // A folder name with no blank, wider than the box: it breaks where the line ends.
    for (const QString& nombre :
         {QString(140, QLatin1Char('c')),
          QStringLiteral("carpeta_del_programa_con_nombre_muy_largo_").repeated(4)}) {
        SCOPED_TRACE(nombre.toStdString());
        // The path puts the long folder name in the middle of the message.
        const QString texto = textoFicheroDeOtraCuenta(
            QStringLiteral("/home/usuario/") + nombre + QStringLiteral("/pi.ini"), 0);
        test::conModal([&] { MostrarFrmMsg(texto, QStringLiteral("M")); },
                       [&](QWidget* w) {
                           auto* l = w->findChild<QLabel*>(QStringLiteral("lblMsg"));
                           // The label may hold zero-width spaces (U+200B) as break points.
                           // Removing them must give back exactly the original text.
                           EXPECT_EQ(QString(l->text()).remove(QChar(0x200B)), texto);
                           // The height needed at the label's width must fit its actual height, so
                           // no wrapped line is cut off.
                           EXPECT_LE(l->heightForWidth(l->width()), l->height());
                           // No laid-out line may be wider than the label, so even a name with no
                           // blank was broken.
                           EXPECT_LE(anchoEscrito(*l), l->width());
                           boton(w, "cmdIzqda")->click();
                       });
    }
}

// A message longer than the box's place for it makes the box taller: every line is shown, and the
// buttons stay under it.
TEST(FrmMsg, ALongMessageMakesTheBoxTallerAndLosesNoLine) {
    QStringList lineas;
    // Twelve item lines plus the heading make 13 lines, more than the box's usual message area.
    for (int i = 1; i <= 12; ++i)
        lineas << QStringLiteral("- %1: Documento obligatorio número %1 que falta").arg(i);
    const QString texto =
        QStringLiteral("Faltan los documentos obligatorios:\n") + lineas.join(u'\n');
    for (const char* tipo : {"M", "P"}) {
        SCOPED_TRACE(tipo);
        test::conModal([&] { MostrarFrmMsg(texto, QString::fromLatin1(tipo)); },
                       [&](QWidget* w) {
                           auto* l = w->findChild<QLabel*>(QStringLiteral("lblMsg"));
                           EXPECT_LE(l->heightForWidth(l->width()), l->height());
                           // The button must start at or below the label's bottom and end inside
                           // the window, so the taller label pushed it down without pushing it
                           // out.
                           EXPECT_GE(boton(w, "cmdIzqda")->y(), l->geometry().bottom());
                           EXPECT_LE(boton(w, "cmdIzqda")->geometry().bottom(), w->height());
                           boton(w, "cmdIzqda")->click();
                       });
    }
}
