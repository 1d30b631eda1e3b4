/*
 * Tests the producer detail editor against a request grid. SetUp calls abrirReal with "O" and 1,
 * installs the grid's own check for a repeated CIF/NIF, and loads two stored producers: a natural
 * person in row 1 and a legal one in row 2. Each test opens frmMostrarProductores through
 * productor, which selects a grid row before building and loading the editor in a mode. The tests
 * then drive fields, validators and Accept/Exit. They check the dialog result, the focus, the
 * messages the installed script (guion) expects, and the cells written back to the grid.
 */
#include "Detalles.h"

#include "common/ColoresCampo.h"
#include "platform/widgets/Consulta.h"
#include "common/ui/Foco.h"
#include "detail/ReglasProductor.h"
#include "detail/ui/frmMostrarProductores.h"
#include "platform/widgets/CampoTexto.h"

#include "common/ui/frmLookUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The fixture reads rows back through celdaP, which counts from 0, while productor selects rows
// counting from 1. So the row opened as 2 is read as celdaP(1), and a third, new row is read as
// celdaP(2).
class Productores : public Detalles {
  protected:
    void SetUp() override {
        abrirReal("O", 1);
        // The grid's own check of a repeated CIF/NIF.
        sec->ponReglaCelda(RejillaProductores, [this](const QString& clave, const QString& valor) {
            // Only a T_CIFNIF value that Repetidos counts as already present is refused. Any other
            // key, or a count of 0, returns an empty RechazoCelda, which lets the cell through.
            if (clave != QLatin1String("T_CIFNIF") ||
                SeccionesEditor::Repetidos(r(RejillaProductores), d(RejillaProductores), clave,
                                           valor) == 0)
                return RechazoCelda{};
            return RechazoCelda{QStringLiteral("No puede repetir el productor."), 1};
        });
        // Row 1 is a natural person ("F") with both surnames and L_ROTACION 0. Row 2 is a legal
        // person ("J") with no surnames and L_ROTACION 1. Both rows have Existe 1 and Modificado
        // 0, so the tests can see Modificado become 1 after an accepted change and return to 0 on
        // Exit.
        filas(RejillaProductores, {{{"CI_PRODUCTOR", 11},
                                    {"C_TIPO_PERSONA", "F"},
                                    {"T_CIFNIF", "11111111H"},
                                    {"T_NOMBRE", "JUAN"},
                                    {"T_APE1", "PEREZ"},
                                    {"T_APE2", "MORA"},
                                    {"T_DOMICILIO", "C/ MAYOR 1"},
                                    {"C_PROVINCIA", 41},
                                    {"D_PROVINCIA", "Norvia"},
                                    {"C_MUNICIPIO", 905},
                                    {"D_MUNICIPIO", "Villaverde"},
                                    {"T_CODPOS", "41001"},
                                    {"L_ROTACION", 0},
                                    {"Existe", 1},
                                    {"Modificado", 0}},
                                   {{"CI_PRODUCTOR", 12},
                                    {"C_TIPO_PERSONA", "J"},
                                    {"T_CIFNIF", "B12345674"},
                                    {"T_NOMBRE", "AGRO SL"},
                                    {"T_DOMICILIO", "C/ BAJA 2"},
                                    {"C_PROVINCIA", 41},
                                    {"D_PROVINCIA", "Norvia"},
                                    {"C_MUNICIPIO", 912},
                                    {"D_MUNICIPIO", "Alcolar"},
                                    {"T_CODPOS", "41002"},
                                    {"L_ROTACION", 1},
                                    {"Existe", 1},
                                    {"Modificado", 0}}});
    }
    // The row is made current before the editor is built, so in Cambiar and Ver the editor shows
    // that row. The caller owns the returned editor.
    std::unique_ptr<frmMostrarProductores> productor(int modo, int fila = 1) {
        r(RejillaProductores).ponFilaActual(fila);
        auto f = editor<frmMostrarProductores>(RejillaProductores, modo);
        cargar(*f);
        return f;
    }
    // A complete natural person, in province 41 and municipality 905.
    static void rellenar(frmMostrarProductores& f, const QString& cif) {
        f.fpNombre->setText(QStringLiteral("ANA"));
        f.fpApell1->setText(QStringLiteral("RUIZ"));
        f.fpApell2->setText(QStringLiteral("SOTO"));
        f.fpCifNif->setText(cif);
        f.fpDomicilio->setText(QStringLiteral("C/ ALTA 3"));
        f.fpCodPrv->setText(QStringLiteral("41"));
        f.fpCodMun->setText(QStringLiteral("905"));
        f.fpCP->setText(QStringLiteral("41003"));
    }
    // Calls a validator through a member pointer with cancelar starting at false. The validator
    // refuses by setting cancelar to true, so the result is true only when the value was accepted.
    static bool valida(frmMostrarProductores& f, void (frmMostrarProductores::*v)(bool&)) {
        bool cancelar = false;
        (f.*v)(cancelar);
        return !cancelar;
    }
    QVariant celdaP(int fila, const char* clave) { return celda(RejillaProductores, fila, clave); }
    // Accept refused with the message: the editor stays open on the name, no row added.
    void rechazaSinFila(frmMostrarProductores& f, const char* mensaje) {
        guion->esperaMensaje(QString::fromUtf8(mensaje));
        f.cmdAceptar_Click();
        guion->verificar();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f.fpNombre);
        EXPECT_EQ(r(RejillaProductores).numFilas(), 2);
        EXPECT_EQ(d(RejillaProductores).lNumFilas, 2);
    }
};

TEST_F(Productores, UnoNuevoEsPersonaFisicaYLaJuridicaVaciaYDeshabilitaLosApellidos) {
    // A new producer starts with no edits, as a natural person, with both surnames enabled and
    // coloured as mandatory.
    auto f = productor(ModoDetalle::Nuevo);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Mantenimiento del Productor"));
    EXPECT_TRUE(f->optPerFisica->isChecked());
    EXPECT_FALSE(f->editado());
    for (CampoTexto* c : {f->fpApell1, f->fpApell2}) {
        EXPECT_TRUE(c->isEnabled());
        EXPECT_EQ(c->colorFondo(), colorDeCampo(kColorObligatorio));
    }
    rellenar(*f, QStringLiteral("1234567L"));
    f->fpApell2->clear();
    guion->esperaMensaje(QStringLiteral("El campo Segundo Apellido del productor es obligatorio."));
    f->cmdAceptar_Click();
    guion->verificar();

    // Choosing a legal person empties both surnames, disables them and gives them the normal
    // colour. Going back to a natural person does not bring the text back.
    f->optPerJuridica->click();
    for (CampoTexto* c : {f->fpApell1, f->fpApell2}) {
        EXPECT_TRUE(c->text().isEmpty());
        EXPECT_FALSE(c->isEnabled());
        EXPECT_EQ(c->colorFondo(), colorDeCampo(kColorNormal));
    }
    f->optPerFisica->click();  // the surnames stay empty
    EXPECT_TRUE(f->fpApell1->text().isEmpty());
    f->optPerJuridica->click();
    // The box starts unchecked for a new row, so one click gives the true stored in the row.
    f->chkRotacion->click();
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    ASSERT_EQ(r(RejillaProductores).numFilas(), 3);
    EXPECT_EQ(celdaP(2, "T_CIFNIF"), QStringLiteral("01234567L"));
    EXPECT_EQ(celdaP(2, "C_TIPO_PERSONA"), QStringLiteral("J"));
    // The municipality name comes from province 41 and municipality 905, which rellenar typed. It
    // is the same name as in row 1.
    EXPECT_EQ(celdaP(2, "D_MUNICIPIO"), QStringLiteral("Villaverde"));
    EXPECT_EQ(celdaP(2, "L_ROTACION"), QVariant(true));
    // A new row carries no state: its savers take every row not loaded as new.
    EXPECT_TRUE(celdaP(2, "Existe").isNull());
    EXPECT_TRUE(celdaP(2, "Modificado").isNull());
    // GetCambio reports the accepted new row.
    EXPECT_TRUE(f->GetCambio());
}

TEST_F(Productores, UnNombreDeSoloBlancosEsUnNombreVacio) {
    auto f = productor(ModoDetalle::Nuevo);
    rellenar(*f, QStringLiteral("01234567L"));
    f->fpNombre->clear();
    f->fpNombre->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f->fpNombre);
    // Typing through key events feeds the field as a user would. The text is three spaces and a
    // no-break space, and the size check confirms that all 4 characters are kept in the field.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("  \u00A0 "));
    ASSERT_EQ(f->fpNombre->text().size(), 4);
    // Even so, Accept treats the name as empty.
    rechazaSinFila(*f, "El campo Nombre del productor es obligatorio.");
    f->cmdSalir_Click();
}

TEST_F(Productores, UnaPersonaJuridicaGuardadaAbreConLosApellidosDeshabilitados) {
    // Opens row 2, the legal person. The option, the disabled surnames, the rotation box and the
    // province and municipality come from the stored row, and loading them does not count as an
    // edit.
    auto f = productor(ModoDetalle::Cambiar, 2);
    EXPECT_TRUE(f->optPerJuridica->isChecked());
    EXPECT_FALSE(f->fpApell1->isEnabled());
    EXPECT_FALSE(f->fpApell2->isEnabled());
    EXPECT_TRUE(f->chkRotacion->isChecked());
    EXPECT_EQ(f->fpCodPrv->text(), QStringLiteral("41"));
    EXPECT_EQ(f->fpCodMun->text(), QStringLiteral("912"));
    EXPECT_EQ(f->fpMunicipio->text(), QStringLiteral("Alcolar"));
    EXPECT_FALSE(f->editado());
    f->chkRotacion->click();
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Unchecking rotation and accepting writes false and marks the row as modified (celdaP(1) is
    // row 2).
    EXPECT_EQ(celdaP(1, "Modificado").toInt(), 1);
    EXPECT_EQ(celdaP(1, "L_ROTACION"), QVariant(false));

    // View mode gets its own title and puts both the fields and the options in consulta state.
    auto g = productor(ModoDetalle::Ver, 1);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Detalle del Productor"));
    EXPECT_TRUE(g->optPerFisica->isChecked());
    EXPECT_TRUE(enConsulta(g->fpApell1));
    EXPECT_TRUE(enConsulta(g->optPerFisica));
}

// The person type is one Tab stop, on the stored person's option: Shift+Tab back from "En
// rotación" lands there, and Space there keeps the person as it was.
TEST_F(Productores, ElTipoDePersonaEsUnaParadaEnLaOpcionGuardada) {
    // Row 1 is stored as "F" and row 2 as "J", so focus should land on the option that matches
    // each row.
    const std::pair<int, const char*> casos[] = {{1, "optPerFisica"}, {2, "optPerJuridica"}};
    for (const auto& [fila, elegida] : casos) {
        SCOPED_TRACE(elegida);
        auto f = productor(ModoDetalle::Cambiar, fila);
        // The window must be shown and active before keyboard focus and Tab navigation behave as
        // they do for a user.
        f->show();
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->chkRotacion->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(elegida));
        // Space on the focused option must leave that same option checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_TRUE(f->findChild<QRadioButton*>(QString::fromLatin1(elegida))->isChecked());
    }
}

TEST_F(Productores, ElCifNifSeRellenaConCerosYSoloSeCompruebaTrasUnCambio) {
    auto f = productor(ModoDetalle::Nuevo);
    f->fpCifNif->setText(QStringLiteral("1234567L"));
    // A valid 8-character code passes and is padded with a leading zero.
    EXPECT_TRUE(valida(*f, &frmMostrarProductores::fpCifNif_Validate));
    EXPECT_EQ(f->fpCifNif->text(), QStringLiteral("01234567L"));
    f->fpCifNif->setText(QStringLiteral("1234567A"));
    guion->esperaMensaje(QStringLiteral("CIF/NIF incorrecto"));
    // An invalid code is refused with a message, emptied, and focus is left on the field.
    EXPECT_FALSE(valida(*f, &frmMostrarProductores::fpCifNif_Validate));
    guion->verificar();
    EXPECT_TRUE(f->fpCifNif->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->fpCifNif);

    // A stored code that no longer passes is not checked while nothing was changed.
    d(RejillaProductores).matriz(d(RejillaProductores).columna(QStringLiteral("T_CIFNIF")), 1) =
        QStringLiteral("B12345670");
    // Refreshes the grid from its data, so row 2 now shows the overwritten code when the editor
    // loads it.
    r(RejillaProductores).refrescar();
    auto g = productor(ModoDetalle::Cambiar, 2);
    // Because the field was not changed, the validator passes and leaves the stored code as it is.
    EXPECT_TRUE(valida(*g, &frmMostrarProductores::fpCifNif_Validate));
    EXPECT_EQ(g->fpCifNif->text(), QStringLiteral("B12345670"));
}

TEST_F(Productores, ElCodigoPostalYSuProvincia) {
    struct Caso {
        const char* provincia;
        const char* cp;
        const char* mensaje;  // none: accepted
    };
    // A 4-digit code is refused whether or not a province is set. 18001 is refused under province
    // 41 but accepted with no province. 41100 is accepted under 41.
    const Caso casos[] = {
        {"41", "4100", "El código postal debe tener 5 dígitos."},
        {"41", "18001", "El código postal no pertenece a la provincia seleccionada."},
        {"", "1800", "El código postal debe tener 5 dígitos."},
        {"", "18001", nullptr},
        {"41", "41100", nullptr},
    };
    auto f = productor(ModoDetalle::Nuevo);
    for (const Caso& c : casos) {
        f->fpCodPrv->setText(QString::fromLatin1(c.provincia));
        f->fpCP->setText(QString::fromLatin1(c.cp));
        // A message is expected only for the refused cases. verificar runs after every case, so a
        // message left over from one case fails that case.
        if (c.mensaje) guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        EXPECT_EQ(valida(*f, &frmMostrarProductores::fpCP_Validate), c.mensaje == nullptr)
            << c.provincia << " " << c.cp;
        guion->verificar();
    }
}

TEST_F(Productores, ProvinciaYMunicipio) {
    auto f = productor(ModoDetalle::Cambiar, 1);
    // A new province empties the municipality.
    f->fpCodPrv->setText(QStringLiteral("29"));
    EXPECT_TRUE(f->fpCodMun->text().isEmpty());
    EXPECT_TRUE(f->fpMunicipio->text().isEmpty());
    // The province name is filled in when the code field reports that it lost focus.
    emit f->fpCodPrv->focoPerdido();
    EXPECT_EQ(f->fpProvincia->text(), QStringLiteral("Alcenda"));
    // A cadastral code that the province does not have (3 is its statistical one).
    f->fpCodMun->setText(QStringLiteral("3"));
    f->fpMunicipio->setText(QStringLiteral("x"));
    guion->esperaMensaje(QStringLiteral("Código de Catastral inexistente."));
    // Refusing municipality 3 also empties the municipality name typed before it. A later valid
    // code (803) fills the name back in.
    EXPECT_FALSE(valida(*f, &frmMostrarProductores::fpCodMun_Validate));
    guion->verificar();
    EXPECT_TRUE(f->fpMunicipio->text().isEmpty());
    f->fpCodMun->setText(QStringLiteral("803"));
    EXPECT_TRUE(valida(*f, &frmMostrarProductores::fpCodMun_Validate));
    EXPECT_EQ(f->fpMunicipio->text(), QStringLiteral("Peñarrubia"));
    // An unknown province refuses and empties the municipality.
    f->fpNombre->setFocus();
    f->fpCodPrv->setText(QStringLiteral("99"));
    f->fpCodMun->setText(QStringLiteral("803"));
    guion->esperaMensaje(QStringLiteral("Código de Provincia inexistente."));
    // An unknown province is refused, and the municipality code entered under it is emptied.
    EXPECT_FALSE(valida(*f, &frmMostrarProductores::fpCodPrv_Validate));
    guion->verificar();
    EXPECT_TRUE(f->fpCodMun->text().isEmpty());

    // The municipality picker without a province fills the province as well.
    f->fpCodPrv->clear();
    // The picker opens as a modal dialog. The handler picks its first row with Return, and that
    // choice fills both the municipality and its province, codes and names.
    test::conModal([&] { emit f->fpCodMun->botonPulsado(); },
                   [](QWidget* v) {
                       auto* grd = v->findChild<QTableView*>(QStringLiteral("grdLook"));
                       grd->selectRow(0);
                       QTest::keyClick(grd, Qt::Key_Return);
                   });
    EXPECT_EQ(f->fpCodMun->text(), QStringLiteral("912"));
    EXPECT_EQ(f->fpMunicipio->text(), QStringLiteral("Alcolar"));
    EXPECT_EQ(f->fpCodPrv->text(), QStringLiteral("41"));
    EXPECT_EQ(f->fpProvincia->text(), QStringLiteral("Norvia"));
    frmLookUp::Descargar();
}

TEST_F(Productores, UnCifNifRepetidoNoAnadeFila) {
    auto f = productor(ModoDetalle::Nuevo);
    // Uses row 1's code, so the grid rule from SetUp refuses the new row.
    rellenar(*f, QStringLiteral("11111111H"));
    rechazaSinFila(*f, "No puede repetir el productor.");
    EXPECT_EQ(r(RejillaProductores).filaActual(), 2);
    f->cmdSalir_Click();
    // After the refused accept and Exit, GetCambio reports no change.
    EXPECT_FALSE(f->GetCambio());

    // A change to a repeated one keeps the old code, writes the rest; cancel puts it back.
    auto g = productor(ModoDetalle::Cambiar, 2);
    // On row 2, entering row 1's code makes Accept show the rule's message. The row keeps its old
    // code but takes the new address and is marked modified. Exit then puts back the address and
    // Modificado 0.
    g->fpCifNif->setText(QStringLiteral("11111111H"));
    g->fpDomicilio->setText(QStringLiteral("C/ NUEVA"));
    guion->esperaMensaje(QStringLiteral("No puede repetir el productor."));
    g->cmdAceptar_Click();
    guion->verificar();
    EXPECT_EQ(celdaP(1, "T_CIFNIF"), QStringLiteral("B12345674"));
    EXPECT_EQ(celdaP(1, "T_DOMICILIO"), QStringLiteral("C/ NUEVA"));
    EXPECT_EQ(celdaP(1, "Modificado").toInt(), 1);
    g->cmdSalir_Click();
    EXPECT_EQ(celdaP(1, "T_DOMICILIO"), QStringLiteral("C/ BAJA 2"));
    EXPECT_EQ(celdaP(1, "Modificado").toInt(), 0);
}

}  // namespace
