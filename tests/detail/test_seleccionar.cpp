#include "app/Puntero.h"
#include "detail/SeleccionDocumentos.h"
#include "detail/ui/frmSeleccionar.h"
#include "platform/widgets/Estilo.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"
#include "support/Soporte.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// Four active documents and an inactive one.
class Seleccionar : public ::testing::Test {
  protected:
    void SetUp() override {
        base.bd().exec(QStringLiteral(
            "DELETE FROM DOCUMENTOS;"
            "INSERT INTO DOCUMENTOS (C_DOCUMENTO, D_DOCUMENTO, L_ACTIVO) VALUES "
            "(1, 'Contrato', 'S'), (2, 'NIF del titular', 'S'), (3, 'Modelo antiguo', 'N'), "
            "(4, 'Planos', 'S'), (5, 'Memoria', 'S');"));
    }
    void TearDown() override { PunteroNormal(); }

    static QString estado(const frmSeleccionar& f) {
        return f.findChild<QLineEdit*>("txtEstado")->text();
    }
    static QPushButton* boton(const frmSeleccionar& f, const char* nombre) {
        return f.findChild<QPushButton*>(nombre);
    }
    // Ctrl-clicks the rows (from 1), one after another.
    static void elegir(frmSeleccionar& f, std::initializer_list<int> filas) {
        RejillaTabla& g = *f.rejilla();
        for (int fila : filas)
            QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::ControlModifier,
                              g.visualRect(g.model()->index(fila - 1, 1)).center());
    }
    // The names the list shows, top to bottom.
    static QStringList nombres(const frmSeleccionar& f) {
        QStringList n;
        const RejillaTabla& g = *f.rejilla();
        const int columna = g.posicionColumna(QStringLiteral("Nombre"));
        for (int r = 0; columna > 0 && r < g.numFilas(); ++r)
            n << g.model()->index(r, columna - 1).data().toString();
        return n;
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
};

}  // namespace

TEST(SeleccionDocumentos, CodigosAExcluirUnoAUno) {
    struct Caso {
        QString lista;
        QVariantList codigos;
    };
    const Caso casos[] = {
        {"", {}},
        {"1, 4 ,7", {1LL, 4LL, 7LL}},
        {"1,,2,", {1LL, 2LL}},
        {"2) OR 1=1 --", {QStringLiteral("2) OR 1=1 --")}},
        {"4,'5'", {4LL, QStringLiteral("'5'")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CodigosListaId(c.lista), c.codigos) << c.lista.toStdString();
}

TEST(SeleccionDocumentos, TextoDeEstado) {
    EXPECT_EQ(TextoEstadoSeleccion(0), QStringLiteral("0 documentos seleccionados "));
    EXPECT_EQ(TextoEstadoSeleccion(1), QStringLiteral("1 documento seleccionado "));
    EXPECT_EQ(TextoEstadoSeleccion(3), QStringLiteral("3 documentos seleccionados "));
}

// Only active documents the caller lacks are listed; a code list that tries to reach the
// statement changes nothing, and a view lists nothing.
TEST_F(Seleccionar, ListaDeDocumentosActivos) {
    struct Caso {
        QString vista, lista;
        QStringList esperados;
    };
    const QStringList activos = {"Contrato", "NIF del titular", "Planos", "Memoria"};
    const Caso casos[] = {
        {"", "", activos},
        {"", "2", {"Contrato", "Planos", "Memoria"}},
        {"", "1,2,4,5", {}},
        {"", "2) OR L_ACTIVO = 'N' OR (1", activos},
        {"", "4,'5'", {"Contrato", "NIF del titular", "Memoria"}},
        {"DOCUMENTOS", "", {}},
    };
    for (const Caso& c : casos) {
        frmSeleccionar f;
        f.Vista(c.vista);
        f.ListaId(c.lista);
        f.Filas(0);
        test::conModal([&] { f.exec(); },
                       [&](QWidget*) {
                           EXPECT_EQ(nombres(f), c.esperados) << c.lista.toStdString();
                           EXPECT_EQ(estado(f), QStringLiteral("0 documentos seleccionados "));
                           EXPECT_FALSE(boton(f, "cmdAceptar")->isEnabled());
                           QTest::mouseClick(boton(f, "cmdCancelar"), Qt::LeftButton);
                       });
        EXPECT_FALSE(f.GetAceptado());
        EXPECT_FALSE(f.GetCambio());
    }
}

// The list shows the one column "Nombre" 5700 twips wide; the picked codes come back in the
// order they were picked, after the documents the caller already counts.
TEST_F(Seleccionar, AceptarDevuelveLosElegidosEnSuOrden) {
    frmSeleccionar f;
    f.ListaId(QStringLiteral("2"));
    f.Filas(7);
    test::conModal([&] { f.exec(); },
                   [&](QWidget*) {
                       const RejillaTabla& g = *f.rejilla();
                       EXPECT_TRUE(g.isColumnHidden(0));
                       EXPECT_EQ(g.columna(2).titulo, QStringLiteral("Nombre"));
                       EXPECT_GE(g.columnWidth(1), estilo::anchoTexto(&g, 5700));
                       elegir(f, {3});
                       EXPECT_EQ(estado(f), QStringLiteral("1 documento seleccionado "));
                       EXPECT_TRUE(boton(f, "cmdAceptar")->isEnabled());
                       elegir(f, {1, 2});
                       EXPECT_EQ(estado(f), QStringLiteral("3 documentos seleccionados "));
                       QTest::mouseClick(boton(f, "cmdAceptar"), Qt::LeftButton);
                   });
    EXPECT_TRUE(f.GetAceptado());
    EXPECT_TRUE(f.GetCambio());
    EXPECT_EQ(f.FilasSeleccion(), 10);
    EXPECT_EQ(f.gFilasSeleccionadas(), (QVariantList{5LL, 1LL, 4LL}));

    // Shown again it is as it was left. With every row let go again, a double click where
    // there is no row accepts nothing and leaves the results of the first accept.
    test::conModal([&] { f.exec(); },
                   [&](QWidget*) {
                       EXPECT_EQ(estado(f), QStringLiteral("3 documentos seleccionados "));
                       elegir(f, {1, 2, 3});
                       EXPECT_EQ(estado(f), QStringLiteral("0 documentos seleccionados "));
                       EXPECT_FALSE(boton(f, "cmdAceptar")->isEnabled());
                       RejillaTabla& g = *f.rejilla();
                       const QPoint vacio(5, g.viewport()->height() - 5);
                       QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, vacio);
                   });
    EXPECT_TRUE(f.GetAceptado());
    EXPECT_FALSE(f.GetCambio());
    EXPECT_EQ(f.FilasSeleccion(), 7);
    EXPECT_EQ(f.gFilasSeleccionadas(), (QVariantList{5LL, 1LL, 4LL}));
}

// A column to return that the list lacks fails the accept: reported, not accepted, nothing
// returned, and the window stays for the user to cancel.
TEST_F(Seleccionar, UnAceptarFallidoNoDevuelveNada) {
    frmSeleccionar f;
    f.CampoId(QStringLiteral("NoExiste"));
    guion->esperaError(QStringLiteral("cmdAceptar"));
    test::conModal([&] { f.exec(); },
                   [&](QWidget*) {
                       elegir(f, {1});
                       QTest::mouseClick(boton(f, "cmdAceptar"), Qt::LeftButton);
                       EXPECT_TRUE(f.isVisible());
                       EXPECT_FALSE(f.GetAceptado());
                       QTest::mouseClick(boton(f, "cmdCancelar"), Qt::LeftButton);
                   });
    EXPECT_FALSE(f.GetAceptado());
    EXPECT_FALSE(f.GetCambio());
    EXPECT_TRUE(f.gFilasSeleccionadas().isEmpty());
}
