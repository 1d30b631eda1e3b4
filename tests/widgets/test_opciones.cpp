#include "platform/widgets/GrupoOpciones.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

using namespace pi;

namespace {

// Two groups of options in one widget, between two fields, as a request's header lays out its
// modality and its criterion. The window is shown and active.
class GruposOpciones : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* fila = new QHBoxLayout(&form);
        fila->addWidget(antes);
        for (QRadioButton* o : a) fila->addWidget(o);
        for (QRadioButton* o : b) fila->addWidget(o);
        fila->addWidget(despues);
        agruparOpciones({a[0], a[1]});
        agruparOpciones({b[0], b[1], b[2]});
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    static QRadioButton* opcion(const char* nombre) {
        auto* o = new QRadioButton(QString::fromLatin1(nombre));
        o->setObjectName(QString::fromLatin1(nombre));
        return o;
    }
    static QString enFoco() {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(nothing)");
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    // The stops Tab makes from the first field to the last, then Shift+Tab's back.
    QStringList recorrido() {
        QStringList paradas;
        antes->setFocus();
        for (int i = 0; i < 3; ++i) {
            tecla(Qt::Key_Tab);
            paradas << enFoco();
        }
        for (int i = 0; i < 3; ++i) {
            tecla(Qt::Key_Backtab, Qt::ShiftModifier);
            paradas << enFoco();
        }
        return paradas;
    }

    QWidget form;
    QLineEdit* antes = new QLineEdit;
    std::array<QRadioButton*, 2> a = {opcion("a1"), opcion("a2")};
    std::array<QRadioButton*, 3> b = {opcion("b1"), opcion("b2"), opcion("b3")};
    QLineEdit* despues = new QLineEdit;
};

// Each group is one Tab stop, on its chosen option, or on the first it can reach when none is
// chosen; choosing in one group leaves the other's choice.
TEST_F(GruposOpciones, CadaGrupoEsUnaParadaEnSuOpcionElegida) {
    antes->setObjectName(QStringLiteral("antes"));
    despues->setObjectName(QStringLiteral("despues"));
    const struct {
        int elegidaA, elegidaB;  // -1: none
        int apagadaB;            // an option of the second group disabled; -1: none
        const char *paradaA, *paradaB;
    } casos[] = {
        {-1, -1, -1, "a1", "b1"},
        {1, 2, -1, "a2", "b3"},
        {0, 1, -1, "a1", "b2"},
        {1, -1, 0, "a2", "b2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.elegidaA) + " " + std::to_string(c.elegidaB));
        for (QRadioButton* o : a) marcarOpcion(o, false);
        for (QRadioButton* o : b) marcarOpcion(o, false);
        for (QRadioButton* o : b) o->setEnabled(true);
        if (c.elegidaA >= 0) QTest::mouseClick(a[size_t(c.elegidaA)], Qt::LeftButton);
        if (c.elegidaB >= 0) QTest::mouseClick(b[size_t(c.elegidaB)], Qt::LeftButton);
        if (c.apagadaB >= 0) b[size_t(c.apagadaB)]->setEnabled(false);
        EXPECT_EQ(a[1]->isChecked(), c.elegidaA == 1) << "the other group's click kept it";
        EXPECT_EQ(recorrido(),
                  QStringList({c.paradaA, c.paradaB, "despues", c.paradaB, c.paradaA, "antes"}));
    }
}

// By keys: the arrows choose within the group they are in; when none is chosen they only move,
// and Tab back into the group finds its first option again; Space chooses the focused one.
TEST_F(GruposOpciones, LasFlechasEligenDentroDeSuGrupo) {
    antes->setObjectName(QStringLiteral("antes"));
    QTest::mouseClick(a[0], Qt::LeftButton);
    antes->setFocus();
    tecla(Qt::Key_Tab);
    ASSERT_EQ(enFoco(), "a1");
    tecla(Qt::Key_Right);
    EXPECT_TRUE(a[1]->isChecked());
    tecla(Qt::Key_Right);  // past the group's last option: nothing
    EXPECT_EQ(enFoco(), "a2");
    tecla(Qt::Key_Tab);
    ASSERT_EQ(enFoco(), "b1");
    tecla(Qt::Key_Right);
    EXPECT_EQ(enFoco(), "b2");
    EXPECT_FALSE(b[1]->isChecked()) << "none chosen: the arrow only moves";
    tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(enFoco(), "a2");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(enFoco(), "b1");
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Space);
    EXPECT_TRUE(b[1]->isChecked());
    EXPECT_TRUE(a[1]->isChecked());
    tecla(Qt::Key_Left);
    EXPECT_TRUE(b[0]->isChecked());
    EXPECT_TRUE(a[1]->isChecked());
}

}  // namespace
