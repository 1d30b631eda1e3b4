// The handler and supplier operator editors on the sections' grids.
#include "Detalles.h"

#include "common/ColoresCampo.h"
#include "platform/widgets/Consulta.h"
#include "common/ui/Foco.h"
#include "detail/ReglasOperadores.h"
#include "detail/ui/frmMostrarOperadores.h"
#include "platform/widgets/CampoTexto.h"

#include <QLabel>

namespace {

// Expected when either register part is left empty while the other is filled; the focus then goes
// to the empty part.
const char* kObligatorioRegistro = "El campo Nº de registro es obligatorio.";
// Expected for province 29, both on accepting and on leaving the province field.
const char* kProvinciaAjena = "El código de la provincia no es el de una provincia brenoviana.";

class Operadores : public Detalles {
  protected:
    void SetUp() override {
        // Province 4 is added here so that a province typed as 4 is accepted below, while 29 is
        // still refused.
        sql(QStringLiteral("INSERT INTO PROVINCIAS VALUES (4, 'Lindaria', 'S')"));
        abrirReal("O", 1);
        reponer();
    }
    // The activity and two operators of each kind, the first with another community part.
    void reponer() {
        // The activity, as a production one (handlers) and a handling one (suppliers): both
        // kinds share one data.
        filas(RejillaActividades, {olivar});
        filas(RejillaActividadesM, {olivar});
        // The first row's register "024100123" splits into community 02, province 41 and number
        // 00123, shown as 02/41-00123. Only the first row has a unit and an industry registration.
        // The second row's number 777 is the one the repeated-number cases collide with.
        const std::vector<Fila> operadores{{{"C_REGISTRO", "024100123"},
                                            {"T_NOMBRE", "ALMAZARA SUR"},
                                            {"N_CANTIDAD", 30.0},
                                            {"D_UNIDAD", "Tm"},
                                            {"T_REGISTRO_IND", "RI-1"},
                                            {"Modificada", 0}},
                                           {{"C_REGISTRO", "014100777"},
                                            {"T_NOMBRE", "COOP"},
                                            {"N_CANTIDAD", 20.0},
                                            {"Modificada", 0}}};
        // The same rows go to both grids, so every loop over the two kinds starts from identical
        // data.
        filas(RejillaManipuladores, operadores);
        filas(RejillaObtentores, operadores);
    }
    // The handler (true) or the supplier editor on row `fila`, for product "300".
    std::unique_ptr<frmMostrarOperador> operador(bool manipulador, int modo, int fila = 1,
                                                 const QVariant& producto = "300") {
        const int n = manipulador ? RejillaManipuladores : RejillaObtentores;
        // The row is made current before the editor opens, so a change or view editor loads row
        // `fila`. A new editor appends its row as row 3, after the two stored rows.
        r(n).ponFilaActual(fila);
        std::unique_ptr<frmMostrarOperador> f;
        if (manipulador)
            f = editor<frmMostrarManipuladores>(n, modo);
        else
            f = editor<frmMostrarProveedores>(n, modo);
        // An invalid QVariant leaves the product unset, which is how the tests open an editor with
        // no product at all.
        if (producto.isValid()) f->LetCodProducto(producto);
        // Loading runs after the product is set, so the unit field can show the product's unit.
        cargar(*f);
        return f;
    }
    // Makes row `fila` current, then reads the named column from it as the grid shows it, with
    // formatting and the joined register.
    QString mostrado(bool manipulador, int fila, const char* clave) {
        RejillaMatriz& g = r(manipulador ? RejillaManipuladores : RejillaObtentores);
        g.ponFilaActual(fila);
        return vDameValorR(g, QString::fromLatin1(clave)).toString();
    }
};

TEST_F(Operadores, TheRegisterNumberInTwoPartsAfterTheFixedCommunity) {
    struct Caso {
        const char* provincia;
        const char* numero;
        const char* mensaje;  // none: accepted
        const char* foco;
        const char* registro;  // as the grid shows it
    };
    // Both parts empty is accepted and writes an empty register. "4" and "123" are padded to
    // 01/04-00123. A single missing part is refused with the focus on that part.
    const Caso casos[] = {
        {"", "", nullptr, nullptr, ""},
        {"4", "123", nullptr, nullptr, "01/04-00123"},
        {"41", "", kObligatorioRegistro, "fpResto", nullptr},
        {"", "77", kObligatorioRegistro, "fpCodProv", nullptr},
        {"29", "1", kProvinciaAjena, "fpCodProv", nullptr},
    };
    for (bool manipulador : {true, false}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.provincia) + "/" + c.numero +
                         (manipulador ? " handler" : " supplier"));
            auto f = operador(manipulador, ModoDetalle::Nuevo);
            // A new editor always starts from community 01, whatever the province typed.
            EXPECT_EQ(f->fpCodComu->text(), QStringLiteral("01"));
            f->fpCodProv->setText(QString::fromLatin1(c.provincia));
            f->fpResto->setText(QString::fromLatin1(c.numero));
            // The industry registration is only enabled once both register parts are filled, so
            // the empty case leaves it untouched.
            if (manipulador && f->fpRegistroInd->isEnabled())
                f->fpRegistroInd->setText(QStringLiteral("RI-9"));
            // A small quantity keeps the activity's quantity check from firing.
            f->fpCantidad->setText(QStringLiteral("5"));
            // The message is queued before accepting; verificar then checks that exactly the
            // expected messages appeared.
            if (c.mensaje) guion->esperaMensaje(QString::fromUtf8(c.mensaje));
            f->cmdAceptar_Click();
            guion->verificar();
            EXPECT_EQ(f->result() == QDialog::Accepted, c.mensaje == nullptr);
            if (c.foco) {
                EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco));
            }
            // Refused cases write no row, so there is nothing to check and no need to restore the
            // grids.
            if (!c.registro) continue;
            EXPECT_EQ(mostrado(manipulador, 3, "C_REGISTRO"), QString::fromLatin1(c.registro));
            if (manipulador) {
                // An empty register also writes an empty industry registration.
                EXPECT_EQ(mostrado(manipulador, 3, "T_REGISTRO_IND"),
                          *c.registro ? QStringLiteral("RI-9") : QString());
            }
            // Restoring the two rows lets the next case append again as row 3.
            reponer();
        }
    }
}

TEST_F(Operadores, LeavingTheRegisterPartsFillsThemWithZerosAndKeepsAForeignProvince) {
    auto f = operador(false, ModoDetalle::Nuevo);
    // The letter is dropped as it is typed; only digits get in.
    teclear(f->fpCodProv, QStringLiteral("4a"));
    EXPECT_EQ(f->fpCodProv->text(), QStringLiteral("4"));
    teclear(f->fpResto, QStringLiteral("123"));
    // Moving on to the number pads the province to two digits.
    EXPECT_EQ(f->fpCodProv->text(), QStringLiteral("04"));
    f->fpNombre->setFocus();
    // Leaving the number pads it to five digits: 123 becomes 00123.
    EXPECT_EQ(f->fpResto->text(), QStringLiteral("00123"));
    // The field is cleared first so that 29 replaces 04 rather than being added to it.
    f->fpCodProv->clear();
    guion->esperaMensaje(QString::fromUtf8(kProvinciaAjena));
    teclear(f->fpCodProv, QStringLiteral("29"));
    f->fpNombre->setFocus();
    guion->verificar();
    EXPECT_EQ(QApplication::focusWidget(), f->fpCodProv);
}

TEST_F(Operadores, TheIndustryRegistrationFollowsTheRegisterParts) {
    auto f = operador(true, ModoDetalle::Nuevo);
    EXPECT_FALSE(f->fpRegistroInd->isEnabled());
    EXPECT_FALSE(f->lblRegistroInd->isEnabled());
    // Setting the text alone, with no change of focus, is enough to enable the industry
    // registration.
    f->fpCodProv->setText(QStringLiteral("41"));
    f->fpResto->setText(QStringLiteral("5"));
    EXPECT_TRUE(f->fpRegistroInd->isEnabled());
    EXPECT_EQ(f->fpRegistroInd->colorFondo(), colorDeCampo(kColorObligatorio));
    f->fpCantidad->setText(QStringLiteral("5"));
    guion->esperaMensaje(QStringLiteral("El campo Nº Registro Industria es obligatorio."));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_EQ(QApplication::focusWidget(), f->fpRegistroInd);
    f->fpRegistroInd->setText(QStringLiteral("ri"));
    // Emptying either part clears the industry registration and disables it again, back to the
    // normal colour.
    f->fpResto->clear();
    EXPECT_TRUE(f->fpRegistroInd->text().isEmpty());
    EXPECT_FALSE(f->fpRegistroInd->isEnabled());
    EXPECT_EQ(f->fpRegistroInd->colorFondo(), colorDeCampo(kColorNormal));

    // Shown: every input only looked at, the industry registration of a numbered operator too.
    auto v = operador(true, ModoDetalle::Ver);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Detalle del Operador Manipulador"));
    EXPECT_EQ(v->fpRegistroInd->text(), QStringLiteral("RI-1"));
    // The stream suffix names the offending widget if one of the six is still editable.
    for (QWidget* w : std::initializer_list<QWidget*>{v->fpCodProv, v->fpResto, v->fpNombre,
                                                      v->fpCantidad, v->fpUnidad, v->fpRegistroInd})
        EXPECT_TRUE(enConsulta(w)) << w->objectName().toStdString();
}

TEST_F(Operadores, ARowLoadsItsPartsAndIsWrittenBackWithTheRegionsCommunity) {
    for (bool manipulador : {true, false}) {
        SCOPED_TRACE(manipulador ? "handler" : "supplier");
        for (int modo : {ModoDetalle::Cambiar, ModoDetalle::Ver}) {
            const bool ver = modo == ModoDetalle::Ver;
            auto f = operador(manipulador, modo);
            // Only looked at, the stored community; changed, the region's.
            EXPECT_EQ(f->fpCodComu->text(), ver ? QStringLiteral("02") : QStringLiteral("01"));
            EXPECT_EQ(f->fpCodProv->text(), QStringLiteral("41"));
            EXPECT_EQ(f->fpResto->text(), QStringLiteral("00123"));
            EXPECT_EQ(f->fpNombre->text(), QStringLiteral("ALMAZARA SUR"));
            // The stored 30.0 is shown with two decimals and a decimal comma.
            EXPECT_EQ(f->fpCantidad->text(), QStringLiteral("30,00"));
            // The product's unit, never the row's.
            EXPECT_EQ(f->fpUnidad->text(), QStringLiteral("Kg"));
            // Loading, including the replaced community, does not count as an edit.
            EXPECT_FALSE(f->editado());
            f->cmdAceptar_Click();
            EXPECT_EQ(f->result(), QDialog::Accepted);
            // A row only looked at is left as stored.
            EXPECT_EQ(mostrado(manipulador, 1, "C_REGISTRO"),
                      ver ? QStringLiteral("02/41-00123") : QStringLiteral("01/41-00123"));
            EXPECT_EQ(mostrado(manipulador, 1, "D_UNIDAD"),
                      ver ? QStringLiteral("Tm") : QStringLiteral("Kg"));
            reponer();
        }
    }
}

TEST_F(Operadores, WithoutAProductRowTheUnitIsEmptyAndWrittenEmpty) {
    // Covers both an unset product and product 999, which has no product row.
    for (const QVariant& producto : {QVariant(), QVariant(QStringLiteral("999"))}) {
        auto f = operador(true, ModoDetalle::Nuevo, 1, producto);
        EXPECT_TRUE(f->fpUnidad->text().isEmpty());
        f->fpCantidad->setText(QStringLiteral("12,5"));
        f->cmdAceptar_Click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        // The new row's unit is written as empty.
        EXPECT_EQ(mostrado(true, 3, "D_UNIDAD"), QString());
        // 12,5 is stored and shown as 12,50.
        EXPECT_EQ(mostrado(true, 3, "N_CANTIDAD"), QStringLiteral("12,50"));
        // celda's index 2 is the same row mostrado reads as 3. Modificada 1 marks the appended
        // row.
        EXPECT_EQ(celda(RejillaManipuladores, 2, "Modificada").toInt(), 1);
        EXPECT_TRUE(f->GetCambio());
        reponer();
    }
}

TEST_F(Operadores, TheGridsRefusalsChooseTheFocus) {
    // A new row: a repeated number goes back to the province, a quantity over the
    // activity's to the quantity; the row is rolled back either way.
    struct Caso {
        const char* numero;
        const char* cantidad;
        const char* mensaje;
        bool enProvincia;
    };
    const Caso casos[] = {
        {"777", "5", "No puede repetir el operador manipulador.", true},
        {"778", "200",
         "La cantidad manipulada no puede ser mayor que la cantidad descrita en la actividad "
         "seleccionada.",
         false},
    };
    for (const Caso& c : casos) {
        auto f = operador(true, ModoDetalle::Nuevo);
        f->fpCodProv->setText(QStringLiteral("41"));
        f->fpResto->setText(QString::fromLatin1(c.numero));
        // Filling the industry registration gets past the editor's own checks, so the refusal
        // comes from the grid.
        f->fpRegistroInd->setText(QStringLiteral("RI"));
        f->fpCantidad->setText(QString::fromLatin1(c.cantidad));
        guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        f->cmdAceptar_Click();
        guion->verificar();
        EXPECT_NE(f->result(), QDialog::Accepted);
        // Both counts are expected back at the two stored rows after the rollback.
        EXPECT_EQ(r(RejillaManipuladores).numFilas(), 2);
        EXPECT_EQ(d(RejillaManipuladores).lNumFilas, 2);
        EXPECT_EQ(QApplication::focusWidget(),
                  c.enProvincia ? static_cast<QWidget*>(f->fpCodProv) : f->fpCantidad);
    }

    // A change keeps the number the grid refused, writes the rest and goes to the quantity; a
    // cancel then puts the row back as it was at the opening.
    auto f = operador(true, ModoDetalle::Cambiar);
    // With community 01 from a change editor, row 1 would become "014100777", the second row's
    // register.
    f->fpResto->setText(QStringLiteral("00777"));
    f->fpNombre->setText(QStringLiteral("OTRO"));
    guion->esperaMensaje(QStringLiteral("No puede repetir el operador manipulador."));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_NE(f->result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), f->fpCantidad);
    // The refused register is not written, but the name is.
    EXPECT_EQ(mostrado(true, 1, "C_REGISTRO"), QStringLiteral("02/41-00123"));
    EXPECT_EQ(mostrado(true, 1, "T_NOMBRE"), QStringLiteral("OTRO"));
    // Cancelling restores the opening values, and Modificada returns to 0.
    f->cmdSalir_Click();
    EXPECT_EQ(mostrado(true, 1, "T_NOMBRE"), QStringLiteral("ALMAZARA SUR"));
    EXPECT_EQ(celda(RejillaManipuladores, 0, "Modificada").toInt(), 0);
}

TEST(ReglasOperadores, RegisterPartsWithoutAWindow) {
    // Splits the shown form at its separators into community, province and number.
    const PartesRegistro p = PartesRegistroMostrado(QStringLiteral("02/41-00123"));
    EXPECT_EQ(p.comunidad, QStringLiteral("02"));
    EXPECT_EQ(p.provincia, QStringLiteral("41"));
    EXPECT_EQ(p.numero, QStringLiteral("00123"));
    // An empty shown register gives empty parts.
    EXPECT_TRUE(PartesRegistroMostrado(QString()).provincia.isEmpty());
    // Joins community 01, the province and the number: 04 and 00123 give "010400123".
    EXPECT_EQ(RegistroParaFila(QStringLiteral("04"), QStringLiteral("00123")),
              QStringLiteral("010400123"));
    // An empty number yields an empty register even when a province is given.
    EXPECT_TRUE(RegistroParaFila(QStringLiteral("04"), QString()).isEmpty());
}

}  // namespace
