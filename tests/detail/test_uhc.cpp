/*
 * Exercises the modal editor of homogeneous crop units against a two-row grid. Each test builds
 * the editor in a mode (new, change or view) through the fixture's helpers, loads it, types or
 * sets its fields and presses accept or exit. It then checks the grid's cells, row count and
 * current row, the row's Modificada state and the change flag the editor hands back. A description
 * that repeats another row's is refused with a scripted message and leaves the editor open, and
 * the last test gives the editor a grid it cannot write to.
 */
#include "Detalles.h"

#include "detail/ui/frmMostrarUHC.h"
#include "platform/widgets/Consulta.h"
#include "platform/widgets/CampoTexto.h"

namespace {

// The script matches this text word for word in the duplicate tests, so it must follow the
// editor's wording.
const QString kRepetida =
    QStringLiteral("No pueden existir unidades homogéneas de cultivo con la misma descripción.");

class UHC : public Detalles {
  protected:
    // Every test starts from NORTE (observations LLANO) and SUR (none), both Modificada 0. The
    // current row is 1-based while celdaUHC counts from 0, so ponFilaActual(1) selects cell row 0,
    // which is NORTE.
    void SetUp() override {
        abrirReal();
        filas(RejillaUHC,
              {{{"CI_UHC", 1}, {"D_UHC", "NORTE"}, {"T_OBSERVACIONES", "LLANO"}, {"Modificada", 0}},
               {{"CI_UHC", 2}, {"D_UHC", "SUR"}, {"Modificada", 0}}});
    }
    // cambio is the change flag handed to the editor; GetCambio returns it as received when the
    // editor is left without writing, as the duplicate test checks for both values.
    std::unique_ptr<frmMostrarUHC> uhc(int modo, bool cambio = false) {
        auto f = editor<frmMostrarUHC>(RejillaUHC, modo, cambio);
        return f;
    }
    QVariant celdaUHC(int fila, const char* clave) { return celda(RejillaUHC, fila, clave); }
};

TEST_F(UHC, UnaRejillaDeUnaFilaMuestraEsaFilaAunqueNingunaSeaLaActual) {
    for (const int modo : {ModoDetalle::Cambiar, ModoDetalle::Ver}) {
        // Reloaded on each pass so both modes see the single row; ponFilaActual(0) leaves no row
        // current, yet the editor still shows UNICA.
        filas(RejillaUHC, {{{"CI_UHC", 7}, {"D_UHC", "UNICA"}, {"Modificada", 0}}});
        r(RejillaUHC).ponFilaActual(0);
        frmMostrarUHC f;
        bool cambio = false;
        QString mostrada;
        bool habilitada = true;
        // The editor is modal, so its fields are read inside conModal while it is open, and it is
        // closed with the exit button; leaving that way keeps cambio false.
        test::conModal([&] { VerDetalle(r(RejillaUHC), f, cambio, modo); },
                       [&](QWidget*) {
                           mostrada = f.fpDescrip->text();
                           habilitada = f.fpObserv->isEnabled() && !enConsulta(f.fpObserv);
                           QTest::mouseClick(f.cmdSalir, Qt::LeftButton);
                       });
        EXPECT_EQ(mostrada, QStringLiteral("UNICA")) << modo;
        EXPECT_EQ(habilitada, modo == ModoDetalle::Cambiar);
        EXPECT_EQ(f.windowTitle(), (modo == ModoDetalle::Ver ? QStringLiteral("Detalle ")
                                                             : QStringLiteral("Mantenimiento ")) +
                                       QStringLiteral("de Unidades Homogéneas de Cultivo"));
        EXPECT_FALSE(cambio);
    }
}

// A new unit is stored in upper case as the third row (current row 3, cell row 2), with Modificada
// 1 and the change flag set.
TEST_F(UHC, UnaNuevaAceptadaEsLaUltimaFilaYLaActualEnEstadoNuevo) {
    auto f = uhc(ModoDetalle::Nuevo);
    cargar(*f);
    EXPECT_TRUE(f->fpDescrip->text().isEmpty());
    teclear(f->fpDescrip, QStringLiteral("vega baja"));
    teclear(f->fpObserv, QStringLiteral("riego"));
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(f->GetCambio());
    ASSERT_EQ(r(RejillaUHC).numFilas(), 3);
    EXPECT_EQ(r(RejillaUHC).filaActual(), 3);
    EXPECT_EQ(celdaUHC(2, "D_UHC"), QStringLiteral("VEGA BAJA"));
    EXPECT_EQ(celdaUHC(2, "T_OBSERVACIONES"), QStringLiteral("RIEGO"));
    EXPECT_EQ(celdaUHC(2, "Modificada").toInt(), 1);
    EXPECT_TRUE(celdaUHC(2, "CI_UHC").isNull());  // numbered when the section is saved
}

// Runs with both received flags. The refusal adds nothing to the grid or to its data's lNumFilas,
// keeps the focus on the description for retyping and leaves the grid not allowing additions; exit
// then returns the flag as it came.
TEST_F(UHC, UnaNuevaRepetidaNoAnadeFilaYElCancelarDevuelveElIndicadorRecibido) {
    for (const bool recibido : {false, true}) {
        auto f = uhc(ModoDetalle::Nuevo, recibido);
        cargar(*f);
        teclear(f->fpDescrip, QStringLiteral("norte"));
        guion->esperaMensaje(kRepetida);
        f->cmdAceptar_Click();
        guion->verificar();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->fpDescrip);
        EXPECT_EQ(r(RejillaUHC).numFilas(), 2);
        EXPECT_EQ(d(RejillaUHC).lNumFilas, 2);
        EXPECT_FALSE(r(RejillaUHC).permitirAnadir());
        f->cmdSalir_Click();
        EXPECT_FALSE(f->isVisible());
        EXPECT_EQ(f->GetCambio(), recibido);
        EXPECT_EQ(r(RejillaUHC).numFilas(), 2);
    }
}

TEST_F(UHC, UnCambioPasaUnaFilaCargadaACambiadaYDejaLasNuevasYCambiadas) {
    // Pairs of Modificada before and after an accept with nothing changed: loaded 0 becomes 2
    // (changed), while new 1 and changed 2 stay as they are.
    const int casos[][2] = {{0, 2}, {1, 1}, {2, 2}};
    for (const auto& [antes, despues] : casos) {
        // The state is written straight into the data matrix and refreshed, so the grid shows the
        // state the editor will read.
        d(RejillaUHC).matriz(d(RejillaUHC).columna(QStringLiteral("Modificada")), 0) = antes;
        r(RejillaUHC).refrescar();
        r(RejillaUHC).ponFilaActual(1);
        auto f = uhc(ModoDetalle::Cambiar);
        cargar(*f);
        EXPECT_EQ(f->fpObserv->text(), QStringLiteral("LLANO"));
        f->cmdAceptar_Click();  // nothing changed: the cells are written back as they were
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_FALSE(f->GetCambio());
        EXPECT_EQ(celdaUHC(0, "Modificada").toInt(), despues) << antes;
        EXPECT_EQ(celdaUHC(0, "D_UHC"), QStringLiteral("NORTE"));
        EXPECT_EQ(r(RejillaUHC).filaActual(), 1);
    }
}

// Edits SUR (current row 2, cell row 1) to NORTE's description. The refusal comes after the
// observations and Modificada 2 are already written, and only exit restores the row, both in the
// cell and in the grid's current value.
TEST_F(UHC, UnCambioRepetidoEscribeLoDemasYElCancelarDejaLaFilaComoEstaba) {
    r(RejillaUHC).ponFilaActual(2);
    auto f = uhc(ModoDetalle::Cambiar);
    cargar(*f);
    f->fpDescrip->setText(QStringLiteral("NORTE"));
    f->fpObserv->setText(QStringLiteral("LADERA"));
    guion->esperaMensaje(kRepetida);
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->fpDescrip);
    EXPECT_EQ(celdaUHC(1, "D_UHC"), QStringLiteral("SUR"));
    EXPECT_EQ(celdaUHC(1, "T_OBSERVACIONES"), QStringLiteral("LADERA"));
    EXPECT_EQ(celdaUHC(1, "Modificada").toInt(), 2);

    f->cmdSalir_Click();
    EXPECT_FALSE(f->GetCambio());
    EXPECT_EQ(celdaUHC(1, "D_UHC"), QStringLiteral("SUR"));
    EXPECT_TRUE(celdaUHC(1, "T_OBSERVACIONES").toString().isEmpty());
    EXPECT_EQ(celdaUHC(1, "Modificada").toInt(), 0);
    EXPECT_EQ(
        r(RejillaUHC).valor(r(RejillaUHC).posicionColumna(QStringLiteral("Modificada"))).toInt(),
        0);
}

// View mode keeps accept enabled; accepting rewrites NORTE with its own values, leaves Modificada
// 0 and raises no change flag on the request.
TEST_F(UHC, VerDejaLosCamposSoloParaMirarYAceptarReescribeLaFilaSinTocarSuEstado) {
    r(RejillaUHC).ponFilaActual(1);
    auto f = uhc(ModoDetalle::Ver, false);
    cargar(*f);
    EXPECT_TRUE(enConsulta(f->fpDescrip));
    EXPECT_TRUE(enConsulta(f->fpObserv));
    EXPECT_TRUE(f->cmdAceptar->isEnabled());
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->GetCambio());
    EXPECT_EQ(celdaUHC(0, "Modificada").toInt(), 0);
    EXPECT_EQ(celdaUHC(0, "T_OBSERVACIONES"), QStringLiteral("LLANO"));
    EXPECT_FALSE(e.bCambioSolicitud());
}

// LetCapar is set between creating and loading the editor, and it disables the description for
// this editor only: the next new editor has it enabled again.
TEST_F(UHC, LaDescripcionBloqueadaSoloEnEsaApertura) {
    r(RejillaUHC).ponFilaActual(1);
    auto f = uhc(ModoDetalle::Cambiar);
    f->LetCapar(true);
    cargar(*f);
    EXPECT_FALSE(f->fpDescrip->isEnabled());
    EXPECT_TRUE(f->fpObserv->isEnabled());
    // The editor opens in the observations with their text selected: typed after it.
    EXPECT_EQ(QApplication::focusWidget(), f->fpObserv);
    // End comes first because the observations open selected and a typed key would replace LLANO;
    // the result LLANOX also shows the upper-casing.
    QTest::keyClick(f->fpObserv, Qt::Key_End);
    teclear(f->fpObserv, QStringLiteral("x"));
    f->cmdAceptar_Click();
    EXPECT_EQ(celdaUHC(0, "D_UHC"), QStringLiteral("NORTE"));
    EXPECT_EQ(celdaUHC(0, "T_OBSERVACIONES"), QStringLiteral("LLANOX"));
    EXPECT_TRUE(f->GetCambio());

    auto g = uhc(ModoDetalle::Nuevo);
    cargar(*g);
    EXPECT_TRUE(g->fpDescrip->isEnabled());
}

// The description takes 60 characters and the observations 200; typing 70 letters keeps the first
// 60, upper-cased. An emptied description is refused before anything reaches the grid.
TEST_F(UHC, MayusculasLongitudesYDescripcionObligatoria) {
    auto f = uhc(ModoDetalle::Nuevo);
    cargar(*f);
    EXPECT_EQ(f->fpDescrip->maxLength(), 60);
    EXPECT_EQ(f->fpObserv->maxLength(), 200);
    teclear(f->fpDescrip, QString(70, QLatin1Char('a')));
    EXPECT_EQ(f->fpDescrip->text(), QString(60, QLatin1Char('A')));
    teclear(f->fpObserv, QStringLiteral("ladera 2"));
    EXPECT_EQ(f->fpObserv->text(), QStringLiteral("LADERA 2"));

    f->fpDescrip->clear();
    guion->esperaMensaje(QStringLiteral("El campo Descripción es obligatorio."));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(r(RejillaUHC).numFilas(), 2);
}

TEST_F(UHC, LaBarraYElDobleClicAbrenElEditor) {
    // A new UHC from the toolbar, typed and accepted in the modal editor.
    test::conModal([&] { sec->Herramienta(RejillaUHC, QStringLiteral("ID_Insertarnuevo")); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarUHC*>(w);
                       ASSERT_NE(f, nullptr);
                       f->fpDescrip->setText(QStringLiteral("ESTE"));
                       QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
                   });
    ASSERT_EQ(r(RejillaUHC).numFilas(), 3);
    EXPECT_EQ(celdaUHC(2, "D_UHC"), QStringLiteral("ESTE"));
    EXPECT_TRUE(e.datos(RejillaUHC).bCambio);
    // A double click shows the current row.
    QString mostrada;
    test::conModal([&] { r(RejillaUHC).eventos().dobleClic(); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarUHC*>(w);
                       mostrada = f->fpDescrip->text();
                       f->cmdSalir_Click();
                   });
    EXPECT_EQ(mostrada, QStringLiteral("ESTE"));
    EXPECT_EQ(real.abiertos,
              QStringList({QStringLiteral("frmMostrarUHC"), QStringLiteral("frmMostrarUHC")}));
}

}  // namespace

// The editor is wired by hand to a bare matrix with only three columns, so writing the
// observations is the step that fails.
TEST_F(UHC, UnaEscrituraQueFallaNoSeAceptaNiDejaFila) {
    // A grid without the observations column: writing them fails (one report), and the row is
    // neither accepted nor left in the grid.
    RejillaMatriz sinObservaciones;
    for (const char* k : {"CI_UHC", "D_UHC", "Modificada"})
        sinObservaciones.anadirColumna(QString::fromLatin1(k));
    // The data's keys and column count are copied from the matrix before the two are linked, so
    // both agree on the columns.
    DatosRejilla datos;
    datos.claves = sinObservaciones.claves();
    datos.lNumColumnas = sinObservaciones.numColumnas();
    sinObservaciones.ponDatos(&datos);
    frmMostrarUHC f;
    f.LetRejilla(&sinObservaciones);
    f.LetModo(ModoDetalle::Nuevo);
    f.LetCambio(false);
    cargar(f);
    teclear(f.fpDescrip, QStringLiteral("vega"));
    teclear(f.fpObserv, QStringLiteral("riego"));
    // One MeteValorR error is expected; the accept then leaves no row in the matrix or in
    // lNumFilas, and the editor stays open.
    guion->esperaError(QStringLiteral("MeteValorR"));
    f.cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(sinObservaciones.numFilas(), 0);
    EXPECT_EQ(datos.lNumFilas, 0);
    f.cmdSalir_Click();
    EXPECT_FALSE(f.GetCambio());
}
