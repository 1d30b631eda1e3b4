// The parcel editor's window over the operator editor's parcels grid.
#include "Detalles.h"
#include "operator/Guardado.h"

#include "detail/ui/frmMostrarExplotaciones.h"
#include "platform/widgets/Consulta.h"
#include "common/ui/frmLookUp.h"
#include "platform/widgets/CampoTexto.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Converts UTF-8 literals, so accented strings such as "Regadío" or "Hectáreas" compare equal to
// the form's text.
QString t(const char* texto) {
    return QString::fromUtf8(texto);
}

// SetUp seeds the lookup tables the tests type into: two varieties of product 120 under regulation
// 23 (5 'Pera' and 0 'NO DEFINIDA'), province 4 'Almerina', and a municipality of it reached by
// typing 7. It also loads one greenhouse activity and one stored parcel row. That row has cycles 1
// and 3 filled, UHC key 3 and Modificada 0.
class Explotaciones : public Detalles {
  protected:
    void SetUp() override {
        abrirReal("O", 1);
        sql(
            t("INSERT INTO VARIEDADES VALUES ('120', 23, 5, 'Pera'), ('120', 23, 0, 'NO "
              "DEFINIDA')"));
        sql(t("INSERT INTO PROVINCIAS VALUES (4, 'Almerina', 'S')"));
        sql(t("INSERT INTO MUNICIPIOS VALUES (4, 70, 7, 'Sietes')"));
        filas(RejillaActividades, {invernadero});
        filas(RejillaExplotaciones, {{{"C_REGLAMENTO", 23},
                                      {"C_PRODUCTO", "120"},
                                      {"CI_EXPLOTACION", 21},
                                      {"C_PROVINCIA", 41},
                                      {"D_PROVINCIA", "Norvia"},
                                      {"C_MUNICIPIO", 905},
                                      {"D_MUNICIPIO", "Villaverde"},
                                      {"C_POLIGONO", 1},
                                      {"C_PARCELA", 15},
                                      {"RECINTO", "3"},
                                      {"TIPO_SUPERFICIE", t("Regadío")},
                                      {"C_VARIEDAD", 5},
                                      {"D_VARIEDAD", "Pera"},
                                      {"N_SUPERFICIE", 2.5},
                                      {"C_UNIDAD", "HAS."},
                                      {"D_UNIDAD", t("Hectáreas")},
                                      {"CI_SERTEC", 7},
                                      {"CI_UHC", 3},
                                      {"D_UHC", "UHC Norte"},
                                      {"Modificada", 0},
                                      {"C_NORDENCE", "1"},
                                      {"C_DIGOPC", "0"},
                                      {"C_CICLO1", 120},
                                      {"C_VARCICLO1", 7},
                                      {"C_CICLO3", 120},
                                      {"C_VARCICLO3", 0}}});
        // Not a grouping: the grid hides its producer.
        r(RejillaExplotaciones).ponVisible(t("T_NOMBRE"), false);
    }
    // Opens the editor in the given mode over the parcels grid, for application 1 and the given
    // regulation and product, and hands it the grid's data before loading. The defaults match the
    // seeded row's regulation 23 and product 120. Passing an empty product gives an editor with no
    // product.
    std::unique_ptr<frmMostrarExplotaciones> parcela(int modo, const char* reglamento = "23",
                                                     const char* producto = "120") {
        auto f = editor<frmMostrarExplotaciones>(RejillaExplotaciones, modo);
        f->LetCodSolicitud(t("1"));
        f->LetCodProducto(t(producto));
        f->LetCodReglamento(t(reglamento));
        f->LetDReglamento(t("Cultivos de invernadero"));
        f->LetExplo(d(RejillaExplotaciones));
        cargar(*f);
        return f;
    }
    // Focus is given and then taken away, with the event queue run after each step, so the field's
    // focus-out checks run as they do when a user leaves it.
    static void salir(QWidget* campo) {
        campo->setFocus();
        QApplication::processEvents();
        campo->clearFocus();
        QApplication::processEvents();
    }
};

// Regulation 23 with product 120 is a greenhouse: the crop-cycle groups show, the code label names
// the greenhouse, and the surface type is hidden and fixed at "No definido". Regulation 10 with
// product 300 shows the opposite. In both, a new parcel starts with optional digit 0, no producer
// combo and no edits marked.
TEST_F(Explotaciones, TheLayoutFollowsTheRegulationAndTheProduct) {
    struct {
        const char* reglamento;
        const char* producto;
        bool invernadero;
        bool tipoSuperficie;
        const char* codigo;
    } casos[] = {{"23", "120", true, false, "Código de Invernadero"},
                 {"10", "300", false, true, "Código de Parcela Agrícola"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.reglamento);
        auto f = parcela(ModoDetalle::Nuevo, c.reglamento, c.producto);
        EXPECT_EQ(f->windowTitle(), t("Detalle de la Parcela Agrícola"));
        for (QGroupBox* g : f->fraCiclo) EXPECT_EQ(g->isVisible(), c.invernadero);
        EXPECT_EQ(f->lblCodParcela->text(), t(c.codigo));
        EXPECT_EQ(f->cboTipoSuperficie->isVisible(), c.tipoSuperficie);
        if (!c.tipoSuperficie) {
            EXPECT_EQ(f->cboTipoSuperficie->currentText(), t("No definido"));
        }
        EXPECT_EQ(f->fpDigOpc->text(), t("0"));
        EXPECT_FALSE(f->cboProductor->isVisible());
        EXPECT_FALSE(f->editado());
    }
}

// Loading pads variety 5 to "05" and shows 2.5 as "2,500000", with a decimal comma and six
// decimals. Cycle 1's product 120 shows as "Tomate" with variety 7 "Raf", and cycle 3's variety 0
// shows as "NO DEFINIDA". The UHC is chosen with its key 3. None of this counts as an edit.
TEST_F(Explotaciones, AStoredRowShowsInTheFieldsWithoutMarkingTheEditor) {
    auto f = parcela(ModoDetalle::Cambiar);
    EXPECT_EQ(f->fpCodPrv->text(), t("41"));
    EXPECT_EQ(f->fpCodMun->text(), t("905"));
    EXPECT_EQ(f->fpCodVar->text(), t("05"));
    EXPECT_EQ(f->fpVariedad->text(), t("Pera"));
    EXPECT_EQ(f->fpSuperficie->text(), t("2,500000"));
    EXPECT_EQ(f->cboServicioT->currentText(), t("Ingeniero Agrónomo"));
    EXPECT_EQ(f->cboProductoC[0]->currentText(), t("Tomate"));
    EXPECT_EQ(f->cboVariedadC[0]->currentText(), t("Raf"));
    EXPECT_EQ(f->cboVariedadC[2]->currentText(), t("NO DEFINIDA"));
    EXPECT_EQ(f->cboUHC->currentText(), t("UHC Norte"));
    EXPECT_EQ(f->valores().uhcElegida.entrada.clave, 3);
    EXPECT_FALSE(f->editado());
    // Viewing leaves every field only to be looked at and keeps "Aceptar".
    auto v = parcela(ModoDetalle::Ver);
    EXPECT_TRUE(enConsulta(v->fpCodPrv));
    EXPECT_TRUE(enConsulta(v->cboUHC));
    EXPECT_TRUE(v->cmdAceptar->isEnabled());
}

// On leaving the field, the province "4" becomes "04" and fills its name, and the municipality "7"
// becomes "007" and fills "Sietes".
TEST_F(Explotaciones, LocationCodesShowWithTheirDigitsAndAreChecked) {
    auto f = parcela(ModoDetalle::Nuevo);
    f->fpCodPrv->setText(t("4"));
    salir(f->fpCodPrv);
    EXPECT_EQ(f->fpCodPrv->text(), t("04"));

    EXPECT_EQ(f->fpProvincia->text(), t("Almerina"));
    f->fpCodMun->setText(t("7"));
    salir(f->fpCodMun);
    EXPECT_EQ(f->fpCodMun->text(), t("007"));
    EXPECT_EQ(f->fpMunicipio->text(), t("Sietes"));
    // An unknown cadastral code: its message, no name, the focus back.
    f->fpCodMun->setText(t("8"));
    guion->esperaMensaje(t("El codigo catastral que ha escrito no pertenece a ningún municipio"));
    salir(f->fpCodMun);
    guion->verificar();
    EXPECT_EQ(f->fpMunicipio->text(), QString());
    EXPECT_TRUE(f->fpCodMun->hasFocus());

    f->fpCodPrv->setText(t("29"));
    guion->esperaMensaje(t("La provincia seleccionada no es una provincia brenoviana."));
    bool cancelar = false;
    // The validate handler is called directly here, and its refusal shows both through the message
    // and through cancelar.
    f->fpCodPrv_Validate(cancelar);
    guion->verificar();
    EXPECT_TRUE(cancelar);

    // A province changed by hand takes the municipality away.
    f->fpCodPrv->setText(t("41"));
    f->fpCodMun->setText(t("905"));
    f->fpMunicipio->setText(t("Villaverde"));
    f->fpCodPrv->setText(t("4"));
    EXPECT_EQ(f->fpCodMun->text(), QString());
    EXPECT_EQ(f->fpMunicipio->text(), QString());
}

// Chooses row `fila` of the picker the field's button opens.
void elegir(CampoTexto* campo, int fila) {
    test::conModal([&] { emit campo->botonPulsado(); },
                   [=](QWidget* v) {
                       auto* grd = v->findChild<QTableView*>(QStringLiteral("grdLook"));
                       grd->selectRow(fila);
                       QTest::keyClick(grd, Qt::Key_Return);
                   });
    frmLookUp::Descargar();
}

// A picker's choice goes through the same rule as typing: a new province clears the municipality
// that was set by hand.
TEST_F(Explotaciones, ThePickersFillTheirFields) {
    auto f = parcela(ModoDetalle::Nuevo);
    // The province's picker (Almerina first) takes the municipality away.
    f->fpCodPrv->setText(t("41"));
    f->fpCodMun->setText(t("905"));
    f->fpMunicipio->setText(t("Villaverde"));
    elegir(f->fpCodPrv, 0);
    EXPECT_EQ(f->fpCodPrv->text(), t("04"));
    EXPECT_EQ(f->fpCodMun->text(), QString());

    // Without a province, the municipality's picker (Alcolar first) writes the province too,
    // and keeps the municipality it wrote.
    f->fpCodPrv->clear();
    elegir(f->fpCodMun, 0);
    EXPECT_EQ(f->fpCodMun->text(), t("912"));
    EXPECT_EQ(f->fpMunicipio->text(), t("Alcolar"));
    EXPECT_EQ(f->fpCodPrv->text(), t("41"));
    EXPECT_EQ(f->fpProvincia->text(), t("Norvia"));

    // Without a product every variety is listed, and the chosen one gives its product.
    auto g = parcela(ModoDetalle::Nuevo, "23", "");
    // With no product the list is unfiltered, and row 3 is Raf. The variety code comes out padded
    // to two digits, and the product code 120 is filled from the chosen variety.
    elegir(g->fpCodVar, 3);
    EXPECT_EQ(g->fpCodVar->text(), t("07"));
    EXPECT_EQ(g->fpVariedad->text(), t("Raf"));
    EXPECT_EQ(g->fpCodProd_NC->text(), t("120"));
}

// Keys go to the focused widget as the window system sends them: the list itself, not its
// text. Letters become capitals, the text stops at 60 characters (a paste too), a paste keeps
// no control character, and a typed name is not completed to a stored one that begins the
// same.
TEST_F(Explotaciones, TheUHCListTakesItsTypingFromRealKeys) {
    // A second UHC is added so that "UHC Sur" exists to be wrongly completed or rightly chosen.
    sql(t("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (1, 40001, 'UHC Sur')"));
    auto f = parcela(ModoDetalle::Nuevo);
    ASSERT_GE(f->cboUHC->findText(t("UHC Sur")), 0);
    f->cboUHC->setFocus();
    // Keys go to the widget that really has focus, which must be the combo itself.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_EQ(foco, f->cboUHC);
    QTest::keyClicks(foco, t("uhc s"));
    EXPECT_EQ(f->cboUHC->currentText(), t("UHC S"));
    salir(f->cboUHC);
    EXPECT_EQ(f->cboUHC->currentText(), t("UHC S"));
    ValoresExplotacion v = f->valores();
    EXPECT_EQ(v.uhc, t("UHC S"));
    // "UHC S" begins "UHC Sur", but the typed text counts as no entry chosen.
    EXPECT_FALSE(v.uhcElegida.elegida(false));

    // Seventy typed characters keep sixty; Backspace still works.
    f->cboUHC->setFocus();
    f->cboUHC->setEditText(QString());
    QTest::keyClicks(QApplication::focusWidget(), QString(70, QLatin1Char('a')));
    EXPECT_EQ(f->cboUHC->currentText(), QString(60, QLatin1Char('A')));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(f->cboUHC->currentText().size(), 59);

    // A pasted hundred: capitals, sixty of them.
    f->cboUHC->setEditText(QString());
    QApplication::clipboard()->setText(QString(100, QLatin1Char('b')));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    EXPECT_EQ(f->cboUHC->currentText(), QString(60, QLatin1Char('B')));
    // A pasted tab or line break becomes a blank, any other control character goes; the
    // cursor stays after the paste.
    f->cboUHC->setEditText(t("uhc"));
    // Pasted onto "uhc", the tab becomes a blank, "\r\n" leaves a single blank and DEL is dropped.
    // The "x" typed next then lands after the paste, giving "UHC NORTE X".
    QApplication::clipboard()->setText(t("\tnorte\r\n\x7F"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    QTest::keyClicks(QApplication::focusWidget(), t("x"));
    EXPECT_EQ(f->cboUHC->currentText(), t("UHC NORTE X"));

    // An entry the user picks is taken as it is, with its key.
    f->cboUHC->setCurrentIndex(f->cboUHC->findText(t("UHC Sur")));
    v = f->valores();
    EXPECT_EQ(v.uhc, t("UHC Sur"));
    EXPECT_TRUE(v.uhcElegida.elegida(false));
}

// A refused province followed by a click on "&Aceptar": the refusal is said once and the
// click ends there.
TEST_F(Explotaciones, ARefusedProvinceCancelsTheClickOnAccept) {
    auto f = parcela(ModoDetalle::Nuevo);
    const int antes = r(RejillaExplotaciones).numFilas();
    QTest::mouseClick(f->fpCodPrv, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f->fpCodPrv);
    QTest::keyClicks(QApplication::focusWidget(), t("99"));
    guion->esperaMensaje(t("Código de Provincia inexistente."));
    QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
    guion->verificar();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->fpCodPrv);
    EXPECT_EQ(r(RejillaExplotaciones).numFilas(), antes);
}

// The fields of a greenhouse parcel in Alcolar with its first crop cycle, filled as the user
// fills them.
struct Campos {
    const char* poligono = "4";
    const char* superficie = "1,000000";
    const char* uhc = "NUEVA";  // typed: a name no UHC has
    int unidad = 0;
    int servicio = 1;
};
// Fills the fields as a user would. After setting a cycle's product, cboProductoC_Click is called
// by hand with the cycle's number counted from 1, before that cycle's variety is picked. The
// second cycle is filled the same way with number 2.
void rellenar(frmMostrarExplotaciones& f, const Campos& c) {
    f.fpNOrdenCE->setText(t("2"));
    f.fpCodPrv->setText(t("41"));
    f.fpCodMun->setText(t("912"));
    f.fpMunicipio->setText(t("Alcolar"));
    f.fpPoligono->setText(t(c.poligono));
    f.fpParcela->setText(t("8"));
    f.fpRecinto->setText(t("2"));
    f.fpCodVar->setText(t("07"));
    f.fpSuperficie->setText(t(c.superficie));
    f.cboUnidad->setCurrentIndex(c.unidad);
    f.cboServicioT->setCurrentIndex(c.servicio);
    f.cboProductoC[0]->setCurrentIndex(1);
    f.cboProductoC_Click(1);
    f.cboVariedadC[0]->setCurrentIndex(1);
    f.cboUHC->setEditText(t(c.uhc));
}

// Three runs through the toolbar and the grid. Modify then Salir keeps polygon 1 and leaves
// bCambio unset. A double click opens the row for viewing only, and Accept there leaves Modificada
// 0 and the variety as stored. Insert then Accept appends a row marked Modificada 1 and sets
// bCambio; the row takes regulation 23 from the editor and CI_UHC 0 from the typed "NUEVA".
TEST_F(Explotaciones, TheToolbarOpensTheEditorAndAcceptingAddsTheRow) {
    const int antes = r(RejillaExplotaciones).numFilas();
    // Cancel leaves the grid and its flag.
    test::conModal([&] { sec->Herramienta(RejillaExplotaciones, t("ID_Modificar")); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarExplotaciones*>(w);
                       ASSERT_NE(f, nullptr);
                       f->fpPoligono->setText(t("9"));
                       QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
                   });
    EXPECT_EQ(celda(RejillaExplotaciones, 0, "C_POLIGONO").toInt(), 1);
    EXPECT_FALSE(e.datos(RejillaExplotaciones).bCambio);

    // A double click shows the row; accepting it leaves the row as it is stored.
    test::conModal([&] { r(RejillaExplotaciones).eventos().dobleClic(); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarExplotaciones*>(w);
                       ASSERT_NE(f, nullptr);
                       EXPECT_TRUE(enConsulta(f->fpPoligono));
                       QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
                   });
    EXPECT_EQ(celda(RejillaExplotaciones, 0, "Modificada").toInt(), 0);
    EXPECT_EQ(celda(RejillaExplotaciones, 0, "C_VARIEDAD").toString(), t("5"));
    EXPECT_FALSE(e.datos(RejillaExplotaciones).bCambio);

    test::conModal([&] { sec->Herramienta(RejillaExplotaciones, t("ID_Insertarnuevo")); },
                   [&](QWidget* w) {
                       auto* f = qobject_cast<frmMostrarExplotaciones*>(w);
                       ASSERT_NE(f, nullptr);
                       rellenar(*f, {});
                       QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
                   });
    ASSERT_EQ(r(RejillaExplotaciones).numFilas(), antes + 1);
    EXPECT_EQ(celda(RejillaExplotaciones, antes, "Modificada").toInt(), 1);
    EXPECT_EQ(celda(RejillaExplotaciones, antes, "C_MUNICIPIO").toString(), t("912"));
    EXPECT_EQ(celda(RejillaExplotaciones, antes, "D_UHC").toString(), t("NUEVA"));
    EXPECT_EQ(celda(RejillaExplotaciones, antes, "CI_UHC").toLongLong(), 0);
    EXPECT_EQ(celda(RejillaExplotaciones, antes, "C_REGLAMENTO").toString(), t("23"));
    EXPECT_TRUE(e.datos(RejillaExplotaciones).bCambio);
    EXPECT_EQ(real.abiertos.size(), 3);
}

// What the editor shows of its row: every field the user fills.
QStringList mostrado(const frmMostrarExplotaciones& f) {
    const ValoresExplotacion v = f.valores();
    QStringList r{v.nOrden,           v.idParcela,        v.codProvincia, v.provincia,
                  v.codMunicipio,     v.municipio,        v.poligono,     v.parcela,
                  v.recinto,          v.subrecinto,       v.codVariedad,  v.variedad,
                  v.superficie,       v.tipoSuperficie,   v.uhc,          v.unidad.texto(),
                  v.servicio.texto(), v.productor.texto()};
    for (const CicloExplotacion& c : v.ciclos) r << c.producto.texto() << c.variedad.texto();
    return r;
}

// Each case fills an editor and accepts it, then saves the grid with GuardarSolicitud and reloads
// the activity's parcels with TrataExplotacion. It then finds the saved row by its CI_EXPLOTACION
// and reopens it in Cambiar mode. The reopened editor must show exactly what was accepted.
TEST_F(Explotaciones, AnAcceptedRowSavedAndReloadedShowsTheSameValues) {
    VentanaPrueba ventana;
    GuardarSolicitud guardar(e, v, ventana);
    guardar.ponSecciones(sec.get());
    struct Caso {
        int modo;
        const char* poligono;
        const char* superficie;
        const char* uhc;
        int unidad;
        int servicio;
    };
    const Caso casos[] = {{ModoDetalle::Nuevo, "4", "1,000000", "NUEVA", 0, 1},
                          {ModoDetalle::Cambiar, "6", "3,250000", "UHC Sur", 1, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        // Changing edits the first row.
        r(RejillaExplotaciones).ponFilaActual(1);
        QStringList aceptado;
        const QString herramienta =
            c.modo == ModoDetalle::Nuevo ? t("ID_Insertarnuevo") : t("ID_Modificar");
        test::conModal([&] { sec->Herramienta(RejillaExplotaciones, herramienta); },
                       [&](QWidget* w) {
                           auto* f = qobject_cast<frmMostrarExplotaciones*>(w);
                           ASSERT_NE(f, nullptr);
                           rellenar(*f, {c.poligono, c.superficie, c.uhc, c.unidad, c.servicio});
                           f->fpIdParcela->setText(t("INV-2"));
                           f->fpDigOpc->setText(t("1"));
                           f->cboProductoC[1]->setCurrentIndex(1);
                           f->cboProductoC_Click(2);
                           f->cboVariedadC[1]->setCurrentIndex(2);
                           QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
                           // Read after Accept, while the accepted editor is still open inside the
                           // modal callback.
                           aceptado = mostrado(*f);
                       });
        ASSERT_TRUE(e.datos(RejillaExplotaciones).bCambio);

        ASSERT_TRUE(guardar.bGuardar(RejillaExplotaciones));
        const int fila = r(RejillaExplotaciones).filaActual();
        // filaActual counts from 1 and celda from 0, hence fila - 1.
        const qint64 clave = celda(RejillaExplotaciones, fila - 1, "CI_EXPLOTACION").toLongLong();
        // The parcels of the activity as stored.
        sec->TrataExplotacion();
        // Holds the found index plus one, so 0 means no reloaded row has the key.
        int guardada = 0;
        for (int i = 0; i < d(RejillaExplotaciones).lNumFilas && !guardada; ++i)
            if (celda(RejillaExplotaciones, i, "CI_EXPLOTACION").toLongLong() == clave)
                guardada = i + 1;
        ASSERT_GT(guardada, 0) << clave;
        // After saving and reloading, the row no longer carries a change mark.
        EXPECT_EQ(celda(RejillaExplotaciones, guardada - 1, "Modificada").toInt(), 0);
        r(RejillaExplotaciones).ponFilaActual(guardada);
        auto g = parcela(ModoDetalle::Cambiar);
        EXPECT_EQ(mostrado(*g), aceptado);
    }
}

}  // namespace
