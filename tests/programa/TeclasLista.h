#pragma once
// The keys of a list, pressed on a list of the program's windows or dialogs as the user presses
// them, and what a screen reader hears of them.
#include "support/LectorPantalla.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

inline bool elegible(const QComboBox* lista, int fila) {
    const QAbstractItemModel* m = lista->model();
    return m->flags(m->index(fila, lista->modelColumn(), lista->rootModelIndex())) &
           Qt::ItemIsEnabled;
}

// The entry a letter typed alone leads to: the next one starting with it, round to the first
// (the current one last); -1 for none.
inline int entradaDeLetra(const QComboBox* lista, QChar letra) {
    const int n = lista->count();
    const int actual = lista->currentIndex();
    for (int k = 0; k < n; ++k) {
        const int fila = actual < 0 ? k : (actual + 1 + k) % n;
        if (lista->itemText(fila).startsWith(letra, Qt::CaseInsensitive) && elegible(lista, fila))
            return fila;
    }
    return -1;
}

// A character the keyboard types alone that leads to another entry than the current one, the
// furthest on from it; a null one when there is none.
inline QChar letraQueLleva(const QComboBox* lista) {
    for (int k = lista->count() - 1; k > 0; --k) {
        const int fila = (std::max(lista->currentIndex(), 0) + k) % lista->count();
        const QString texto = lista->itemText(fila);
        if (texto.isEmpty() || texto.front().unicode() > 126 || texto.front().isSpace()) continue;
        const QChar letra = texto.front().toLower();
        if (entradaDeLetra(lista, letra) != lista->currentIndex() &&
            entradaDeLetra(lista, letra) >= 0)
            return letra;
    }
    return {};
}

// A letter no entry starts with.
inline QChar letraSinEntrada(const QComboBox* lista) {
    for (char c = 'a'; c <= 'z'; ++c)
        if (entradaDeLetra(lista, QLatin1Char(c)) < 0) return QLatin1Char(c);
    return {};
}

// Down, a letter that leads to an entry, a letter that leads to none, Alt+Down then Escape,
// each pressed on the list of `ventana` with the focus: after each, the focus is on the list
// and so is the last focus the reader heard, no entry of the closed drop-down is focused, and
// the list shows the entry the key leads to, which the reader heard.
inline void teclasEnLista(pi::test::LectorPantalla& lector, QWidget* ventana, QComboBox* lista) {
    const auto teclear = [&](QChar c) { QTest::keyClick(ventana->windowHandle(), c.toLatin1()); };
    struct Caso {
        const char* nombre;
        bool aparte;                    // a letter typed apart from the one before
        bool reactiva;                  // the window is active again after a drop-down
        std::function<int()> esperada;  // before the key; -1 for no case
        std::function<void()> pulsar;
    };
    QChar letra;
    const Caso casos[] = {
        {"Down", false, false,
         [&] { return std::min(lista->currentIndex() + 1, lista->count() - 1); },
         [&] { QTest::keyClick(ventana->windowHandle(), Qt::Key_Down); }},
        {"a letter that leads to an entry", false, false,
         [&] {
             letra = letraQueLleva(lista);
             return letra.isNull() ? -1 : entradaDeLetra(lista, letra);
         },
         [&] { teclear(letra); }},
        {"a letter that leads to none", true, false,
         [&] {
             letra = letraSinEntrada(lista);
             return letra.isNull() ? -1 : lista->currentIndex();
         },
         [&] { teclear(letra); }},
        {"Alt+Down then Escape", false, true, [&] { return lista->currentIndex(); },
         [&] {
             QTest::keyClick(ventana->windowHandle(), Qt::Key_Down, Qt::AltModifier);
             EXPECT_TRUE(QTest::qWaitFor([&] { return lista->view()->isVisible(); }));
             QTest::keyClick(ventana->windowHandle(), Qt::Key_Escape);
         }},
    };
    const QString nombre = pi::test::LectorPantalla::control(lista);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.aparte) QTest::qWait(QApplication::keyboardInputInterval() + 50);
        const int esperada = c.esperada();
        if (esperada < 0) continue;
        const int antes = lista->currentIndex();
        const std::size_t entradas = lector.entradas().size();
        c.pulsar();
        QTest::qWait(20);
        EXPECT_EQ(lista->currentIndex(), esperada) << lista->itemText(esperada).toStdString();
        EXPECT_FALSE(lista->view()->isVisible());
        // Over a modal window, the test platform hands the focus on to the next control once
        // the drop-down closes (as before); a window manager gives it back to the list.
        if (!c.reactiva || !ventana->isModal()) {
            ASSERT_EQ(QApplication::focusWidget(), lista)
                << pi::test::LectorPantalla::control(QApplication::focusWidget()).toStdString();
            ASSERT_FALSE(lector.focos().empty());
            EXPECT_EQ(lector.focos().back().control, nombre)
                << "heard last: «" << lector.focos().back().leido.toStdString() << "»";
        }
        EXPECT_EQ(pi::test::enfocadasEnDesplegable(lista), QStringList());
        QStringList oidas;
        for (std::size_t i = entradas; i < lector.entradas().size(); ++i)
            if (lector.entradas()[i].objeto == lista) oidas << lector.entradas()[i].leido;
        if (esperada == antes) continue;
        ASSERT_FALSE(oidas.isEmpty()) << "the new entry was not heard";
        EXPECT_EQ(oidas.back(), lista->currentText());
    }
}

}  // namespace
