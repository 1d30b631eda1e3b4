// The brand and guarantee editors, and the four editors of the selected activity's sections
// opened by their toolbars.
#include "Detalles.h"

#include "detail/ui/frmMostrarGarantias.h"
#include "platform/widgets/Consulta.h"
#include "detail/ui/frmMostrarMarcas.h"
#include "detail/ui/frmMostrarOperadores.h"
#include "platform/widgets/CampoTexto.h"
#include "support/Soporte.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

namespace {

// Messages expected from several tests: zero quantity, empty quantity and no guarantee chosen.
const char* kCero = "Debe introducir una cantidad mayor que cero.";
const char* kSinCantidad = "El campo Cantidad es obligatorio.";
const char* kSinGarantia = "El campo Identificación de garantía es obligatorio.";

// Fixture on request 1 with the olivar activity, two guarantee rows (codes 5 and 6, quantities 10
// and 5) and one brand "SOL" at "7,00"; product 300 also gets the guarantee 5000000000, a code
// outside the 32-bit range.
class MarcasGarantias : public Detalles {
  protected:
    void SetUp() override {
        sql(QStringLiteral(
            "INSERT INTO IDENTIFICACION_GARANTIAS VALUES (5000000000, 'Agricultura de "
            "conservación'); INSERT INTO GARANTIAS_PRODUCTOS VALUES (5000000000, '300')"));
        abrirReal("O", 1);
        filas(RejillaActividades, {olivar});
        filas(RejillaGarantias, {{{"D_GARANTIA", "Producción integrada"},
                                  {"C_GARANTIA", 5},
                                  {"N_CANTIDAD", 10.0},
                                  {"Modificada", 0}},
                                 {{"D_GARANTIA", "Ecológico"},
                                  {"C_GARANTIA", 6},
                                  {"N_CANTIDAD", 5.0},
                                  {"Modificada", 0}}});
        filas(RejillaMarcas,
              {{{"T_MARCA_COMERCIAL", "SOL"}, {"N_CANTIDAD", "7,00"}, {"Modificada", 0}}});
    }
    // Product defaults to "300"; viewing passes a null product.
    std::unique_ptr<frmMostrarMarcas> marca(int modo, const QVariant& producto = "300") {
        auto f = editor<frmMostrarMarcas>(RejillaMarcas, modo);
        f->LetCodProducto(producto);
        cargar(*f);
        return f;
    }
    std::unique_ptr<frmMostrarGarantias> garantia(int modo, int fila = 1,
                                                  const QVariant& producto = "300") {
        // Rows are counted from 1: row 1 is "Producción integrada" and row 2 is "Ecológico", code
        // 6, which is not in product 300's list.
        r(RejillaGarantias).ponFilaActual(fila);
        auto f = editor<frmMostrarGarantias>(RejillaGarantias, modo);
        f->LetCodProducto(producto);
        cargar(*f);
        return f;
    }
    // Accepting shows that message (none: the row is accepted) and leaves the focus there.
    void aceptar(FormularioDetalle& f, const char* mensaje, QWidget* foco) {
        // A message is expected only when one is given; the dialog must end Accepted exactly when
        // none is.
        if (mensaje) guion->esperaMensaje(QString::fromUtf8(mensaje));
        f.cmdAceptar_Click();
        guion->verificar();
        EXPECT_EQ(f.result() == QDialog::Accepted, mensaje == nullptr);
        if (foco) {
            EXPECT_EQ(QApplication::focusWidget(), foco);
        }
    }
    QVariant celdaG(int fila, const char* clave) { return celda(RejillaGarantias, fila, clave); }
};

TEST_F(MarcasGarantias, QuantitiesAreFormattedOnLeavingAndMustBeAboveZero) {
    struct Caso {
        bool esMarca;
        const char* tecleado;
        const char* mientras;
        const char* despues;
        const char* mensaje;
    };
    // Each case gives the text typed, the text while the field still has the focus, the text after
    // validating, and the message on accepting. A brand's "1234.5" shows "1234,5" while typed and
    // "1.234,50" after; nine whole digits fit a guarantee ("123.456.789,00") but not a brand.
    const Caso casos[] = {
        {true, "1234.5", "1234,5", "1.234,50", nullptr},
        // Nine whole digits do not fit a brand's quantity, nor seventeen a guarantee's: refused
        // (see below), kept as typed.
        {true, "123456789", "123456789", "123456789", nullptr},
        {false, "123456789", "123456789", "123.456.789,00", nullptr},
        {false, "12345678901234567", "12345678901234567", "12345678901234567", nullptr},
        {true, "0", "0", "0,00", kCero},
        {false, "0", "0", "0,00", kCero},
        {true, "", "", "", kSinCantidad},
        {false, "", "", "", kSinCantidad},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.esMarca ? "brand " : "guarantee ") + c.tecleado);
        std::unique_ptr<FormularioCantidad> f;
        if (c.esMarca) {
            auto m = marca(ModoDetalle::Nuevo);
            m->fpDescripcion->setText(QStringLiteral("LUNA"));
            f = std::move(m);
        } else {
            auto g = garantia(ModoDetalle::Nuevo);
            elegirTexto(g->cboGarantia, "Agricultura de conservación");
            f = std::move(g);
        }
        teclear(f->fpCantidad, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(f->fpCantidad->text(), QString::fromLatin1(c.mientras));
        bool cancelar = false;
        // A typed value left as it was typed is one the field refused.
        const bool rehusado = QString::fromLatin1(c.mientras) == QString::fromLatin1(c.despues) &&
                              *c.tecleado != 0 && c.mensaje == nullptr;
        if (rehusado) guion->esperaMensaje(QStringLiteral("El valor del campo"));
        // Validation sets cancelar when it refuses, which is what keeps the focus in the field.
        f->fpCantidad_Validate(cancelar);
        guion->verificar();
        EXPECT_EQ(cancelar, rehusado);
        EXPECT_EQ(f->fpCantidad->text(), QString::fromLatin1(c.despues));
        // Only cases with a message are accepted, which must fail and leave the focus on the
        // quantity.
        if (c.mensaje) aceptar(*f, c.mensaje, f->fpCantidad);
    }
}

// The brand's quantity typed or pasted into the real field and left with Tab, every key sent
// to the focused widget: a value that does not fit is refused with the field and its largest
// value named, keeping the text and the focus; pasted text is read as the program reads
// numbers; Ctrl+A selects the whole text.
TEST_F(MarcasGarantias, ADecimalThatDoesNotFitIsRefusedAndPastedTextIsReadAsANumber) {
    // The refusal message for a brand's quantity, naming the field and its largest value.
    const QString mayor = QStringLiteral(
        "El valor del campo Cantidad Envasada no es válido. El valor máximo es 99.999.999,99 "
        "(con una sola coma decimal).");
    struct Caso {
        int modo;
        bool todo;            // Ctrl+A first
        const char* teclas;   // typed
        const char* pegado;   // then pasted with Ctrl+V
        const char* queda;    // the text after Tab
        bool rehusado;
    };
    // Refused: 21 whole digits, nine whole digits, two commas, a lone comma and a pasted "-3".
    // Accepted: "99999999,999" ends as "99.999.999,99", leading zeros go, pasted "0.500" and
    // "12.5" read the dot as a decimal while "1.234,5" reads it as thousands, and Ctrl+A with
    // "5,555" replaces the "7,00" and ends as "5,55".
    const Caso casos[] = {
        {ModoDetalle::Nuevo, false, "123456789012345678901,55", nullptr,
         "123456789012345678901,55", true},
        {ModoDetalle::Nuevo, false, "123456789", nullptr, "123456789", true},
        {ModoDetalle::Nuevo, false, "1,2500,5", nullptr, "1,2500,5", true},
        {ModoDetalle::Nuevo, false, ",", nullptr, ",", true},
        {ModoDetalle::Nuevo, false, "99999999,999", nullptr, "99.999.999,99", false},
        {ModoDetalle::Nuevo, false, "0012345678", nullptr, "12.345.678,00", false},
        {ModoDetalle::Nuevo, false, "", "0.500", "0,50", false},
        {ModoDetalle::Nuevo, false, "", "1.234,5", "1.234,50", false},
        {ModoDetalle::Nuevo, false, "", "-3", "-3", true},
        {ModoDetalle::Cambiar, true, "5,555", nullptr, "5,55", false},
        {ModoDetalle::Cambiar, true, "", "12.5", "12,50", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) + " | " + (c.pegado ? c.pegado : ""));
        // Row 1 is the "SOL" row, which the Cambiar cases open with "7,00".
        r(RejillaMarcas).ponFilaActual(1);
        auto f = marca(c.modo);
        f->fpCantidad->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f->fpCantidad);
        if (c.todo) QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.teclas));
        if (c.pegado) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pegado));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        }
        if (c.rehusado) guion->esperaMensaje(mayor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        guion->verificar();
        EXPECT_EQ(f->fpCantidad->text(), QString::fromUtf8(c.queda));
        // The focus stays in the quantity exactly when the value was refused.
        EXPECT_EQ(QApplication::focusWidget() == f->fpCantidad, c.rehusado);
    }
}

// Alt+A presses "&Aceptar" without the focus leaving the quantity: its check still runs. The
// keys go to the window, as the window system sends them, so that its shortcuts see them.
TEST_F(MarcasGarantias, AcceptingByItsAltKeyChecksTheDecimalStillBeingTyped) {
    // The window must be shown and active so a key sent to its window handle reaches the Alt
    // shortcut.
    auto f = marca(ModoDetalle::Nuevo);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    teclear(f->fpDescripcion, QStringLiteral("luna"));
    f->fpCantidad->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456789"));
    guion->esperaMensaje(QStringLiteral("El valor del campo Cantidad Envasada no es válido."));
    // Counting the script's calls before the shortcut shows the message comes from the press
    // itself.
    const size_t antes = guion->llamadas().size();
    QTest::keyClick(f->windowHandle(), Qt::Key_A, Qt::AltModifier);
    // The button clicks on the press.
    EXPECT_GT(guion->llamadas().size(), antes);
    guion->verificar();
    EXPECT_NE(f->result(), QDialog::Accepted);
    // The refused accept adds no row: the data still holds only "SOL".
    EXPECT_EQ(d(RejillaMarcas).lNumFilas, 1);
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("123456789"));
    EXPECT_EQ(QApplication::focusWidget(), f->fpCantidad);

    // Ctrl+A makes the typing replace the refused text, so the second Alt+A accepts "3,5" as
    // "3,50" in row index 1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3,5"));
    QTest::keyClick(f->windowHandle(), Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    ASSERT_EQ(d(RejillaMarcas).lNumFilas, 2);
    EXPECT_EQ(celda(RejillaMarcas, 1, "N_CANTIDAD").toString(), QStringLiteral("3,50"));
}

TEST_F(MarcasGarantias, ABrandWritesItsThreeColumnsAndARepeatedOneIsRolledBack) {
    auto f = marca(ModoDetalle::Nuevo);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Detalle de la Marca Comercial"));
    // The description typed as "luna" is stored as "LUNA", the unit comes from product 300 as
    // "Kg", and Modificada 1 marks the new row.
    teclear(f->fpDescripcion, QStringLiteral("luna"));
    f->fpCantidad->setText(QStringLiteral("3,50"));
    aceptar(*f, nullptr, nullptr);
    ASSERT_EQ(d(RejillaMarcas).lNumFilas, 2);
    EXPECT_EQ(celda(RejillaMarcas, 1, "T_MARCA_COMERCIAL"), QStringLiteral("LUNA"));
    EXPECT_EQ(celda(RejillaMarcas, 1, "D_UNIDAD"), QStringLiteral("Kg"));
    EXPECT_EQ(celda(RejillaMarcas, 1, "Modificada").toInt(), 1);

    // "SOL" repeats the seeded brand; the refusal keeps the focus on the description and adds
    // nothing to the data or the grid.
    auto g = marca(ModoDetalle::Nuevo);
    g->fpDescripcion->setText(QStringLiteral("SOL"));
    g->fpCantidad->setText(QStringLiteral("1"));
    aceptar(*g, "No puede repetir las marcas comerciales.", g->fpDescripcion);
    EXPECT_EQ(d(RejillaMarcas).lNumFilas, 2);
    EXPECT_EQ(r(RejillaMarcas).numFilas(), 2);
    // The brands' table takes "Lúna" for "LUNA": so does the grid.
    auto a = marca(ModoDetalle::Nuevo);
    a->fpDescripcion->setText(QStringLiteral("LÚNA"));
    a->fpCantidad->setText(QStringLiteral("1"));
    aceptar(*a, "No puede repetir las marcas comerciales.", a->fpDescripcion);
    EXPECT_EQ(d(RejillaMarcas).lNumFilas, 2);

    // Viewing row 1 with no product shows its stored values with an empty unit, both fields
    // read-only.
    r(RejillaMarcas).ponFilaActual(1);
    auto v = marca(ModoDetalle::Ver, QVariant());
    EXPECT_EQ(v->fpDescripcion->text(), QStringLiteral("SOL"));
    EXPECT_EQ(v->fpCantidad->text(), QStringLiteral("7,00"));
    EXPECT_TRUE(v->fpUnidad->text().isEmpty());
    for (QWidget* w : std::initializer_list<QWidget*>{v->fpDescripcion, v->fpCantidad})
        EXPECT_TRUE(enConsulta(w));
}

TEST_F(MarcasGarantias, TheGuaranteeIsChosenAmongTheProductsAndWrittenWithItsCode) {
    auto f = garantia(ModoDetalle::Nuevo);
    // Product 300 lists two guarantees and none is chosen, so accepting at once is refused with
    // the focus on the list.
    ASSERT_EQ(f->cboGarantia->count(), 2);
    EXPECT_EQ(f->cboGarantia->itemText(0), QStringLiteral("Agricultura de conservación"));
    EXPECT_EQ(f->cboGarantia->currentIndex(), -1);
    aceptar(*f, kSinGarantia, f->cboGarantia);
    elegirTexto(f->cboGarantia, "Agricultura de conservación");
    EXPECT_TRUE(f->editado());
    f->fpCantidad->setText(QStringLiteral("20,00"));
    aceptar(*f, nullptr, nullptr);
    ASSERT_EQ(d(RejillaGarantias).lNumFilas, 3);
    // The new row, at index 2, is written with the full code 5000000000.
    EXPECT_EQ(celdaG(2, "C_GARANTIA").toLongLong(), 5000000000LL);
    EXPECT_EQ(celdaG(2, "D_UNIDAD"), QStringLiteral("Kg"));

    // A product without guarantees lists none; a row whose guarantee left the product's list
    // opens with nothing chosen.
    auto s = garantia(ModoDetalle::Nuevo, 1, "999");
    EXPECT_EQ(s->cboGarantia->count(), 0);
    s->fpCantidad->setText(QStringLiteral("1"));
    aceptar(*s, kSinGarantia, s->cboGarantia);
    // Row 2's code 6 is not among product 300's guarantees, so the list opens with nothing chosen
    // though its quantity "5,00" loads.
    auto e = garantia(ModoDetalle::Cambiar, 2);
    EXPECT_EQ(e->cboGarantia->currentIndex(), -1);
    EXPECT_EQ(e->fpCantidad->text(), QStringLiteral("5,00"));
    aceptar(*e, kSinGarantia, e->cboGarantia);
    auto v = garantia(ModoDetalle::Ver, 1);
    EXPECT_EQ(v->cboGarantia->currentText(), QStringLiteral("Producción integrada"));
    EXPECT_TRUE(enConsulta(v->cboGarantia));
    EXPECT_TRUE(enConsulta(v->fpCantidad));
}

TEST_F(MarcasGarantias, TheGridsRefusalsOfANewGuaranteeChooseTheFocus) {
    struct Caso {
        const char* garantia;
        const char* cantidad;
        const char* mensaje;
        bool enLista;
    };
    // A repeated guarantee moves the focus to the list; the others leave it on the quantity. With
    // rows of 10 and 5, adding 90 makes 105, above the activity's quantity; the third quantity is
    // above the stated maximum.
    const Caso casos[] = {
        {"Producción integrada", "1", "No puede repetir la garantía.", true},
        {"Agricultura de conservación", "90",
         "La suma de cantidades garantizadas no puede ser mayor que la cantidad descrita en la "
         "actividad seleccionada.",
         false},
        {"Agricultura de conservación", "1.000.000.000.000.000,00",
         "La cantidad no puede ser mayor de 922.337.203.685.477,5807.", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.garantia);
        auto f = garantia(ModoDetalle::Nuevo);
        elegirTexto(f->cboGarantia, c.garantia);
        f->fpCantidad->setText(QString::fromLatin1(c.cantidad));
        aceptar(*f, c.mensaje, c.enLista ? static_cast<QWidget*>(f->cboGarantia) : f->fpCantidad);
        // Every refusal leaves both the data and the grid at two rows.
        EXPECT_EQ(d(RejillaGarantias).lNumFilas, 2);
        EXPECT_EQ(r(RejillaGarantias).numFilas(), 2);
    }
}

TEST_F(MarcasGarantias, EachSectionsToolbarOpensItsEditorWithTheActivitysProduct) {
    struct Caso {
        const char* tipo;
        int numero;
        const char* formulario;
    };
    const Caso casos[] = {{"O", RejillaManipuladores, "frmMostrarManipuladores"},
                          {"O", RejillaGarantias, "frmMostrarGarantias"},
                          {"M", RejillaManipuladores, "frmMostrarManipuladores"},
                          {"M", RejillaObtentores, "frmMostrarProveedores"},
                          {"M", RejillaMarcas, "frmMostrarMarcas"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formulario);
        // The activity kind decides which activity grid supplies the product, so each case fills
        // the grid of its own kind.
        e.sTipoActividad = QString::fromLatin1(c.tipo);
        // Both kinds of activity share one data.
        if (*c.tipo == 'M')
            filas(RejillaActividadesM, {{{"C_PRODUCTO", "300"}, {"N_CANTIDAD", 10.0}}});
        else
            filas(RejillaActividades, {olivar});
        e.lblCodProd_M = QStringLiteral("300");
        // Clearing the record of opened forms lets each case check that exactly one editor was
        // opened.
        real.abiertos.clear();
        bool visto = false;
        // The toolbar's insert command opens the section's editor modally; the handler checks the
        // unit from product 300 and closes with cmdSalir.
        test::conModal([&] { sec->Herramienta(c.numero, QStringLiteral("ID_Insertarnuevo")); },
                       [&](QWidget* w) {
                           auto* f = qobject_cast<FormularioCantidad*>(w);
                           ASSERT_NE(f, nullptr);
                           visto = true;
                           EXPECT_EQ(w->objectName(), QString::fromLatin1(c.formulario));
                           EXPECT_EQ(f->fpUnidad->text(), QStringLiteral("Kg"));
                           QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
                       });
        EXPECT_TRUE(visto);
        EXPECT_EQ(real.abiertos, QStringList{QString::fromLatin1(c.formulario)});
    }
}

TEST_F(MarcasGarantias, ADoubleClickShowsTheRowInItsEditor) {
    r(RejillaGarantias).ponFilaActual(1);
    bool visto = false;
    // A double click on row 1 opens "Producción integrada" read-only in the guarantee editor,
    // which the handler then closes.
    test::conModal([&] { sec->DobleClic(RejillaGarantias); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarGarantias*>(w);
                       ASSERT_NE(f, nullptr);
                       visto = true;
                       EXPECT_EQ(f->cboGarantia->currentText(),
                                 QStringLiteral("Producción integrada"));
                       EXPECT_TRUE(enConsulta(f->cboGarantia));
                       EXPECT_EQ(f->fpUnidad->text(), QStringLiteral("Kg"));
                       QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
                   });
    EXPECT_TRUE(visto);
}

}  // namespace
