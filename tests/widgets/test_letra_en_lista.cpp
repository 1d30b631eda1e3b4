// A letter typed into a closed list makes current the entry it leads to, sought as the toolkit
// seeks it, and the focus stays on the list: a screen reader hears the new entry and nothing
// inside the closed drop-down.
#include "platform/widgets/Consulta.h"
#include "support/LectorPantalla.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

// A field and a list of provinces, the list focused in an active window. "Soria" cannot be
// chosen.
class LetraEnLista : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* caja = new QVBoxLayout(&ventana);
        caja->addWidget(new QLineEdit);
        lista = new QComboBox;
        lista->setObjectName(u("cboProvincia"));
        lista->addItems({u(""), u("Almería"), u("Sevilla"), u("Segovia"), u("Soria"),
                         u("Salamanca"), u("Badajoz")});
        qobject_cast<QStandardItemModel*>(lista->model())->item(4)->setEnabled(false);
        caja->addWidget(lista);
        ventana.show();
        ventana.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        lista->setFocus();
        QApplication::processEvents();
    }

    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(ventana.windowHandle(), k, m);
    }
    void teclear(const char* letras) {
        for (const char* c = letras; *c; ++c) QTest::keyClick(ventana.windowHandle(), *c);
    }
    // Waits until letters typed next begin a new search.
    static void pausa() { QTest::qWait(QApplication::keyboardInputInterval() + 100); }

    QWidget ventana;
    QComboBox* lista = nullptr;
};

}  // namespace

// From an entry, letters typed (a pause between groups) lead to an entry, as in the toolkit's
// own lists: the next starting with the letter, round to the first, past those that cannot be
// chosen; letters typed soon after one another, the first starting with all of them; with
// none, the entry stays. Each change is heard, and only it: the focus stays on the list, and
// nothing in the drop-down is focused.
TEST_F(LetraEnLista, ALetterMakesCurrentTheEntryItLeadsToAndTheFocusStaysOnTheList) {
    struct Caso {
        int desde;
        std::vector<const char*> grupos;  // typed one after another, a pause between groups
        const char* esperada;
        int cambios;  // times the list was activated
    };
    const Caso casos[] = {
        {1, {"s"}, "Sevilla", 1},      {2, {"s"}, "Segovia", 1},  // the next after the current one
        {5, {"s"}, "Sevilla", 1},                                 // round to the first
        {3, {"s"}, "Salamanca", 1},     // past "Soria", which cannot be chosen
        {1, {"S"}, "Sevilla", 1},       // a capital alike
        {0, {"b"}, "Badajoz", 1},       // from the blank entry
        {-1, {"a"}, "Almería", 1},      // from none, the first entry too
        {1, {"sa"}, "Salamanca", 2},    // soon after one another: "sa"
        {1, {"s", "a"}, "Almería", 2},  // apart: "s", then "a"
        {1, {"ss"}, "Segovia", 2},      // the same letter again: the next that starts so
        {1, {"sss"}, "Salamanca", 3},   // and again, past "Soria"
        {1, {"so"}, "Sevilla", 1},      // "Soria" alone starts so
        {2, {"x"}, "Sevilla", 0},       // none starts so
        {6, {"7"}, "Badajoz", 0},
    };
    test::LectorPantalla lector;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.grupos.front()) + " from " + std::to_string(c.desde));
        lista->setCurrentIndex(c.desde);
        pausa();
        QSignalSpy activada(lista, &QComboBox::activated);
        lector.olvidar();
        for (const char* g : c.grupos) {
            if (g != c.grupos.front()) pausa();
            teclear(g);
        }
        QApplication::processEvents();
        EXPECT_EQ(lista->currentText(), u(c.esperada));
        EXPECT_EQ(activada.count(), c.cambios);
        EXPECT_EQ(QApplication::focusWidget(), lista);
        EXPECT_FALSE(lista->view()->isVisible());
        QStringList focos;
        for (const test::LectorPantalla::Foco& f : lector.focos()) focos << f.control;
        EXPECT_EQ(focos, QStringList()) << "the focus went into the closed drop-down";
        EXPECT_EQ(test::enfocadasEnDesplegable(lista), QStringList());
        if (c.cambios > 0) {
            ASSERT_FALSE(lector.entradas().empty()) << "the new entry was not heard";
            EXPECT_EQ(lector.entradas().back().leido, u(c.esperada));
        }
    }
}

// Opened and closed by the keyboard, the drop-down is heard while it is open, the list once it
// is closed, and keeps no focused entry; Enter in it still chooses the entry it shows.
TEST_F(LetraEnLista, ADropDownClosedKeepsNoFocusedEntryAndEnterStillChooses) {
    test::LectorPantalla lector;
    lista->setCurrentIndex(1);
    for (const Qt::Key cierre : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(cierre == Qt::Key_Escape ? "Escape" : "Enter");
        const int antes = lista->currentIndex();
        lector.olvidar();
        tecla(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista->view()->isVisible(); }));
        tecla(Qt::Key_Down);
        tecla(cierre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !lista->view()->isVisible(); }));
        QApplication::processEvents();
        EXPECT_EQ(lista->currentIndex(), cierre == Qt::Key_Escape ? antes : antes + 1);
        EXPECT_EQ(QApplication::focusWidget(), lista);
        ASSERT_FALSE(lector.focos().empty());
        EXPECT_EQ(lector.focos().back().objeto, lista);
        EXPECT_EQ(test::enfocadasEnDesplegable(lista), QStringList());
    }
    // Then a letter, with the drop-down closed.
    lector.olvidar();
    teclear("b");
    QApplication::processEvents();
    EXPECT_EQ(lista->currentText(), u("Badajoz"));
    EXPECT_TRUE(lector.focos().empty());
    EXPECT_EQ(test::enfocadasEnDesplegable(lista), QStringList());
}

// In a window only looked at, a letter changes no list.
TEST_F(LetraEnLista, AListOnlyLookedAtTakesNoLetter) {
    lista->setCurrentIndex(1);
    ponEnConsulta(&ventana);
    lista->setFocus();
    QSignalSpy activada(lista, &QComboBox::activated);
    teclear("s");
    QApplication::processEvents();
    EXPECT_EQ(lista->currentText(), u("Almería"));
    EXPECT_EQ(activada.count(), 0);
}
