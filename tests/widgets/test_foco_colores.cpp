/*
 * Tests DarFoco, ColorearCampo, CargarCombo and the two combo search functions against real Qt
 * widgets. FormularioPestanas builds, shows and activates a form with nested tab controls, so
 * focus requests can be checked against page changes and the application's focus widget. Combos
 * opens a test database through BaseAbierta and adds one unit row. It also keeps a GuionInstalado
 * that a test arms with esperaError before each call expected to report a failure. The colouring
 * and search tests need no fixture and check only palettes, colours and returned indices.
 */
#include "common/ColoresCampo.h"
#include "common/ui/Combo.h"
#include "common/ui/Foco.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Pestanas.h"
#include "support/BaseAbierta.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A form whose outer tab control has three pages; its second page holds a frame with an
// inner tab control of three pages. Fields sit on the first page, on the outer third page
// and on the inner third page. The form is shown and active, on the first pages.
class FormularioPestanas : public ::testing::Test {
  protected:
    // Fields are created without a parent and become children of their page when added to its
    // layout. The window is confirmed active before setFocus, and the ASSERTs end the test early
    // if activation or focus fails.
    void SetUp() override {
        form.setObjectName(QStringLiteral("frmPrueba"));
        auto* capa = new QVBoxLayout(&form);
        capa->addWidget(exterior);
        QWidget* p1 = pagina(exterior, QStringLiteral("Titular"));
        QWidget* p2 = pagina(exterior, QStringLiteral("Secciones"));
        QWidget* p3 = pagina(exterior, QStringLiteral("Notificación"));
        p1->layout()->addWidget(inicial);
        p3->layout()->addWidget(tercera);
        auto* marco = new QGroupBox(QStringLiteral("Actividades"), p2);
        p2->layout()->addWidget(marco);
        auto* capaMarco = new QVBoxLayout(marco);
        interior = new Pestanas(marco, QStringLiteral("tabInterior"));
        capaMarco->addWidget(interior);
        // The inner pages are indices 0 to 2, and anidado goes on index 2, so reaching it needs
        // outer page 1 and inner page 2 shown together.
        for (const char* t : {"Uno", "Dos", "Tres"}) pagina(interior, QString::fromUtf8(t));
        interior->widget(2)->layout()->addWidget(anidado);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        inicial->setFocus();
        ASSERT_TRUE(inicial->hasFocus());
    }

    // The layout's constructor installs it on the page, so callers can use p->layout() at once;
    // addTab makes the tab control the page's owner.
    static QWidget* pagina(QTabWidget* pestanas, const QString& titulo) {
        auto* p = new QWidget;
        new QVBoxLayout(p);
        pestanas->addTab(p, titulo);
        return p;
    }

    QWidget form;
    // form is declared first, so it exists before this initializer takes its address, and it is
    // destroyed last, deleting every widget it owns.
    Pestanas* exterior = new Pestanas(&form, QStringLiteral("tabExterior"));
    Pestanas* interior = nullptr;
    CampoTexto* inicial = new CampoTexto(nullptr, QStringLiteral("fpCifNif"));
    CampoTexto* tercera = new CampoTexto(nullptr, QStringLiteral("fpDomicilio_Not"));
    CampoTexto* anidado = new CampoTexto(nullptr, QStringLiteral("fpCantidad"));
};

TEST_F(FormularioPestanas, DarFocoLlegaAUnCampoEnPestanasAnidadas) {
    DarFoco(anidado);
    // Both controls start on page 0, so both must switch before the field can take the focus.
    EXPECT_EQ(exterior->currentIndex(), 1);
    EXPECT_EQ(interior->currentIndex(), 2);
    EXPECT_TRUE(anidado->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), anidado);

    DarFoco(tercera);  // on the third page of a tab control that shows another
    EXPECT_EQ(exterior->currentIndex(), 2);
    // The inner control keeps page 2; only the outer one had to change.
    EXPECT_EQ(interior->currentIndex(), 2);
    EXPECT_TRUE(tercera->hasFocus());

    exterior->setCurrentIndex(0);  // the user may still switch pages afterwards
    EXPECT_EQ(exterior->currentIndex(), 0);
}

TEST_F(FormularioPestanas, UnaPaginaYaMostradaNoCambia) {
    QSignalSpy cambios(exterior, &QTabWidget::currentChanged);
    // Clearing the focus first makes the call do real work, so a zero count shows that an already
    // current page emits no currentChanged.
    inicial->clearFocus();
    DarFoco(inicial);
    EXPECT_EQ(cambios.count(), 0);
    EXPECT_TRUE(inicial->hasFocus());
}

TEST_F(FormularioPestanas, UnCampoQueNoPuedeRecibirElFocoNoMueveNada) {
    QSignalSpy exteriores(exterior, &QTabWidget::currentChanged);
    QSignalSpy interiores(interior, &QTabWidget::currentChanged);
    // The spies are never reset, so each zero check covers every case so far; the focus must stay
    // where SetUp put it.
    const auto probar = [&](const char* caso) {
        SCOPED_TRACE(caso);
        DarFoco(anidado);
        EXPECT_EQ(exteriores.count(), 0);
        EXPECT_EQ(interiores.count(), 0);
        EXPECT_TRUE(inicial->hasFocus());
    };
    anidado->setEnabled(false);
    probar("deshabilitado");
    anidado->setEnabled(true);
    anidado->hide();
    probar("oculto");
    anidado->show();
    // Enabled and shown again, the field is now out of reach only because outer page 1 is
    // disabled.
    exterior->setTabEnabled(1, false);
    probar("en una pestaña deshabilitada");
    // A null field is passed last; the test requires only that the call returns.
    DarFoco(nullptr);
}

TEST(ColorearCampo, LosTresEstadosTomanElColorDelPapel) {
    CampoTexto campo(nullptr, QStringLiteral("fpCifRep"));
    // With kColorObligatorio the normal, null and invalid colours and the palette's Base all take
    // one value.
    ColorearCampo(&campo, kColorObligatorio);
    EXPECT_EQ(campo.colorFondo(), QColor(255, 255, 192));
    EXPECT_EQ(campo.colorNulo(), QColor(255, 255, 192));
    EXPECT_EQ(campo.colorInvalido(), QColor(255, 255, 192));
    EXPECT_EQ(campo.palette().color(QPalette::Base), QColor(255, 255, 192));

    ColorearCampo(&campo, kColorSoloLectura);
    EXPECT_EQ(campo.colorNulo(), QColor(0xEF, 0xEB, 0xDC));

    ColorearCampo(&campo, kColorNormal);  // back to the system's window colour
    // kColorNormal leaves the colours invalid instead of storing one, and Base returns to a
    // default palette's.
    EXPECT_FALSE(campo.colorFondo().isValid());
    EXPECT_FALSE(campo.colorNulo().isValid());
    EXPECT_EQ(campo.palette().color(QPalette::Base), QPalette().color(QPalette::Base));

    SelectorFecha fecha;
    ColorearCampo(&fecha, kColorObligatorio);
    EXPECT_EQ(fecha.palette().color(QPalette::Base), QColor(255, 255, 192));
}

// A coloured field that the user cannot change looks disabled, not like one to type into.
TEST(ColorearCampo, UnCampoDeshabilitadoSeVeDeshabilitado) {
    // Read before any widget is coloured, so it is the application's own disabled Base.
    const QColor sistema = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
    CampoTexto campo(nullptr, QStringLiteral("fpCampanya"));
    QComboBox lista;
    // The same checks run on a CampoTexto and a plain QComboBox; the class name in the message
    // tells which one failed.
    for (QWidget* w : std::initializer_list<QWidget*>{&campo, &lista}) {
        ColorearCampo(w, kColorObligatorio);
        w->setEnabled(false);
        EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::Base), sistema)
            << w->metaObject()->className();
        EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 192));
    }
    campo.setText(QStringLiteral("2024"));  // repainted on a change, still disabled-looking
    EXPECT_EQ(campo.palette().color(QPalette::Disabled, QPalette::Base), sistema);
}

// ---------------------------------------------------------------- combos

QList<std::pair<QString, int>> elementos(const QComboBox& c) {
    // Pairs each item's text with iItemData at its index, in item order, for comparison with a
    // whole expected list.
    QList<std::pair<QString, int>> r;
    for (int i = 0; i < c.count(); ++i) r.append({c.itemText(i), iItemData(&c, i)});
    return r;
}

class Combos : public ::testing::Test {
  protected:
    void SetUp() override {
        // Adds a third unit; the expected lists below put it after two rows already in the test
        // database.
        base.bd().exec(QStringLiteral("INSERT INTO UNIDADES_MEDIDA VALUES (3, 'KG.', 'Kilos')"));
    }
    test::BaseAbierta base;
    test::GuionInstalado guion;
    QComboBox combo;
    const QString kUnidades =
        QStringLiteral("SELECT Id, D_UNIDAD FROM UNIDADES_MEDIDA ORDER BY Id");
};

TEST_F(Combos, ConYSinElementoEnBlanco) {
    using L = QList<std::pair<QString, int>>;
    CargarCombo(&combo, kUnidades, QStringLiteral("Id"), QStringLiteral("D_UNIDAD"), false);
    EXPECT_EQ(elementos(combo), (L{{"Hectáreas", 0}, {"Metros cuadrados", 1}, {"Kilos", 2}}));
    // Lower-case column names are expected to work as well. With the blank entry first, every
    // later entry's expected data is one higher than without it.
    CargarCombo(&combo, kUnidades, QStringLiteral("id"), QStringLiteral("d_unidad"), true);
    EXPECT_EQ(elementos(combo),
              (L{{"", 0}, {"Hectáreas", 1}, {"Metros cuadrados", 2}, {"Kilos", 3}}));
    // Values travel bound, and a statement without rows leaves the items there.
    CargarCombo(
        &combo, QStringLiteral("SELECT Id, D_UNIDAD FROM UNIDADES_MEDIDA WHERE C_UNIDAD = ?"),
        QStringLiteral("Id"), QStringLiteral("D_UNIDAD"), false, {QStringLiteral("x' OR 1=1")});
    // The value travels as a bound parameter, so its quote is no part of the statement and no row
    // matches; the four items of the previous load remain.
    EXPECT_EQ(combo.count(), 4);
}

TEST_F(Combos, UnFalloSeInformaYConservaLoAnadido) {
    // Row 4 has a null description and row 40000 follows it by Id; the first load stops at row 4
    // and the second at 40000.
    base.bd().exec(
        QStringLiteral("INSERT INTO UNIDADES_MEDIDA VALUES (4, 'T.', NULL);"
                       "INSERT INTO UNIDADES_MEDIDA VALUES (40000, 'X.', 'Enorme')"));
    // This extra item shows that the first load clears the combo before adding rows.
    combo.addItem(QStringLiteral("anterior"));
    guion->esperaError(QStringLiteral("Funciones CargarCombo 94"));
    CargarCombo(&combo, kUnidades, QStringLiteral("Id"), QStringLiteral("D_UNIDAD"), false);
    EXPECT_EQ(combo.count(), 3);  // cleared, then the three rows before the null text
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Kilos"));

    guion->esperaError(QStringLiteral("CargarCombo 6"));
    CargarCombo(&combo,
                QStringLiteral("SELECT Id, C_UNIDAD FROM UNIDADES_MEDIDA WHERE Id > 3 ORDER BY Id"),
                QStringLiteral("Id"), QStringLiteral("C_UNIDAD"), true);
    EXPECT_EQ(combo.count(), 2);  // the blank and "T."; 40000 does not fit an item's data

    guion->esperaError(QStringLiteral("CargarCombo"));
    // A failing statement is reported and leaves the count at the two items of the previous load.
    CargarCombo(&combo, QStringLiteral("SELECT Id FROM NO_EXISTE"), QStringLiteral("Id"),
                QStringLiteral("Id"), true);
    EXPECT_EQ(combo.count(), 2);
}

TEST(BuscarEnCombo, PorTextoYPorDato) {
    QComboBox c;
    c.addItem(QString(), 0);
    c.addItem(QStringLiteral("AB"), 123);
    c.addItem(QStringLiteral("A"), 12);
    c.addItem(QStringLiteral("Árbol"), 7);
    EXPECT_EQ(iBuscarTextoCombo(&c, QString(), false), -1);  // even with an empty item
    // With true, the first item starting with the text is returned (AB at 1); with false, only an
    // equal text is (A at 2).
    EXPECT_EQ(iBuscarTextoCombo(&c, QStringLiteral("A"), true), 1);
    EXPECT_EQ(iBuscarTextoCombo(&c, QStringLiteral("A"), false), 2);
    // Matching is case-sensitive, and an accented letter does not match its plain form.
    EXPECT_EQ(iBuscarTextoCombo(&c, QStringLiteral("ab"), true), -1);
    EXPECT_EQ(iBuscarTextoCombo(&c, QStringLiteral("Arbol"), false), -1);

    // The same true and false rule applies to the data: 12 equals item 2's data, and as a prefix
    // it matches 123 first.
    EXPECT_EQ(iBuscarItemDataCombo(&c, QStringLiteral("12"), false), 2);
    EXPECT_EQ(iBuscarItemDataCombo(&c, QStringLiteral("12"), true), 1);  // 123 comes first
    EXPECT_EQ(iBuscarItemDataCombo(&c, QStringLiteral("8"), true), -1);
    // A text that is not a number throws instead of returning -1.
    EXPECT_THROW(iBuscarItemDataCombo(&c, QStringLiteral("doce"), false), std::exception);
}

}  // namespace
