// The member grouping editor over the union's grid of member groupings.
#include "CaminosAceptar.h"
#include "RejillasApi.h"

#include "app/Shell.h"
#include "common/Detalle.h"
#include "detail/RegistroApi.h"
#include "platform/widgets/Consulta.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarAPIs.h"
#include "platform/widgets/CampoTexto.h"

#include <QPushButton>

using namespace pi;

namespace {

// The refusal both duplicate cases expect: a new member typed as province 41 and number 7, and a
// changed member given 0007. Either way the number collides with the stored "0141A0007" once its
// parts are padded.
const char* const kRepetida = "No pueden existir APIs con el mismo número de registro.";
// Shared by the accept checks, by leaving the province field and by every way of accepting, so all
// of them must give the same text for a province outside the region.
const char* const kFueraDeLaRegion =
    "El código de la provincia no es el de una provincia brenoviana.";

// Each test gets a grid with two member rows. api() opens the editor over that grid in the mode
// asked for, on whichever row is current.
class ApisUnion : public RejillasApi {
  protected:
    void SetUp() override {
        // Makes province 4 known, so the new member typed with province "04" is accepted while 29
        // is refused.
        base.bd().exec(u("INSERT INTO PROVINCIAS VALUES (4, 'Almaraza', 'S')"));
        // Stored compactly: row 1 is "0141A1234" and row 2 is "0141A0007".
        cargarApis({{"0141A1234", "API NORTE"}, {"0141A0007", "API SUR"}});
    }
    // The editor is built through the program's own factory by form name, so the test exercises
    // the object the program creates. Grid, mode and the cleared change flag are set before cargar
    // reads the current row into the fields.
    std::unique_ptr<frmMostrarAPIs> api(int modo) {
        std::unique_ptr<EditorDetalle> e = CrearEditorDetalle(u("frmMostrarAPIs"), nullptr);
        auto* f = dynamic_cast<frmMostrarAPIs*>(e.get());
        EXPECT_NE(f, nullptr);
        // The object's ownership moves to the typed pointer, so only one unique_ptr ever deletes
        // it.
        e.release();
        std::unique_ptr<frmMostrarAPIs> a(f);
        a->LetRejilla(&rejilla);
        a->LetModo(modo);
        a->LetCambio(false);
        cargar(*a);
        return a;
    }
};

// The parts come out the same whether the number has separators or not. For example, "01/04-A1234"
// and "0104A1234" both give community 01, province 04, number 1234 and tail A1234. "02/41-00001"
// keeps its last four digits, "0001", as the number. An empty cell gives empty parts.
TEST(RegistroApi, PartsComeFromEitherFormAndTheNumberIsWrittenCompact) {
    struct {
        const char* celda;
        const char* comunidad;
        const char* provincia;
        const char* numero;
        const char* tras;
    } casos[] = {{"01/04-A1234", "01", "04", "1234", "A1234"},
                 {"0104A1234", "01", "04", "1234", "A1234"},
                 {"02/41-00001", "02", "41", "0001", "00001"},
                 {"", "", "", "", ""}};
    for (const auto& c : casos) {
        const PartesRegistroApi p = PartesDeRegistroApi(u(c.celda));
        EXPECT_EQ(p.comunidad, u(c.comunidad)) << c.celda;
        EXPECT_EQ(p.provincia, u(c.provincia)) << c.celda;
        EXPECT_EQ(p.numero, u(c.numero)) << c.celda;
        EXPECT_EQ(p.tras, u(c.tras)) << c.celda;
    }
    // The compact form is community "01", then the province, "A" and the number: "04" and "1234"
    // give "0104A1234".
    EXPECT_EQ(sRegistroApi(u("04"), u("1234")), u("0104A1234"));
}

TEST_F(ApisUnion, AStoredRowOpensInPartsAndIsWrittenBackCompact) {
    // The grid shows the number with its separators; the editor opens it in parts.
    EXPECT_EQ(vDameValorR(rejilla, u("C_REGISTRO_API")).toString(), u("01/41-A1234"));
    auto f = api(ModoDetalle::Cambiar);
    EXPECT_EQ(f->windowTitle(), u("Mantenimiento de APIs que integran la Unión"));
    EXPECT_EQ(f->fpCodComu->text(), u("01"));
    EXPECT_EQ(f->fpCodProv->text(), u("41"));
    EXPECT_EQ(f->fpResto->text(), u("1234"));
    EXPECT_EQ(f->fpDescrip->text(), u("API NORTE"));
    EXPECT_FALSE(f->editado());
    // Accepting with nothing edited still rewrites the cell from "01/41-A1234" to the compact form
    // and marks the row as modified.
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(celda(1, "C_REGISTRO_API").toString(), u("0141A1234"));
    EXPECT_EQ(celda(1, "Modificado").toInt(), 1);

    // Viewing writes the same back without marking the row.
    rejilla.ponFilaActual(2);
    auto v = api(ModoDetalle::Ver);
    EXPECT_EQ(v->windowTitle(), u("Detalle de APIs que integran la Unión"));
    EXPECT_TRUE(enConsulta(v->fpCodProv));
    v->cmdAceptar_Click();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(celda(2, "C_REGISTRO_API").toString(), u("0141A0007"));
    EXPECT_EQ(celda(2, "D_API").toString(), u("API SUR"));
    EXPECT_EQ(celda(2, "Modificado").toInt(), 0);
}

// Leaving a field pads it with zeros: the typed "4a" becomes "04" and "12" becomes "0012". The
// description is stored in capitals. The added row 3 has no Existe value.
TEST_F(ApisUnion, ANewMemberIsWrittenWithItsPartsFilledWithZeros) {
    auto f = api(ModoDetalle::Nuevo);
    f->fpCodProv->setFocus();
    QTest::keyClicks(f->fpCodProv, u("4a"));
    f->fpResto->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->fpCodProv->text(), u("04"));
    QTest::keyClicks(f->fpResto, u("12"));
    f->fpDescrip->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->fpResto->text(), u("0012"));
    QTest::keyClicks(f->fpDescrip, u("vega"));
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->GetCambio());
    ASSERT_EQ(rejilla.numFilas(), 3);
    EXPECT_EQ(celda(3, "C_REGISTRO_API").toString(), u("0104A0012"));
    EXPECT_EQ(celda(3, "D_API").toString(), u("VEGA"));
    EXPECT_TRUE(celda(3, "Existe").isNull());
}

TEST_F(ApisUnion, AWrongOrMissingPartStopsAccept) {
    struct {
        const char* provincia;
        const char* numero;
        const char* mensaje;
    } casos[] = {{"29", "0001", kFueraDeLaRegion},
                 {"", "0001", "El campo Nº de registro es obligatorio."},
                 {"41", "", "El campo Nº de registro es obligatorio."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        auto f = api(ModoDetalle::Nuevo);
        f->fpCodProv->setText(u(c.provincia));
        f->fpResto->setText(u(c.numero));
        guion->esperaMensaje(u(c.mensaje));
        f->cmdAceptar_Click();
        guion->verificar();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget(),
                  *c.provincia && *c.numero == 0 ? f->fpResto : f->fpCodProv);
        EXPECT_EQ(rejilla.numFilas(), 2);
    }
    // Leaving the province field with a province of another region keeps the focus in it.
    auto f = api(ModoDetalle::Nuevo);
    // The province is set without focus, so the check below comes only from the focus leaving it.
    f->fpCodProv->setText(u("29"));
    f->fpCodProv->setFocus();
    QApplication::processEvents();
    guion->esperaMensaje(u(kFueraDeLaRegion));
    f->fpResto->setFocus();
    QApplication::processEvents();
    guion->verificar();
    EXPECT_TRUE(f->fpCodProv->hasFocus());
}

// Every way of accepting checks the province still being typed, as leaving it would.
TEST_F(ApisUnion, EveryWayOfAcceptingChecksTheProvinceStillBeingTyped) {
    using namespace caminos_aceptar;
    // Each way of accepting is tried on a fresh editor with a valid number. rechazaLoTecleado gets
    // the province field, the text 29, the refusal expected and the path. Closing with Salir
    // afterwards must leave the grid at two rows.
    for (const Camino camino : kCaminos) {
        auto f = api(ModoDetalle::Nuevo);
        f->fpResto->setText(u("0001"));
        rechazaLoTecleado(*f, f->fpCodProv, u("29"), u(kFueraDeLaRegion), camino, *guion);
        EXPECT_EQ(rejilla.numFilas(), 2);
        f->cmdSalir_Click();
    }
}

// The typed "7" collides with row 2 only after it is padded to "0007".
TEST_F(ApisUnion, ANumberAnotherMemberHoldsIsRefusedByTheGrid) {
    // New: no row, the editor open on the province; cancelling leaves without a row.
    auto f = api(ModoDetalle::Nuevo);
    f->fpCodProv->setText(u("41"));
    f->fpResto->setText(u("7"));
    guion->esperaMensaje(u(kRepetida));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->fpCodProv);
    EXPECT_EQ(rejilla.numFilas(), 2);
    // Cancelling a refused new member adds no row, leaves adding turned off and reports no change.
    f->cmdSalir_Click();
    EXPECT_EQ(rejilla.numFilas(), 2);
    EXPECT_FALSE(rejilla.permitirAnadir());
    EXPECT_FALSE(f->GetCambio());

    // Changed: the number stays, the description is written and the row marked.
    rejilla.ponFilaActual(1);
    // In change mode, the clashing number is not written, but the new description is, and the row
    // is marked as modified.
    auto g = api(ModoDetalle::Cambiar);
    g->fpResto->setText(u("0007"));
    g->fpDescrip->setText(u("OTRA"));
    guion->esperaMensaje(u(kRepetida));
    g->cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(celda(1, "C_REGISTRO_API").toString(), u("0141A1234"));
    EXPECT_EQ(celda(1, "D_API").toString(), u("OTRA"));
    EXPECT_EQ(celda(1, "Modificado").toInt(), 1);
}

}  // namespace

namespace {

// The help topic of each editor follows the kind of request it is opened in.
TEST(AyudaEditoresApi, EachEditorHasItsTopicOnlyInItsKindOfRequest) {
    // Parcels have topic 332 only in request kind 2, and member groupings have 421 only in kind 3.
    // In any other kind the topic is 0.
    struct {
        const char* formulario;
        int tipo;
        int contexto;
    } casos[] = {{"frmMostrarParcelas", 2, 332},
                 {"frmMostrarParcelas", 1, 0},
                 {"frmMostrarAPIs", 3, 421},
                 {"frmMostrarAPIs", 2, 0}};
    for (const auto& c : casos) {
        // The kind is set before the editor is built and given its topic.
        gTipoSolicitud = c.tipo;
        std::unique_ptr<EditorDetalle> e = CrearEditorDetalle(u(c.formulario), nullptr);
        auto* f = dynamic_cast<QObject*>(e.get());
        ASSERT_NE(f, nullptr);
        AsignarContextoAyuda(*f);
        EXPECT_EQ(iContextoAyuda(*f), c.contexto) << c.formulario << " " << c.tipo;
    }
    // Restored so later tests run under kind 0.
    gTipoSolicitud = 0;
}

}  // namespace
