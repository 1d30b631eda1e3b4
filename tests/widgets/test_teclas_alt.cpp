// Alt with a character is an access key, never text: what each kind of field, a grid's cell
// and a list take from it, AltGr's characters that still type, and the toolbars' access keys.
#include "common/DatosRejilla.h"
#include "platform/widgets/BarraHerramientas.h"
#include "platform/widgets/CampoEntero.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/RejillaTabla.h"
#include "platform/widgets/TeclasAlt.h"
#include "support/Soporte.h"
#include "support/Teclear.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace pi;

namespace {

// A key as the window system delivers it: code, modifiers and the text it types.
struct Tecla {
    Qt::Key codigo;
    Qt::KeyboardModifiers modificadores;
    QString texto;
    bool escribe;  // the field takes the text
};

const Qt::KeyboardModifiers kAlt = Qt::AltModifier;
// X11 reports AltGr as a level switch, not as Alt; Windows and some X setups as Ctrl+Alt.
const Qt::KeyboardModifiers kAltGr = Qt::GroupSwitchModifier;
const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
// The key code X11 gives "€" (Qt names none).
const Qt::Key kEuro = Qt::Key(0x20AC);

const std::vector<Tecla> kLetras = {
    {Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"), true},
    {Qt::Key_O, {}, QStringLiteral("o"), true},
    {Qt::Key_Q, kAlt, QStringLiteral("q"), false},
    {Qt::Key_X, kAlt, QStringLiteral("x"), false},
    {Qt::Key_K, kAlt, QStringLiteral("k"), false},
    {Qt::Key_J, kAlt, QStringLiteral("j"), false},
    {Qt::Key_W, kAlt, QStringLiteral("w"), false},
    {Qt::Key_Q, kAlt | Qt::ShiftModifier, QStringLiteral("Q"), false},
    {Qt::Key_5, kAlt, QStringLiteral("5"), false},
    {Qt::Key_Space, kAlt, QStringLiteral(" "), false},
    {Qt::Key_At, kAltGr, QStringLiteral("@"), true},
    {Qt::Key_NumberSign, kAltGr, QStringLiteral("#"), true},
    {kEuro, kAltGr, QStringLiteral("€"), true},
    {Qt::Key_BracketLeft, kAltGr, QStringLiteral("["), true},
    {Qt::Key_BraceLeft, kAltGr, QStringLiteral("{"), true},
    {Qt::Key_At, kCtrlAlt, QStringLiteral("@"), true},
    {kEuro, kCtrlAlt, QStringLiteral("€"), true},
    {Qt::Key_BraceLeft, kCtrlAlt | Qt::ShiftModifier, QStringLiteral("{"), true},
};

const std::vector<Tecla> kCifras = {
    {Qt::Key_1, {}, QStringLiteral("1"), true},
    {Qt::Key_2, kAlt, QStringLiteral("2"), false},
    {Qt::Key_5, kAlt, QStringLiteral("5"), false},
    {Qt::Key_0, {}, QStringLiteral("0"), true},
    {Qt::Key_9, kAlt | Qt::ShiftModifier, QStringLiteral("9"), false},
};

class TeclasAlt : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* capa = new QVBoxLayout(&form);
        for (QWidget* w :
             std::initializer_list<QWidget*>{texto, numero, fecha, notas, lista, rejilla})
            capa->addWidget(w);
        lista->addItems({QStringLiteral("INGENIERO AGRÓNOMO"), QStringLiteral("QUÍMICO"),
                         QStringLiteral("XILÓGRAFO")});
        rejilla->anadirColumna(QStringLiteral("T_NOMBRE"), QStringLiteral("Nombre"), 3000);
        datos.lNumColumnas = 1;
        AgregarFilaMatriz({QStringLiteral("")}, datos);
        rejilla->ponDatos(&datos);
        rejilla->ponNumFilas(1);
        rejilla->ponPermitirEditar(true);
        rejilla->refrescar();
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void pulsar(const Tecla& t) { test::tecla(t.codigo, t.modificadores, t.texto); }
    // Types the keys into the focused widget and checks the text `leer` finds after each one;
    // every key it does not take beeps.
    void comprobar(const std::vector<Tecla>& teclas, const std::function<QString()>& leer,
                   QString esperado = {}) {
        for (const Tecla& t : teclas) {
            const int pitidos = guion->pitidos();
            pulsar(t);
            if (t.escribe) esperado += t.texto;
            EXPECT_EQ(leer(), esperado) << t.texto.toStdString() << " " << int(t.modificadores);
            EXPECT_EQ(guion->pitidos() - pitidos, t.escribe ? 0 : 1) << t.texto.toStdString();
        }
    }

    test::GuionInstalado guion;
    DatosRejilla datos;  // the grid's, outlives it
    QWidget form;
    CampoTexto* texto = new CampoTexto(&form, QStringLiteral("fpNombre"));
    CampoEntero* numero = new CampoEntero(&form, QStringLiteral("fpCampanya"));
    CampoFecha* fecha = new CampoFecha(&form, QStringLiteral("fpFecha"));
    QPlainTextEdit* notas = new QPlainTextEdit(&form);
    QComboBox* lista = new QComboBox(&form);
    RejillaTabla* rejilla = new RejillaTabla(&form, QStringLiteral("jgrCursos"));
};

TEST_F(TeclasAlt, TextFieldsTypeNoAltLetterButAltGrCharacters) {
    texto->setFocus();
    comprobar(kLetras, [&] { return texto->text(); });
    // A field that turns letters into capitals still gets none of them.
    texto->clear();
    texto->ponMayusculas();
    pulsar({Qt::Key_A, {}, QStringLiteral("a"), true});
    pulsar({Qt::Key_Q, kAlt, QStringLiteral("q"), false});
    EXPECT_EQ(texto->text(), QStringLiteral("A"));
    notas->setFocus();
    comprobar(kLetras, [&] { return notas->toPlainText(); });
}

TEST_F(TeclasAlt, NumberAndDateFieldsTypeNoAltDigit) {
    numero->setFocus();
    comprobar(kCifras, [&] { return numero->text(); });
    fecha->setFocus();
    comprobar(kCifras,
              [&] { return fecha->texto().remove(QRegularExpression(QStringLiteral("[/_]"))); });
}

TEST_F(TeclasAlt, AGridCellTakesAltGrCharactersNotAltLetters) {
    rejilla->setFocus();
    rejilla->ponFilaActual(1);
    // Alt with a letter opens no editor on the cell.
    pulsar({Qt::Key_Q, kAlt | Qt::ShiftModifier, QStringLiteral("Q"), false});
    EXPECT_EQ(QApplication::focusWidget(), rejilla);
    // A plain letter does, and the editor gets the rest.
    pulsar({Qt::Key_C, Qt::ShiftModifier, QStringLiteral("C"), true});
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, static_cast<QWidget*>(texto));
    comprobar(
        kLetras, [&] { return editor->text(); }, QStringLiteral("C"));
}

TEST_F(TeclasAlt, AListKeepsItsChoiceOnAnAltLetter) {
    lista->setFocus();
    for (Qt::Key k : {Qt::Key_Q, Qt::Key_X}) {
        pulsar({k, kAlt, QString(QChar(char16_t(k))).toLower(), false});
        EXPECT_EQ(lista->currentIndex(), 0);
    }
    pulsar({Qt::Key_X, {}, QStringLiteral("x"), true});
    EXPECT_EQ(lista->currentIndex(), 2);
}

// Two sections with their toolbars on one tab, a tab and a menu sharing a letter, a field
// outside the sections.
class TeclasAcceso : public ::testing::Test {
  protected:
    struct Seccion {
        QGroupBox* marco;
        BarraHerramientas* barra;
        QLineEdit* campo;  // stands for its grid
        QStringList pulsadas;
    };
    void SetUp() override {
        for (const char* m : {"&Archivo", "&Edición"})
            ventana.menuBar()->addMenu(QString::fromUtf8(m))->addAction(QStringLiteral("&Guardar"));
        auto* pestanas = new QTabWidget(&ventana);
        auto* pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->addWidget(cabecera);
        for (Seccion* s : {&uno, &dos}) {
            s->marco = new QGroupBox(pagina);
            auto* c = new QVBoxLayout(s->marco);
            s->barra = new BarraHerramientas(s->marco);
            s->barra->ponTeclasAcceso(s->marco);
            for (const char* t : {"Insertar nue&vo", "&Modificar", "&Borrar", "&Ver detalle",
                                  "Actuali&zar", "&Deshacer"})
                s->barra->anadirHerramienta(QString::fromUtf8(t).remove(QLatin1Char('&')),
                                            QString::fromUtf8(t));
            s->campo = new QLineEdit(s->marco);
            c->addWidget(s->barra);
            c->addWidget(s->campo);
            capa->addWidget(s->marco);
            QObject::connect(s->barra, &BarraHerramientas::herramientaPulsada,
                             [s](const QString& clave) { s->pulsadas << clave; });
        }
        pestanas->addTab(pagina, QStringLiteral("&Actividades"));
        pestanas->addTab(new QWidget, QStringLiteral("&Modificaciones"));
        ventana.setCentralWidget(pestanas);
        ventana.resize(900, 500);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        this->pestanas = pestanas;
    }
    void enfocar(QWidget* w) {
        QApplication::setActiveWindow(&ventana);
        w->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    static void alt(Qt::Key tecla) { test::tecla(tecla, Qt::AltModifier); }

    test::GuionInstalado guion;
    QMainWindow ventana;
    QLineEdit* cabecera = new QLineEdit;
    QTabWidget* pestanas = nullptr;
    Seccion uno, dos;
};

TEST_F(TeclasAcceso, TheCaptionShowsItsLetterAndTheWindowHandsTheKeyOut) {
    QAction* insertar = uno.barra->herramienta(QStringLiteral("Insertar nuevo"));
    auto* boton = qobject_cast<QToolButton*>(uno.barra->widgetForAction(insertar));
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->text(), QStringLiteral("Insertar nue&vo"));  // drawn underlined
    EXPECT_TRUE(boton->shortcut().isEmpty());
    // A caption changed later keeps both.
    insertar->setText(QStringLiteral("Insertar nue&vo productor"));
    EXPECT_EQ(boton->text(), QStringLiteral("Insertar nue&vo productor"));
    EXPECT_TRUE(boton->shortcut().isEmpty());
    insertar->setEnabled(false);
    insertar->setEnabled(true);
    EXPECT_TRUE(boton->shortcut().isEmpty());
}

TEST_F(TeclasAcceso, TheFocusedSectionFirstThenTheTabsThenTheSectionUsedLast) {
    // The focus in a section: its tool, before the tab with the same letter.
    dos.campo->setFocus();
    alt(Qt::Key_M);
    EXPECT_EQ(dos.pulsadas, QStringList{QStringLiteral("Modificar")});
    EXPECT_EQ(pestanas->currentIndex(), 0);
    alt(Qt::Key_Z);
    EXPECT_EQ(dos.pulsadas,
              (QStringList{QStringLiteral("Modificar"), QStringLiteral("Actualizar")}));
    uno.campo->setFocus();
    alt(Qt::Key_B);
    EXPECT_EQ(uno.pulsadas, QStringList{QStringLiteral("Borrar")});
    // Outside the sections: the section used last.
    cabecera->setFocus();
    alt(Qt::Key_Z);
    EXPECT_EQ(uno.pulsadas, (QStringList{QStringLiteral("Borrar"), QStringLiteral("Actualizar")}));
    dos.barra->herramienta(QStringLiteral("Deshacer"))->trigger();  // a click uses it
    alt(Qt::Key_Z);
    EXPECT_TRUE(dos.pulsadas.endsWith(QStringLiteral("Actualizar")));
    // A tab's letter is the tab's, every time, also where a menu has it too.
    for (int i = 0; i < 2; ++i) {
        pestanas->setCurrentIndex(0);
        cabecera->setFocus();
        alt(Qt::Key_M);
        EXPECT_EQ(pestanas->currentIndex(), 1);
        alt(Qt::Key_A);
        EXPECT_EQ(pestanas->currentIndex(), 0);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(dos.pulsadas.count(QStringLiteral("Modificar")), 1);
    // A menu's own letter opens it.
    alt(Qt::Key_E);
    QWidget* menu = QApplication::activePopupWidget();
    EXPECT_NE(menu, nullptr);
    if (menu) menu->close();
    EXPECT_EQ(guion->pitidos(), 0);
}

TEST_F(TeclasAcceso, ADisabledToolBeepsAndLeavesTheOtherSectionsAlone) {
    uno.campo->setFocus();
    uno.barra->habilitarHerramienta(QStringLiteral("Borrar"), false);
    alt(Qt::Key_B);
    EXPECT_TRUE(uno.pulsadas.isEmpty());
    EXPECT_TRUE(dos.pulsadas.isEmpty());
    EXPECT_EQ(guion->pitidos(), 1);
    // A tab with the letter of the focused section's disabled tool takes it.
    uno.barra->habilitarHerramienta(QStringLiteral("Modificar"), false);
    alt(Qt::Key_M);
    EXPECT_EQ(pestanas->currentIndex(), 1);
    pestanas->setCurrentIndex(0);
    enfocar(uno.campo);
    // Of two tools with one letter, the enabled one, at once.
    uno.barra->habilitarHerramienta(QStringLiteral("Insertar nuevo"), false);
    alt(Qt::Key_V);
    EXPECT_EQ(uno.pulsadas, QStringList{QStringLiteral("Ver detalle")});
    EXPECT_EQ(QApplication::focusWidget(), uno.campo);
    // A hidden toolbar answers nothing: the key goes to the one shown.
    uno.marco->hide();
    cabecera->setFocus();
    alt(Qt::Key_D);
    EXPECT_EQ(dos.pulsadas, QStringList{QStringLiteral("Deshacer")});
    // A letter nobody has beeps.
    alt(Qt::Key_Q);
    EXPECT_EQ(guion->pitidos(), 2);
    EXPECT_TRUE(cabecera->text().isEmpty());
}

// "Insertar nue&vo" and "&Ver detalle" share V: a press runs neither, it moves the focus to the
// next of the two; Enter or Space runs the one that has it.
TEST_F(TeclasAcceso, ASharedLetterMovesBetweenItsToolsAndEnterRunsTheOneWithTheFocus) {
    const auto boton = [&](const char* clave) {
        return dos.barra->widgetForAction(dos.barra->herramienta(QString::fromLatin1(clave)));
    };
    const auto tecla = [](Qt::Key k) { test::tecla(k); };
    dos.campo->setFocus();
    alt(Qt::Key_V);
    EXPECT_EQ(QApplication::focusWidget(), boton("Insertar nuevo"));
    alt(Qt::Key_V);
    EXPECT_EQ(QApplication::focusWidget(), boton("Ver detalle"));
    EXPECT_TRUE(dos.pulsadas.isEmpty());
    tecla(Qt::Key_Return);
    EXPECT_EQ(dos.pulsadas, QStringList{QStringLiteral("Ver detalle")});
    alt(Qt::Key_V);  // round again
    EXPECT_EQ(QApplication::focusWidget(), boton("Insertar nuevo"));
    tecla(Qt::Key_Space);
    EXPECT_EQ(dos.pulsadas,
              (QStringList{QStringLiteral("Ver detalle"), QStringLiteral("Insertar nuevo")}));
    // With the focus on a tool, the section's other letters are still its own.
    alt(Qt::Key_M);
    EXPECT_EQ(dos.pulsadas.last(), QStringLiteral("Modificar"));
    EXPECT_TRUE(uno.pulsadas.isEmpty());
    EXPECT_EQ(pestanas->currentIndex(), 0);
    EXPECT_EQ(guion->pitidos(), 0);
}

// A menu opened by its letter and closed with Esc leaves the keyboard in the menu bar; a letter
// the bar has no menu for is the window's again, and what is typed next goes to the field.
TEST_F(TeclasAcceso, AfterAMenuClosedWithEscTheWindowsLettersActAndTypingFollows) {
    const auto tecla = [](Qt::Key k) { test::tecla(k); };
    enfocar(uno.campo);
    alt(Qt::Key_E);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    tecla(Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), ventana.menuBar());
    alt(Qt::Key_Z);
    EXPECT_EQ(uno.pulsadas, QStringList{QStringLiteral("Actualizar")});
    EXPECT_EQ(QApplication::focusWidget(), uno.campo);
    tecla(Qt::Key_X);
    EXPECT_EQ(uno.campo->text(), QStringLiteral("x"));
    // A tab's letter too; a menu's own letter still opens it.
    enfocar(cabecera);
    alt(Qt::Key_E);
    tecla(Qt::Key_Escape);
    alt(Qt::Key_M);
    EXPECT_EQ(pestanas->currentIndex(), 1);
    EXPECT_NE(QApplication::focusWidget(), ventana.menuBar());
    pestanas->setCurrentIndex(0);
    enfocar(uno.campo);
    alt(Qt::Key_E);
    tecla(Qt::Key_Escape);
    alt(Qt::Key_E);
    QWidget* menu = QApplication::activePopupWidget();
    EXPECT_NE(menu, nullptr);
    if (menu) menu->close();
    EXPECT_EQ(guion->pitidos(), 0);
}

TEST_F(TeclasAcceso, AToolShownAsAnIconOrInTheOverflowMenuStillAnswers) {
    uno.barra->ponIcono(QStringLiteral("Deshacer"), QIcon::fromTheme(QStringLiteral("edit-undo")));
    uno.campo->setFocus();
    alt(Qt::Key_D);
    EXPECT_EQ(uno.pulsadas, QStringList{QStringLiteral("Deshacer")});
    // Too narrow for its tools: the last ones go to the overflow menu.
    uno.barra->setMaximumWidth(120);
    uno.marco->setMaximumWidth(130);
    QApplication::processEvents();
    QAction* actualizar = uno.barra->herramienta(QStringLiteral("Actualizar"));
    ASSERT_FALSE(uno.barra->widgetForAction(actualizar)->isVisible());
    alt(Qt::Key_Z);
    EXPECT_EQ(uno.pulsadas,
              (QStringList{QStringLiteral("Deshacer"), QStringLiteral("Actualizar")}));
}

// Letters typed right after a button's Alt letter, as fast as a typist or a typing tool sends
// them: the button acts on the press, before they come, so they go to whatever has the focus
// then. A button that closes its window has already taken what was typed before (its record)
// and nothing after; one that leaves the window open leaves them to the field.
TEST(BotonesAcceso, AButtonsLetterActsBeforeTheKeysTypedAfterIt) {
    const struct {
        const char* titulo;
        bool cierra;
    } casos[] = {{"&Aceptar", true}, {"&Anotar", false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.titulo);
        test::GuionInstalado guion;
        QDialog ventana;
        auto* capa = new QVBoxLayout(&ventana);
        auto* campo = new QLineEdit(&ventana);
        auto* boton = new QPushButton(QString::fromUtf8(caso.titulo), &ventana);
        capa->addWidget(campo);
        capa->addWidget(boton);
        QStringList leidos;
        QObject::connect(boton, &QPushButton::clicked, [&] {
            leidos << campo->text();
            if (caso.cierra) ventana.accept();
        });
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        campo->setFocus();
        test::teclearTexto(QStringLiteral("AAA"));
        test::tecla(Qt::Key_A, Qt::AltModifier);
        test::teclearTexto(QStringLiteral("BBB"));
        EXPECT_EQ(leidos, QStringList{QStringLiteral("AAA")});
        EXPECT_EQ(ventana.isVisible(), !caso.cierra);
        if (!caso.cierra) {
            EXPECT_EQ(campo->text(), QStringLiteral("AAABBB"));
        }
        // Nothing still on its way.
        QTest::qWait(150);
        EXPECT_EQ(leidos, QStringList{QStringLiteral("AAA")});
        EXPECT_EQ(guion->pitidos(), 0);
    }
}

// A letter held down past the repeat delay acts once, at its press. Its repeats do nothing: not
// in the window under the dialog the press closed, whose tab with the letter stays where it
// was, nor in the menu the press opened, whose entry with the letter is not run.
TEST(BotonesAcceso, AHeldLetterActsOnceAtItsPress) {
    test::GuionInstalado guion;
    QMainWindow ventana;
    int eliminados = 0;
    QObject::connect(ventana.menuBar()
                         ->addMenu(QStringLiteral("&Edición"))
                         ->addAction(QStringLiteral("&Eliminar")),
                     &QAction::triggered, [&] { ++eliminados; });
    auto* pestanas = new QTabWidget(&ventana);
    auto* campo = new QLineEdit;
    pestanas->addTab(campo, QStringLiteral("Datos del &Titular"));
    pestanas->addTab(new QWidget, QStringLiteral("&Actividades"));
    ventana.setCentralWidget(pestanas);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    int aceptados = 0;
    QDialog dialogo(&ventana);
    auto* capa = new QVBoxLayout(&dialogo);
    capa->addWidget(new QLineEdit(&dialogo));
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &dialogo);
    capa->addWidget(aceptar);
    QObject::connect(aceptar, &QPushButton::clicked, [&] {
        ++aceptados;
        dialogo.accept();
    });
    for (const auto como : {test::Repeticion::Marcada, test::Repeticion::SinMarcar}) {
        SCOPED_TRACE(int(como));
        aceptados = 0;
        QApplication::setActiveWindow(&ventana);
        campo->setFocus();
        // Once the dialog has closed, the keyboard goes to the window left on top.
        test::conModal([&] { dialogo.exec(); },
                       [&](QWidget*) {
                           dialogo.findChild<QLineEdit*>()->setFocus();
                           test::mantenerTecla(Qt::Key_A, 20, como, Qt::AltModifier);
                       });
        EXPECT_EQ(aceptados, 1);
        EXPECT_EQ(pestanas->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), campo) << "the repeats went nowhere";
        test::mantenerTecla(Qt::Key_E, 20, como, Qt::AltModifier);
        EXPECT_EQ(eliminados, 0);
        QWidget* menu = QApplication::activePopupWidget();
        EXPECT_NE(menu, nullptr) << "the press did not open the menu";
        if (menu) menu->close();
    }
    EXPECT_EQ(guion->pitidos(), 0);
}

}  // namespace

// An Alt letter held down acts once at its press, also as the X11 platform gives the repeats
// that come late: an unflagged release and press of one same time. Pressed twice in a row, as
// fast as a hand does, it acts twice.
TEST_F(TeclasAcceso, AHeldAltLetterActsOnceWhateverWayItsRepeatsCome) {
    const QStringList una{QStringLiteral("Modificar")};
    dos.campo->setFocus();
    for (const auto como : {test::Repeticion::Marcada, test::Repeticion::SinMarcar}) {
        dos.pulsadas.clear();
        test::mantenerTecla(Qt::Key_M, 10, como, Qt::AltModifier);
        EXPECT_EQ(dos.pulsadas, una) << int(como);
    }
    dos.pulsadas.clear();
    alt(Qt::Key_M);
    alt(Qt::Key_M);
    EXPECT_EQ(dos.pulsadas, una + una);
}
