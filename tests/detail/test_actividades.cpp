/*
 * These tests cover the activity editor of the operator request editor: which regulations and
 * products its lists offer, and how a new or changed row is written into the activity grid. They
 * also cover the rule against a second crop on a request with stored activities, the estimated
 * quantity's format and checks, and the grid tool that opens the editor. The fixture adds
 * regulations and products, opens the real request editor and puts one olivar row in the activity
 * grid. Each test then opens the editor over that grid in a mode. The last test calls the rule and
 * quantity functions with only a database.
 */
#include "Detalles.h"

#include "common/Cantidad.h"
#include "detail/ReglasActividad.h"
#include "platform/widgets/Consulta.h"
#include "detail/ui/frmMostrarActividades.h"
#include "operator/ReglasSecciones.h"
#include "platform/widgets/CampoTexto.h"

#include <QComboBox>

namespace {

class Actividades : public Detalles {
  protected:
    void SetUp() override {
        // Vid gets three products: an ordinary one, a greenhouse one (flagged 1) and a handling
        // one ('M'). Only the first should be listed. The regulation and product with large keys
        // check that keys are written whole.
        sql(QStringLiteral(
            "INSERT INTO REGLAMENTOS VALUES (17, 'Vid', 1, 0, 0, 0), "
            "(40000, 'Cultivo de clave grande', 1, 0, 0, 0);"
            "INSERT INTO PRODUCTOS VALUES (3, '301', 'Aceituna de mesa', 'Tm', 10, 'O', 0, 0), "
            "(4, '500', 'Uva', 'Kg', 17, 'A', 0, 0), (5, '501', 'Uva de invernadero', 'Kg', 17, "
            "'A', 1, 0), (6, '502', 'Mosto', 'L', 17, 'M', 0, 0), "
            "(70000, '900', 'Producto de clave grande', 'L', 40000, 'O', 0, 0);"));
        abrirReal("O", 900);
        filas(RejillaActividades, {olivar});
    }
    // The request code and API flag are handed in before cargar opens the editor. An empty
    // `solicitud` stands for request 900.
    std::unique_ptr<frmMostrarActividades> actividad(int modo, const QString& solicitud = {}) {
        auto f = editor<frmMostrarActividades>(RejillaActividades, modo);
        f->LetCodSolicitud(solicitud.isEmpty() ? QStringLiteral("900") : solicitud);
        f->LetAPI(false);
        cargar(*f);
        return f;
    }
    // This returns the combo's item texts in order, blank first item included, so whole lists can
    // be compared.
    static QStringList textos(const QComboBox* combo) {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i) t << combo->itemText(i);
        return t;
    }
    QVariant celdaA(int fila, const char* clave) { return celda(RejillaActividades, fila, clave); }
};

TEST_F(Actividades, LasListasPorReglamento) {
    auto f = actividad(ModoDetalle::Nuevo);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Detalle de la Actividad"));
    EXPECT_FALSE(f->cboProducto->isEnabled());
    EXPECT_FALSE(f->fpUnidad->isEnabled());
    // Regulations are listed by name with a blank first item. "Cultivos de invernadero" is listed
    // even though it offers no product.
    EXPECT_EQ(textos(f->cboReglamento),
              QStringList({QString(), QStringLiteral("Cultivo de clave grande"),
                           QStringLiteral("Cultivos de invernadero"), QStringLiteral("Olivar"),
                           QStringLiteral("Vid")}));
    // One product to list: chosen, with its unit; the greenhouse one and the handling one
    // are not listed.
    elegirTexto(f->cboReglamento, "Vid");
    EXPECT_EQ(textos(f->cboProducto), QStringList({QString(), QStringLiteral("Uva")}));
    EXPECT_EQ(f->cboProducto->currentText(), QStringLiteral("Uva"));
    EXPECT_TRUE(f->cboProducto->isEnabled());
    EXPECT_EQ(f->fpUnidad->text(), QStringLiteral("Kg"));
    // The product the program chose counts as an edit.
    EXPECT_TRUE(f->editado());
    // Several: none chosen, and the unit stays until one is.
    elegirTexto(f->cboReglamento, "Olivar");
    EXPECT_EQ(textos(f->cboProducto), QStringList({QString(), QStringLiteral("Aceituna"),
                                                   QStringLiteral("Aceituna de mesa")}));
    EXPECT_TRUE(f->cboProducto->currentText().isEmpty());
    // The unit left by Vid stays until a product of the new regulation is chosen.
    EXPECT_EQ(f->fpUnidad->text(), QStringLiteral("Kg"));
    elegirTexto(f->cboProducto, "Aceituna de mesa");
    EXPECT_EQ(f->fpUnidad->text(), QStringLiteral("Tm"));
    // Only horticultural products: the blank item alone, not the previous regulation's.
    elegirTexto(f->cboReglamento, "Cultivos de invernadero");
    EXPECT_EQ(textos(f->cboProducto), QStringList({QString()}));
}

// A new row carries the large regulation key and product code whole, the quantity rounded to two
// decimals, and Modificada 1.
TEST_F(Actividades, UnaNuevaAceptadaLlevaSusClavesEnterasYSuEstado) {
    auto f = actividad(ModoDetalle::Nuevo);
    elegirTexto(f->cboReglamento, "Cultivo de clave grande");
    // The point is typed as the decimal comma. Validation rounds to two decimals and groups the
    // thousands: 1234567.891 becomes 1.234.567,89.
    teclear(f->fpCantidad, QStringLiteral("1234567.891"));
    bool cancelar = false;
    f->fpCantidad_Validate(cancelar);
    EXPECT_FALSE(cancelar);
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("1.234.567,89"));
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->GetCambio());
    // The new row is appended after the fixture's olivar row. celdaA counts rows from 0, so it
    // reads this row as 1, while filaActual counts from 1 and reports 2.
    ASSERT_EQ(r(RejillaActividades).numFilas(), 2);
    EXPECT_EQ(r(RejillaActividades).filaActual(), 2);
    EXPECT_EQ(celdaA(1, "C_REGLAMENTO").toLongLong(), 40000);
    EXPECT_EQ(celdaA(1, "D_REGLAMENTO"), QStringLiteral("Cultivo de clave grande"));
    EXPECT_EQ(celdaA(1, "C_PRODUCTO"), QStringLiteral("900"));
    EXPECT_EQ(celdaA(1, "D_PRODUCTO"), QStringLiteral("Producto de clave grande"));
    // 1234567.89 in ten-thousandths is 1234567.89 × 10000 = 12345678900.
    EXPECT_EQ(leerCantidad(celdaA(1, "N_CANTIDAD")), Cantidad::deDiezmilesimas(12345678900));
    EXPECT_EQ(celdaA(1, "D_UNIDAD"), QStringLiteral("L"));
    EXPECT_EQ(celdaA(1, "Modificada").toInt(), 1);
}

TEST_F(Actividades, UnCambioSoloDejaCambiarLaCantidad) {
    // Both modes open the grid's olivar row with its regulation, product and quantity filled in.
    for (const int modo : {ModoDetalle::Cambiar, ModoDetalle::Ver}) {
        auto f = actividad(modo);
        EXPECT_EQ(f->cboReglamento->currentText(), QStringLiteral("Olivar"));
        EXPECT_EQ(f->cboProducto->currentText(), QStringLiteral("Aceituna"));
        EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("100,00"));
        // Shown, every field is only looked at; changed, only the quantity can change.
        const auto fijo = [&](const QWidget* w) { return !w->isEnabled() || enConsulta(w); };
        EXPECT_TRUE(fijo(f->cboReglamento));
        EXPECT_TRUE(fijo(f->cboProducto));
        EXPECT_EQ(!fijo(f->fpCantidad), modo == ModoDetalle::Cambiar);
        EXPECT_FALSE(f->editado());
    }
    auto f = actividad(ModoDetalle::Cambiar);
    f->fpCantidad->setText(QStringLiteral("250,5"));
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // "250,5" is read with the comma as the decimal point. The changed row gets Modificada 2 and
    // keeps its regulation key 10.
    EXPECT_DOUBLE_EQ(celdaA(0, "N_CANTIDAD").toDouble(), 250.5);
    EXPECT_EQ(celdaA(0, "Modificada").toInt(), 2);
    EXPECT_EQ(celdaA(0, "C_REGLAMENTO").toLongLong(), 10);
}

// Once a request has a stored activity, new activities must be of that activity's crop. Request 5
// is stored with regulation 10, which the message names as Olivar.
TEST_F(Actividades, SoloElCultivoDeLasActividadesGuardadas) {
    sql(
        QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
                       "N_CANTIDAD) VALUES (5, 10, '300', 10)"));
    struct Caso {
        const char* solicitud;
        const char* reglamento;
        bool aceptada;
    };
    // Request 900 has only the grid's unsaved Olivar row, which does not count.
    const Caso casos[] = {{"5", "Vid", false}, {"5", "Olivar", true}, {"900", "Vid", true}};
    for (const Caso& c : casos) {
        // The grid is emptied for each case, so an accepted case leaves exactly one row and a
        // refused one leaves none.
        filas(RejillaActividades, {});
        auto f = actividad(ModoDetalle::Nuevo, QString::fromLatin1(c.solicitud));
        elegirTexto(f->cboReglamento, c.reglamento);
        // Vid lists one product and chooses it. Olivar lists several and chooses none, so Aceituna
        // is chosen by hand.
        if (f->cboProducto->currentIndex() < 1) elegirTexto(f->cboProducto, "Aceituna");
        f->fpCantidad->setText(QStringLiteral("5"));
        if (!c.aceptada)
            guion->esperaMensaje(
                QStringLiteral("Solo es posible dar de alta Actividades para el cultivo Olivar"));
        f->cmdAceptar_Click();
        guion->verificar();
        EXPECT_EQ(f->result() == QDialog::Accepted, c.aceptada) << c.solicitud << c.reglamento;
        EXPECT_EQ(r(RejillaActividades).numFilas(), c.aceptada ? 1 : 0);
        if (!c.aceptada) {
            // After the refusal, focus goes back to the regulation list so the crop can be
            // changed.
            EXPECT_EQ(QApplication::focusWidget(), f->cboReglamento);
        }
    }
}

TEST_F(Actividades, LaCantidadEstimada) {
    auto f = actividad(ModoDetalle::Nuevo);
    elegirTexto(f->cboReglamento, "Vid");
    // A point becomes the decimal comma; letters are dropped; leaving gives two decimals.
    teclear(f->fpCantidad, QStringLiteral("12a.5"));
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("12,5"));
    bool cancelar = false;
    f->fpCantidad_Validate(cancelar);
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("12,50"));
    // Zero is refused.
    f->fpCantidad->setText(QStringLiteral("0"));
    // Validation formats zero as 0,00 without cancelling. The zero is refused only when the editor
    // is accepted.
    f->fpCantidad_Validate(cancelar);
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(cancelar);
    guion->esperaMensaje(QStringLiteral("Debe introducir una Cantidad Estimada mayor que cero."));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_EQ(QApplication::focusWidget(), f->fpCantidad);
    // The refused accept leaves the grid with the fixture's single row.
    EXPECT_EQ(r(RejillaActividades).numFilas(), 1);
    EXPECT_TRUE(CantidadMayorQueCero(QStringLiteral("0,01")));
    EXPECT_FALSE(CantidadMayorQueCero(QString()));
}

// The quantity typed as the user types it: a click into the field, keys to the focused
// widget, Tab to leave.
TEST_F(Actividades, LaCantidadTecleadaEnElCampoConElFoco) {
    auto f = actividad(ModoDetalle::Nuevo);
    elegirTexto(f->cboReglamento, "Vid");
    QTest::mouseClick(f->fpCantidad, Qt::LeftButton);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_EQ(foco, f->fpCantidad);
    QTest::keyClicks(foco, QStringLiteral("1.234x5"));
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("1,2345"));
    QTest::keyClick(foco, Qt::Key_Backspace);
    QTest::keyClick(foco, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f->fpCantidad);
    EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("1,23"));
    EXPECT_TRUE(f->editado());
}

// A quantity below the sum of the guarantees is refused. The unsaved guarantee of 700 counts, so
// 100 is refused and 800 passes.
TEST_F(Actividades, UnaCantidadBajoLaDeLasGarantiasDeshaceLaFilaNueva) {
    // Guarantees not yet saved count for any activity.
    filas(RejillaGarantias, {{{"N_CANTIDAD", 700.0}, {"Modificada", 1}}});
    auto f = actividad(ModoDetalle::Nuevo);
    elegirTexto(f->cboReglamento, "Vid");
    f->fpCantidad->setText(QStringLiteral("100,00"));
    guion->esperaMensaje(QStringLiteral(
        "La cantidad no puede ser inferior que la suma de las garantías de calidad."));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(f->isVisible());
    // Focus goes to the product list. Both the grid widget and its data keep one row, so the new
    // row is undone in both.
    EXPECT_EQ(QApplication::focusWidget(), f->cboProducto);
    EXPECT_EQ(r(RejillaActividades).numFilas(), 1);
    EXPECT_EQ(d(RejillaActividades).lNumFilas, 1);
    f->fpCantidad->setText(QStringLiteral("800,00"));
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(r(RejillaActividades).numFilas(), 2);
    EXPECT_EQ(celdaA(1, "D_PRODUCTO"), QStringLiteral("Uva"));
}

}  // namespace

namespace {

// The grid's insert tool hands the editor the request code from fpCodigo. Request 5's stored
// Olivar activity makes Vid refused, which proves the code reached the editor.
TEST_F(Actividades, LaBarraAbreElEditorConElCodigoDeLaSolicitud) {
    sql(
        QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
                       "N_CANTIDAD) VALUES (5, 10, '300', 10)"));
    v.textos[QStringLiteral("fpCodigo")] = QStringLiteral("5");
    guion->esperaMensaje(
        QStringLiteral("Solo es posible dar de alta Actividades para el cultivo Olivar"));
    test::conModal(
        [&] { sec->Herramienta(RejillaActividades, QStringLiteral("ID_Insertarnuevo")); },
        [&](QWidget* w) {
            auto* f = qobject_cast<frmMostrarActividades*>(w);
            ASSERT_NE(f, nullptr);
            elegirTexto(f->cboReglamento, "Vid");
            f->fpCantidad->setText(QStringLiteral("3"));
            // The refused accept leaves the modal editor open, so cmdSalir has to close it.
            QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
        });
    // Only this editor was opened, and the grid keeps its one row.
    EXPECT_EQ(real.abiertos, QStringList({QStringLiteral("frmMostrarActividades")}));
    EXPECT_EQ(r(RejillaActividades).numFilas(), 1);
}

}  // namespace

namespace {

// The crop rule and the quantity check work with only a database and no editor window.
TEST(ReglasActividad, UnCultivoYCantidadSinVentana) {
    test::BaseAbierta base;
    base.bd().exec(
        QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                       "C_PRODUCTO, N_CANTIDAD) VALUES (5, 10, '300', 10)"));
    // These pass: the stored crop itself, requests with no stored activity, an empty code, and
    // text that matches no stored request code even though it holds quotes.
    const std::pair<const char*, const char*> pasan[] = {
        {"5", "Olivar"}, {"6", "Vid"}, {"", "Vid"}, {"5' OR '1'='1", "Vid"}};
    for (const auto& [solicitud, reglamento] : pasan)
        EXPECT_TRUE(ReglaUnCultivo(base.bd(), QString::fromLatin1(solicitud),
                                   QString::fromLatin1(reglamento))
                        .isEmpty())
            << solicitud;
    // Spaces around the code don't stop it matching request 5.
    EXPECT_EQ(ReglaUnCultivo(base.bd(), QStringLiteral(" 5 "), QStringLiteral("Vid")),
              QStringLiteral("Solo es posible dar de alta Actividades para el cultivo Olivar"));
    // Zero in any form, empty text, letters and negative values are all refused.
    for (const char* texto : {"0", "0,00", "", "abc", "-1"})
        EXPECT_FALSE(CantidadMayorQueCero(QString::fromLatin1(texto))) << texto;
    // Too large for the sums, still above zero.
    for (const char* texto : {"0,01", "1.234,50", "7", "1.234.567.890.123.456,70"})
        EXPECT_TRUE(CantidadMayorQueCero(QString::fromLatin1(texto))) << texto;
}

}  // namespace
