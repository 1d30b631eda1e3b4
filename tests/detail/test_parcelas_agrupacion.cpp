// The grouping parcel editor over the grouping's parcels grid.
#include "CaminosAceptar.h"
#include "RejillasApi.h"

#include "common/Detalle.h"
#include "platform/widgets/Consulta.h"
#include "common/ui/frmLookUp.h"
#include "detail/ServiciosExplotacion.h"
#include "detail/ui/CamposUbicacion.h"
#include "detail/ui/EditoresDetalle.h"
#include "detail/ui/frmMostrarParcelas.h"
#include "platform/widgets/CampoTexto.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace pi;

namespace {

class ParcelasAgrupacion : public RejillasApi {
  protected:
    void SetUp() override {
        // Parcel 34: Zoe Abad's enclosure 41/912 6-17-3 in UHC Única.
        base.bd().exec(
            u("INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, "
              "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, "
              "CI_PRODUCTOR, CI_UHC) VALUES (3, 34, 41, 912, 6, 17, '3', 2.5, 'HAS.', "
              "14, 5)"));
        cargarParcelas();
    }

    std::unique_ptr<frmMostrarParcelas> parcela(int modo, const char* solicitud = "3") {
        auto f = std::make_unique<frmMostrarParcelas>();
        f->LetRejilla(&rejilla);
        f->LetModo(modo);
        f->LetCambio(false);
        f->LetCodSolicitud(u(solicitud));
        cargar(*f);
        return f;
    }
    // A complete new parcel of producer Zoe Abad.
    static void rellenar(frmMostrarParcelas& f) {
        f.fpCodPrv->setText(u("41"));
        f.fpCodMun->setText(u("912"));
        f.fpMunicipio->setText(u("Alcolar"));
        f.fpPoligono->setText(u("6"));
        f.fpParcela->setText(u("17"));
        f.fpRecinto->setText(u("3"));
        f.cboProductor->setCurrentIndex(
            f.cboProductor->findText(u("33333333P - Zoe Abad "), Qt::MatchStartsWith));
        f.fpSuperficie->setText(u("2,5000"));
        f.cboUnidad->setCurrentIndex(f.cboUnidad->findText(u("Hectáreas")));
    }
    // Parcel 31 as current row: Agrícola's enclosure 29/803 4-8-2, 1,25 ha, UHC Única.
    void enLa31() { rejilla.ponFilaActual(fila("codparc", 31)); }
};

TEST_F(ParcelasAgrupacion, AStoredRowOpensInItsFieldsWithTheRequestsLists) {
    enLa31();
    // The editor the request editor asks for by name.
    std::unique_ptr<EditorDetalle> e = CrearEditorDetalle(u("frmMostrarParcelas"), nullptr);
    auto* f = dynamic_cast<frmMostrarParcelas*>(e.get());
    ASSERT_NE(f, nullptr);
    f->LetRejilla(&rejilla);
    f->LetModo(ModoDetalle::Cambiar);
    f->LetCodSolicitud(u("3"));
    cargar(*f);
    EXPECT_EQ(f->windowTitle(), u("Mantenimiento de la Parcela"));
    EXPECT_EQ(f->fpCodPrv->text(), u("29"));
    EXPECT_EQ(f->fpProvincia->text(), u("Alcenda"));
    EXPECT_EQ(f->fpCodMun->text(), u("803"));
    EXPECT_EQ(f->fpMunicipio->text(), u("Peñarrubia"));
    EXPECT_EQ(f->fpRecinto->text(), u("2"));
    EXPECT_EQ(f->fpSuperficie->text(), u("1,2500"));
    EXPECT_EQ(f->cboUnidad->currentText(), u("Hectáreas"));
    EXPECT_EQ(f->cboUHC->currentText(), u("Única"));
    EXPECT_EQ(f->cboProductor->currentText(), u("B33333333 - Agrícola  "));
    // Only the request's stored producers, by name.
    ASSERT_EQ(f->cboProductor->count(), 2);
    EXPECT_EQ(f->cboProductor->itemText(1), u("33333333P - Zoe Abad "));
    EXPECT_FALSE(f->editado());
    f->close();

    auto v = parcela(ModoDetalle::Ver);
    EXPECT_EQ(v->windowTitle(), u("Detalle de la Parcela"));
    EXPECT_TRUE(enConsulta(v->fpCodPrv));
    EXPECT_TRUE(enConsulta(v->cboUHC));
    EXPECT_TRUE(v->cmdAceptar->isEnabled());
}

TEST_F(ParcelasAgrupacion, AcceptingANewParcelAppendsItWithItsKeys) {
    // A UHC chosen from the list has its key; a name typed, even an existing one, has none.
    struct {
        const char* uhc;
        int entrada;
        qint64 coduhc;
    } casos[] = {{"Única", 0, 5}, {"Única", -1, 0}, {"NUEVA", -1, 0}, {"", -1, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uhc);
        const int antes = rejilla.numFilas();
        auto f = parcela(ModoDetalle::Nuevo);
        rellenar(*f);
        f->cboUHC->setCurrentIndex(c.entrada);
        f->cboUHC->setEditText(u(c.uhc));
        f->cmdAceptar_Click();
        EXPECT_EQ(f->result(), QDialog::Accepted);
        EXPECT_TRUE(f->GetCambio());
        ASSERT_EQ(rejilla.numFilas(), antes + 1);
        EXPECT_EQ(rejilla.filaActual(), antes + 1);
        const int n = antes + 1;
        EXPECT_EQ(celda(n, "Modificada").toInt(), 1);
        EXPECT_EQ(celda(n, "codprov").toString(), u("41"));
        EXPECT_EQ(celda(n, "Provincia").toString(), u("Norvia"));
        EXPECT_EQ(celda(n, "codmuni").toString(), u("912"));
        EXPECT_EQ(celda(n, "Polígono").toString(), u("6"));
        EXPECT_EQ(celda(n, "recinto").toString(), u("3"));
        EXPECT_EQ(celda(n, "Superficie").toString(), u("2,5000"));
        EXPECT_EQ(celda(n, "codunidad").toString(), u("HAS."));
        EXPECT_EQ(celda(n, "Unidad medida").toString(), u("Hectáreas"));
        EXPECT_EQ(celda(n, "UHC").toString(), u(c.uhc));
        EXPECT_EQ(celda(n, "coduhc").toLongLong(), c.coduhc);
        EXPECT_EQ(celda(n, "codproductor").toLongLong(), 14);
        EXPECT_EQ(celda(n, "T_CIFNIF").toString(), u("33333333P"));
        EXPECT_EQ(celda(n, "Productor").toString(), u("Zoe Abad "));
    }
}

// A UHC name pasted with Ctrl+V from a spreadsheet cell, tab and line break included, comes
// into the parcel with blanks in their place and no other control character.
TEST_F(ParcelasAgrupacion, APastedUhcNameKeepsNoControlCharacter) {
    auto f = parcela(ModoDetalle::Nuevo);
    rellenar(*f);
    f->cboUHC->setCurrentIndex(-1);
    f->cboUHC->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f->cboUHC);
    QApplication::clipboard()->setText(u("ribera\talta\x1B\r\n"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Paste);
    EXPECT_EQ(f->cboUHC->currentText(), u("RIBERA ALTA "));
    f->cmdAceptar_Click();
    ASSERT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(celda(rejilla.filaActual(), "UHC").toString().trimmed(), u("RIBERA ALTA"));
}

TEST_F(ParcelasAgrupacion, TheChecksOfAcceptStopAtTheFirstMissingOrWrongValue) {
    struct {
        const char* nombre;
        std::function<void(frmMostrarParcelas&)> cambio;
        const char* mensaje;
        const char* campo;
    } casos[] = {
        {"province", [](auto& f) { f.fpCodPrv->clear(); }, "El campo Provincia es obligatorio.",
         "fpCodPrv"},
        {"foreign province", [](auto& f) { f.fpCodPrv->setText(u("29")); },
         "La provincia seleccionada no es una provincia brenoviana.", "fpCodPrv"},
        {"producer", [](auto& f) { f.cboProductor->setCurrentIndex(-1); },
         "El campo Productor es obligatorio.", "cboProductor"},
        {"zero", [](auto& f) { f.fpSuperficie->setText(u("0")); },
         "Debe introducir una Superficie de Dudozazera Varovodaz mayor que cero.", "fpSuperficie"},
        {"zero with decimals", [](auto& f) { f.fpSuperficie->setText(u("0,0000")); },
         "Debe introducir una Superficie de Dudozazera Varovodaz mayor que cero.", "fpSuperficie"},
        {"unit", [](auto& f) { f.cboUnidad->setCurrentIndex(-1); },
         "El campo Unidad medida es obligatorio.", "cboUnidad"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int antes = rejilla.numFilas();
        auto f = parcela(ModoDetalle::Nuevo);
        rellenar(*f);
        c.cambio(*f);
        guion->esperaMensaje(u(c.mensaje));
        f->cmdAceptar_Click();
        guion->verificar();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), u(c.campo));
        EXPECT_EQ(rejilla.numFilas(), antes);
    }
}

TEST_F(ParcelasAgrupacion, AGroupingWithoutStoredProducersOffersNone) {
    // A request code beyond 16 bits lists its own producers all the same.
    base.bd().exec(
        u("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, "
          "T_NOMBRE) VALUES (5000000000, 70000, '44444444A', 'Grande')"));
    auto g = parcela(ModoDetalle::Nuevo, "5000000000");
    ASSERT_EQ(g->cboProductor->count(), 1);
    EXPECT_EQ(g->valores().productor.entrada.clave, 0);
    g->cboProductor->setCurrentIndex(0);
    EXPECT_EQ(g->valores().productor.entrada.clave, 70000);
    g->close();

    auto f = parcela(ModoDetalle::Nuevo, "77");
    EXPECT_EQ(f->cboProductor->count(), 0);
    rellenar(*f);
    guion->esperaMensaje(u("El campo Productor es obligatorio."));
    f->cmdAceptar_Click();
    guion->verificar();
    EXPECT_TRUE(f->isVisible());
}

// Chooses row `fila` of the picker the field's button opens.
void elegir(CampoTexto* campo, int fila) {
    test::conModal([&] { emit campo->botonPulsado(); },
                   [=](QWidget* v) {
                       auto* grd = v->findChild<QTableView*>(u("grdLook"));
                       grd->selectRow(fila);
                       QTest::keyClick(grd, Qt::Key_Return);
                   });
    frmLookUp::Descargar();
}

TEST_F(ParcelasAgrupacion, TheLocationFieldsFollowTheProvince) {
    auto f = parcela(ModoDetalle::Nuevo);
    // Without a province, the list of every municipality of the region (Alcolar first) also
    // gives the province.
    elegir(f->fpCodMun, 0);
    QApplication::setActiveWindow(f.get());
    EXPECT_EQ(f->fpCodMun->text(), u("912"));
    EXPECT_EQ(f->fpMunicipio->text(), u("Alcolar"));
    EXPECT_EQ(f->fpCodPrv->text(), u("41"));
    EXPECT_EQ(f->fpProvincia->text(), u("Norvia"));
    // A province changed by hand takes the municipality away.
    f->fpCodPrv->setText(u("4"));
    EXPECT_EQ(f->fpCodMun->text(), QString());
    EXPECT_EQ(f->fpMunicipio->text(), QString());
    // A province of another region is refused on leaving, and keeps the focus.
    f->fpCodPrv->setText(u("29"));
    f->fpCodPrv->setFocus();
    QApplication::processEvents();
    guion->esperaMensaje(u("La provincia seleccionada no es una provincia brenoviana."));
    f->fpCodMun->setFocus();
    QApplication::processEvents();
    guion->verificar();
    EXPECT_TRUE(f->fpCodPrv->hasFocus());

    // A cadastral code the province lacks: its message, no name, the focus back.
    f->fpCodPrv->setText(u("41"));
    f->fpCodMun->setFocus();
    QApplication::processEvents();
    f->fpCodMun->setText(u("999"));
    f->fpMunicipio->setText(u("Otro"));
    guion->esperaMensaje(u("El codigo catastral que ha escrito no pertenece a ningún municipio"));
    f->fpPoligono->setFocus();
    QApplication::processEvents();
    guion->verificar();
    EXPECT_EQ(f->fpMunicipio->text(), QString());
    EXPECT_TRUE(f->fpCodMun->hasFocus());

    // The municipality list stopped by a province that does not exist: the next leave still
    // refuses the unknown code.
    f->fpCodPrv->setText(u("77"));
    f->fpCodMun->setText(u("999"));
    guion->esperaMensaje(u("Código de Provincia inexistente."));
    emit f->fpCodMun->botonPulsado();
    guion->verificar();
    QApplication::setActiveWindow(f.get());
    EXPECT_FALSE(f->ubicacion().bBuscandoMunicipio);
    EXPECT_FALSE(f->ubicacion().bAsignandoProvincia);
    f->fpCodPrv->setText(u("41"));
    f->fpCodMun->setFocus();
    QApplication::processEvents();
    f->fpCodMun->setText(u("999"));
    guion->esperaMensaje(u("El codigo catastral que ha escrito no pertenece a ningún municipio"));
    f->fpPoligono->setFocus();
    QApplication::processEvents();
    guion->verificar();
}

const QString kSuperficieMayor = QStringLiteral(
    "El valor del campo Superficie de Dudozazera Varovodaz no es válido. El valor "
    "máximo es 99.999,9999 (con una sola coma decimal).");

TEST_F(ParcelasAgrupacion, TheSurfaceShowsFourDecimalsWithGrouping) {
    auto f = parcela(ModoDetalle::Nuevo);
    f->fpSuperficie->setFocus();
    // More whole digits than the field's five are refused, not shifted into the decimals.
    QTest::keyClicks(f->fpSuperficie, u("1234567"));
    EXPECT_EQ(f->fpSuperficie->text(), u("1234567"));
    guion->esperaMensaje(kSuperficieMayor);
    salir(f->fpSuperficie);
    guion->verificar();
    EXPECT_EQ(f->fpSuperficie->text(), u("1234567"));
    EXPECT_EQ(QApplication::focusWidget(), f->fpSuperficie);
    f->fpSuperficie->clear();
    QTest::keyClicks(f->fpSuperficie, u("12345,67"));
    salir(f->fpSuperficie);
    EXPECT_EQ(f->fpSuperficie->text(), u("12.345,6700"));
    // A point typed becomes the decimal comma; letters and minus signs never get in.
    f->fpSuperficie->clear();
    f->fpSuperficie->setFocus();
    QTest::keyClicks(f->fpSuperficie, u("-a3.5"));
    EXPECT_EQ(f->fpSuperficie->text(), u("3,5"));
}

// A stored surface longer than what may be typed opens whole, survives leaving its field and
// is never written back unless the user changes it; what is typed keeps the field's limit.
class SuperficieGrande : public ParcelasAgrupacion {
  protected:
    void SetUp() override {
        base.bd().exec(
            u("INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
              "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR, CI_UHC) "
              "VALUES (3, 35, 41, 912, 6, 18, '1', 1234567.89, 'HAS.', 14, 5)"));
        ParcelasAgrupacion::SetUp();
    }
};

// A stored surface longer than the field shows whole; a view keeps it, while a change is
// accepted only with a surface the export file can hold, typed within the field's limit.
TEST_F(SuperficieGrande, AStoredSurfaceShowsWholeAndIsRewrittenOnlyWhenChanged) {
    const int fila35 = fila("codparc", 35);
    ASSERT_GT(fila35, 0);
    // The cell as a number, whatever form the grid's own update leaves it in.
    const auto superficie = [&] { return sFormatoSuperficie(celda(fila35, "Superficie"), 4); };
    const auto noCabe = [](const char* mide) {
        return u("La superficie no cabe en el fichero de exportación: mide %1 y el fichero "
                 "admite como máximo 999,999999 en su unidad.")
            .arg(u(mide));
    };
    rejilla.ponFilaActual(fila35);
    auto v = parcela(ModoDetalle::Ver);
    EXPECT_EQ(v->fpSuperficie->text(), u("1.234.567,8900"));
    salir(v->fpSuperficie);
    EXPECT_EQ(v->fpSuperficie->text(), u("1.234.567,8900"));
    v->cmdAceptar_Click();
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(superficie(), u("1.234.567,8900"));

    rejilla.ponFilaActual(fila35);
    auto g = parcela(ModoDetalle::Cambiar);
    EXPECT_EQ(g->fpSuperficie->text(), u("1.234.567,8900"));
    guion->esperaMensaje(noCabe("1234567,89 HAS."));
    g->cmdAceptar_Click();
    guion->verificar();
    EXPECT_NE(g->result(), QDialog::Accepted);
    EXPECT_EQ(QApplication::focusWidget(), g->fpSuperficie);
    // Typed at its end, nothing more gets in; typed over, the field's limit holds.
    g->fpSuperficie->end(false);
    QTest::keyClicks(QApplication::focusWidget(), u("5"));
    EXPECT_EQ(g->fpSuperficie->text(), u("1.234.567,8900"));
    g->fpSuperficie->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u("1234567890123"));
    EXPECT_EQ(g->fpSuperficie->text(), u("12345678901"));
    guion->esperaMensaje(kSuperficieMayor);
    salir(g->fpSuperficie);
    guion->verificar();
    EXPECT_EQ(g->fpSuperficie->text(), u("12345678901"));
    g->fpSuperficie->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u("12345,6789"));
    salir(g->fpSuperficie);
    EXPECT_EQ(g->fpSuperficie->text(), u("12.345,6789"));
    guion->esperaMensaje(noCabe("12345,6789 HAS."));
    g->cmdAceptar_Click();
    guion->verificar();
    EXPECT_NE(g->result(), QDialog::Accepted);
    g->fpSuperficie->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), u("999,9999"));
    g->cmdAceptar_Click();
    EXPECT_EQ(g->result(), QDialog::Accepted);
    EXPECT_EQ(celda(fila35, "Superficie").toString(), u("999,9999"));
}

TEST_F(ParcelasAgrupacion, ARefusedLocationPutsBackWhatItChanged) {
    // The grid refuses enclosure 99.
    conRechazo([](const QString& clave, const QVariant& v) {
        return clave == u("recinto") && v.toString() == u("99");
    });
    enLa31();
    const int fila31 = rejilla.filaActual();

    // A change: the location back as it was, nothing else written, the row marked changed.
    auto f = parcela(ModoDetalle::Cambiar);
    f->fpCodPrv->setText(u("41"));
    f->fpCodMun->setText(u("905"));
    f->fpMunicipio->setText(u("Villaverde"));
    f->fpPoligono->setText(u("5"));
    f->fpRecinto->setText(u("99"));
    f->fpSuperficie->setText(u("9,0000"));
    f->cmdAceptar_Click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->fpRecinto);
    EXPECT_EQ(rejilla.filaActual(), fila31);
    EXPECT_EQ(celda(fila31, "codprov").toLongLong(), 29);
    EXPECT_EQ(celda(fila31, "Provincia").toString(), u("Alcenda"));
    EXPECT_EQ(celda(fila31, "codmuni").toLongLong(), 803);
    EXPECT_EQ(celda(fila31, "Municipio").toString(), u("Peñarrubia"));
    EXPECT_EQ(celda(fila31, "Polígono").toLongLong(), 4);
    EXPECT_EQ(celda(fila31, "recinto").toString(), u("2"));
    EXPECT_EQ(vDameValorR(rejilla, u("Superficie")).toString(), u("1,2500"));
    EXPECT_EQ(celda(fila31, "Modificada").toInt(), 2);
    // Corrected, it is accepted.
    f->fpRecinto->setText(u("7"));
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(celda(fila31, "recinto").toString(), u("7"));
    EXPECT_EQ(celda(fila31, "codmuni").toString(), u("905"));
    EXPECT_EQ(celda(fila31, "Superficie").toString(), u("9,0000"));

    // A new row refused: no row stays, the row that was current is current again.
    rejilla.ponFilaActual(1);
    const int filas = rejilla.numFilas();
    auto g = parcela(ModoDetalle::Nuevo);
    rellenar(*g);
    g->fpRecinto->setText(u("99"));
    g->cmdAceptar_Click();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(rejilla.numFilas(), filas);
    EXPECT_EQ(datos.lNumFilas, filas);
    EXPECT_EQ(rejilla.filaActual(), 1);
    EXPECT_FALSE(rejilla.permitirAnadir());
    g->cmdSalir_Click();
    EXPECT_FALSE(g->GetCambio());
}

TEST_F(ParcelasAgrupacion, ViewingLeavesTheRowAsItIs) {
    const int fila34 = fila("codparc", 34);
    rejilla.ponFilaActual(fila34);
    const auto celdas = [&] {
        QStringList l;
        for (int c = 1; c <= rejilla.numColumnas(); ++c) l << rejilla.valor(c).toString();
        return l;
    };
    const QStringList antes = celdas();
    // Not even offered to the grid's checks, which would refuse it.
    conRechazo([](const QString&, const QVariant&) { return true; });
    auto f = parcela(ModoDetalle::Ver);
    f->cmdAceptar_Click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_FALSE(f->GetCambio());
    EXPECT_EQ(rejilla.filaActual(), fila34);
    EXPECT_EQ(celdas(), antes);
}

// Every way of accepting checks the surface still being typed, five whole digits at most and
// one decimal comma, before the parcel's own rules (whose "mayor que cero" would mislead).
TEST_F(ParcelasAgrupacion, EveryWayOfAcceptingChecksTheSurfaceStillBeingTyped) {
    using namespace caminos_aceptar;
    for (const char* texto : {"123456789,5", "1,2500,5"}) {
        SCOPED_TRACE(texto);
        for (const Camino camino : kCaminos) {
            const int filas = rejilla.numFilas();
            auto f = parcela(ModoDetalle::Nuevo);
            rellenar(*f);
            rechazaLoTecleado(*f, f->fpSuperficie, u(texto),
                              u("Superficie de Dudozazera Varovodaz no es válido. El valor "
                                "máximo es 99.999,9999"),
                              camino, *guion);
            EXPECT_EQ(rejilla.numFilas(), filas);
            f->cmdSalir_Click();
        }
    }
}

}  // namespace
