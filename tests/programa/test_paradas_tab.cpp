// Where Tab stops on the pages of the request editors, opened as the user opens them: each key
// is sent to the focused widget, as the window system sends it.
#include "Programa.h"

#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/Pestanas.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace pi;

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

QString nombre(const QWidget* w) {
    return w ? QString::fromLatin1(w->metaObject()->className()) + u(" ") + w->objectName()
             : u("(nothing)");
}

// The grid whose cell (or cell editor) `w` is, if any.
QAbstractItemView* rejillaDe(QWidget* w) {
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* v = qobject_cast<QAbstractItemView*>(p)) return v;
    return nullptr;
}

// The scrolled area whose contents hold `w`, if any.
const QScrollArea* areaDe(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (auto* a = qobject_cast<const QScrollArea*>(p)) return a;
    return nullptr;
}

// The part of `w` drawn in its window: its rectangle cut by every widget above it.
QRect parteVisible(const QWidget* w) {
    QRect r = w->rect();
    for (const QWidget* p = w; !p->isWindow(); p = p->parentWidget()) {
        r.translate(p->pos());
        r &= p->parentWidget()->rect();
    }
    return r;
}

// A focus stop the user sees and can use: shown and enabled, taking the focus by Tab, not
// the area a page scrolls in, and drawn whole in it (a control larger than the area, at least
// in part).
void parada(const QWidget* w) {
    SCOPED_TRACE(nombre(w).toStdString());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(qobject_cast<const QScrollArea*>(w));
    if (auto* a = qobject_cast<const QAbstractScrollArea*>(w->parentWidget())) {
        EXPECT_NE(a->viewport(), w) << "the viewport of " << nombre(a).toStdString();
    }
    const QRect visto = parteVisible(w);
    EXPECT_FALSE(visto.isEmpty()) << "out of sight";
    const QScrollArea* area = areaDe(w);
    if (area && w->width() <= area->viewport()->width() &&
        w->height() <= area->viewport()->height()) {
        EXPECT_EQ(visto.size(), w->size()) << "partly out of sight";
    }
}

// The next control Tab (or Shift+Tab) would reach after `desde` and all that it holds.
QWidget* siguienteFuera(QWidget* desde, bool adelante) {
    QWidget* w = desde;
    do {
        w = adelante ? w->nextInFocusChain() : w->previousInFocusChain();
    } while (w != desde &&
             (desde->isAncestorOf(w) || w->window() != desde->window() || !w->isVisible() ||
              !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()));
    return w;
}

// Tab (or Shift+Tab) from the tab bar of `pestanas` round its page shown, until the focus
// leaves the page; every stop is checked. A grid that takes Tab from cell to cell is left
// once it comes back to a cell it was in: how Tab leaves a grid is not walked here. The stops,
// by name.
QStringList recorrer(QTabWidget& pestanas, bool adelante) {
    QStringList paradas;
    QWidget* pagina = pestanas.currentWidget();
    pestanas.tabBar()->setFocus(Qt::TabFocusReason);
    if (QApplication::focusWidget() != pestanas.tabBar()) {
        ADD_FAILURE() << "the tab bar does not take the focus";
        return paradas;
    }
    std::set<std::pair<int, int>> celdas;
    QAbstractItemView* rejilla = nullptr;
    for (int pulsaciones = 0; pulsaciones < 500; ++pulsaciones) {
        QWidget* antes = QApplication::focusWidget();
        QTest::keyClick(antes, adelante ? Qt::Key_Tab : Qt::Key_Backtab,
                        adelante ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* w = QApplication::focusWidget();
        if (!w || !pagina->isAncestorOf(w)) return paradas;
        QAbstractItemView* enRejilla = rejillaDe(w);
        if (enRejilla && enRejilla == rejilla) {
            const QModelIndex i = enRejilla->currentIndex();
            if (celdas.insert({i.row(), i.column()}).second) continue;
            w = siguienteFuera(enRejilla, adelante);
            if (!pagina->isAncestorOf(w)) return paradas;
            w->setFocus(adelante ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        } else if (w == antes) {
            ADD_FAILURE() << "Tab stays in " << nombre(w).toStdString();
            return paradas;
        }
        parada(w);
        paradas << w->objectName();
        rejilla = rejillaDe(w);
        celdas.clear();
        if (rejilla)
            celdas.insert({rejilla->currentIndex().row(), rejilla->currentIndex().column()});
    }
    ADD_FAILURE() << "Tab did not leave the page: " << paradas.join(u(" ")).toStdString();
    return paradas;
}

class ParadasTab : public Programa {
  protected:
    ParadasTab() : Programa(true) {}
};

}  // namespace

// On every page of both request editors, and every page of a tab control inside a page, Tab
// and Shift+Tab from the tab bar stop only on controls shown and enabled, never on the area a
// page scrolls in; the operator editor's pages, made small enough to scroll, bring each
// control that takes the focus into sight. The operator editor's documents page is walked again
// once the request is a modification, with its declaration and documents shown.
TEST_F(ParadasTab, TabStopsOnlyOnControlsTheUserSeesOnEveryPage) {
    int operadores = 0;
    cadaEditorSolicitud([&](QMainWindow& editor, const QString&) {
        auto* pestanas = editor.findChild<Pestanas*>(u("vsSolicitudes"));
        ASSERT_TRUE(pestanas);
        // Every page, or only the one of `pagina`.
        const auto paginas = [&](int pagina) {
            editor.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
            cadaPagina(&editor, [&] {
                if (pagina >= 0 && pestanas->currentIndex() != pagina) return;
                SCOPED_TRACE(pestanas->tabText(pestanas->currentIndex()).toStdString());
                for (const bool adelante : {true, false}) {
                    SCOPED_TRACE(adelante ? "Tab" : "Shift+Tab");
                    recorrer(*pestanas, adelante);
                }
            });
        };
        const bool operador = qobject_cast<frmRegistroOperador*>(&editor);
        if (operador) editor.resize(1024, 640);
        paginas(-1);
        if (!operador) return;
        ++operadores;
        pestanas->setCurrentIndex(0);
        auto* modificacion = editor.findChild<QRadioButton*>(u("Option2"));
        ASSERT_TRUE(modificacion);
        QTest::mouseClick(modificacion, Qt::LeftButton);
        ASSERT_TRUE(modificacion->isChecked());
        paginas(2);
    });
    EXPECT_EQ(operadores, 2);
}
