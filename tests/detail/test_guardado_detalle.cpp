// Rows accepted in the detail editors, stored by the next save of their section.
#include "Detalles.h"

#include "detail/ui/frmMostrarActividades.h"
#include "detail/ui/frmMostrarUHC.h"
#include "operator/Guardado.h"
#include "platform/widgets/CampoTexto.h"

#include <QComboBox>

namespace {

// Fixture that seeds request 5 with one UHC (key 40) and one activity on product '300', mirrors
// both rows in their grids, and builds the saver over the sections.
class GuardadoDetalle : public Detalles {
  protected:
    void SetUp() override {
        // Product 301 exists so the new activity can pick "Aceituna de mesa"; the seeded UHC key
        // 40 is what the new key must exceed.
        sql(QStringLiteral(
            "INSERT INTO PRODUCTOS VALUES (3, '301', 'Aceituna de mesa', 'Tm', 10, 'O', 0, 0);"
            "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (5, 40, 'NORTE');"
            "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) "
            "VALUES (5, 10, '300', 100);"));
        abrirReal("O", 5);
        // The grid row starts with Modificada 0, so only the edits made by the test mark it.
        filas(RejillaUHC,
              {{{"CI_UHC", 40}, {"CI_SOLICITUD", 5}, {"D_UHC", "NORTE"}, {"Modificada", 0}}});
        filas(RejillaActividades, {con(olivar, "CI_SOLICITUD", 5)});
        // The saver is created once the grids hold their rows and gets the sections before any
        // bGuardar call.
        gs = std::make_unique<GuardarSolicitud>(e, v, ventana);
        gs->ponSecciones(sec.get());
    }
    template <class F>
    std::unique_ptr<F> abierto(int numero, int modo, int fila) {
        // Rows are counted from 1 here, so 1 selects the first row, while celda counts from 0; 0
        // leaves the current row alone for new rows.
        if (fila > 0) r(numero).ponFilaActual(fila);
        auto f = editor<F>(numero, modo);
        // Only the activities editor is given the request code, as "5", before it loads.
        if constexpr (std::is_same_v<F, frmMostrarActividades>)
            f->LetCodSolicitud(QStringLiteral("5"));
        cargar(*f);
        return f;
    }
    // Each result row becomes its cells joined by '|', e.g. "40|NORTE|LLANO", so a whole table
    // compares as one list.
    QStringList tabla(const QString& consulta) {
        QStringList filas;
        auto st = base.bd().prepare(consulta);
        while (st.step()) {
            QStringList celdas;
            for (int c = 0; c < st.columnCount(); ++c) celdas << st.value(c).toString();
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas;
    }

    VentanaPrueba ventana;
    std::unique_ptr<GuardarSolicitud> gs;
};

TEST_F(GuardadoDetalle, LasFilasAceptadasSeGuardanConSusClavesYSusEstados) {
    auto nueva = abierto<frmMostrarUHC>(RejillaUHC, ModoDetalle::Nuevo, 0);
    nueva->fpDescrip->setText(QStringLiteral("ESTE"));
    nueva->cmdAceptar_Click();
    auto cambiada = abierto<frmMostrarUHC>(RejillaUHC, ModoDetalle::Cambiar, 1);
    cambiada->fpObserv->setText(QStringLiteral("LLANO"));
    cambiada->cmdAceptar_Click();
    // The saver acts on a section only with bCambio set, so the editor's flag is handed to the
    // section's data.
    e.datos(RejillaUHC).bCambio = cambiada->GetCambio();
    ASSERT_TRUE(gs->bGuardar(RejillaUHC));
    // The new row sits at index 1 of the grid, and the save gives it a key above the seeded 40.
    const qint64 nuevaClave = celda(RejillaUHC, 1, "CI_UHC").toLongLong();
    EXPECT_GT(nuevaClave, 40);
    // IFNULL makes a missing observation an empty string, so the new row reads "ESTE|" with
    // nothing after the bar.
    EXPECT_EQ(tabla(QStringLiteral("SELECT CI_UHC, D_UHC, IFNULL(T_OBSERVACIONES, '') FROM "
                                   "SOL_UHCS WHERE CI_SOLICITUD = 5 ORDER BY CI_UHC")),
              QStringList(
                  {QStringLiteral("40|NORTE|LLANO"), QStringLiteral("%1|ESTE|").arg(nuevaClave)}));
    for (int fila : {0, 1}) EXPECT_EQ(celda(RejillaUHC, fila, "Modificada").toInt(), 0);

    auto actividad = abierto<frmMostrarActividades>(RejillaActividades, ModoDetalle::Nuevo, 0);
    actividad->cboReglamento->setCurrentIndex(actividad->cboReglamento->findText("Olivar"));
    actividad->cboProducto->setCurrentIndex(
        actividad->cboProducto->findText(QStringLiteral("Aceituna de mesa")));
    // Typed in the program's format, "1.234,50" must be stored as the real 1234.5, which typeof
    // confirms is not text.
    actividad->fpCantidad->setText(QStringLiteral("1.234,50"));
    actividad->cmdAceptar_Click();
    ASSERT_EQ(actividad->result(), QDialog::Accepted);
    auto cambio = abierto<frmMostrarActividades>(RejillaActividades, ModoDetalle::Cambiar, 1);
    cambio->fpCantidad->setText(QStringLiteral("250,25"));
    cambio->cmdAceptar_Click();
    e.datos(RejillaActividades).bCambio = true;
    ASSERT_TRUE(gs->bGuardar(RejillaActividades));
    EXPECT_EQ(
        tabla(QStringLiteral("SELECT C_REGLAMENTO, C_PRODUCTO, typeof(N_CANTIDAD), "
                             "N_CANTIDAD FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 5 "
                             "ORDER BY C_PRODUCTO")),
        QStringList({QStringLiteral("10|300|real|250.25"), QStringLiteral("10|301|real|1234.5")}));
    for (int fila : {0, 1}) EXPECT_EQ(celda(RejillaActividades, fila, "Modificada").toInt(), 0);
}

}  // namespace
