// The documents tab on screen: the declaration's controls mark the request changed, the
// layout follows kind and option, and a click on Presentado ticks the document today.
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Drives the operator form frmRegistroOperador on screen over an opened test database. The fixture
// sets the global request type to 1 and replaces the document skeleton with documents 8 and 29 for
// kind and operation 'M', marked 'G'. Each test builds its form through editor(), which sets the
// activity kind before anything is configured or loaded. The tests then act on named child
// controls and read the results back through the form's estado() and its documents grid.
class PestanaDocumentos : public ::testing::Test {
  protected:
    PestanaDocumentos() {
        // Set before any form exists; the destructor puts it back to 0 so it does not carry into
        // other tests.
        gTipoSolicitud = 1;
        // Only active documents 8 and 29 are copied, and N_ORDEN takes the document number, so 8
        // lists before 29 and a load for kind 'M' gives two rows, which the click test relies on.
        base.bd().exec(QStringLiteral(
            "DELETE FROM ESQUELETOS_DOCS; DELETE FROM SOL_DOCUMENTOS;"
            "INSERT INTO ESQUELETOS_DOCS (C_TIPO_SOLICITUD, C_TIPOOPER, C_DOCUMENTO, N_ORDEN, "
            "L_OBLIGATORIO, T_API) SELECT 'M', 'M', C_DOCUMENTO, C_DOCUMENTO, 'G', 'N' "
            "FROM DOCUMENTOS WHERE C_DOCUMENTO IN (8, 29) AND L_ACTIVO = 'S';"));
    }
    ~PestanaDocumentos() override { gTipoSolicitud = 0; }

    // The kind is set right after construction, before any Configurar or Cargar call, since the
    // layout checked below changes with the kind.
    std::unique_ptr<frmRegistroOperador> editor(const char* tipo) {
        auto f = std::make_unique<frmRegistroOperador>();
        f->tipoActividad(QString::fromLatin1(tipo));
        return f;
    }

    // Declared before guion, so the database is opened first and closed last; the constructor body
    // already uses it.
    test::BaseAbierta base;
    test::GuionInstalado guion;
};

TEST_F(PestanaDocumentos, CadaControlDeLaDeclaracionMarcaElCambio) {
    auto f = editor("O");
    const char* const controles[] = {
        "SSCheckESTATUTOS",   "SSCheckCONSEJO",     "SSCheckREPRESENTANTE",
        "SSCheckSOCIALES",    "SSCheckPRODUCTORES", "SSCheckPARCELAS",
        "SSCheckSSTT",        "SSCheckENTIDAD",     "SSCheckCULTIVOS",
        "SSCheckOTRAS",       "SSDOCESTATUTOS",     "SSDOCCONSEJO",
        "SSDOCREPRESENTANTE", "SSDOCCONTRATO",      "SSDOCZERVAMOVIL",
        "SSDOCAUDITORIA",     "SSDOCSSTT",          "SSDOCOTRAS",
        "txtOtras",           "txtModificaciones",  "txtOtras2"};
    // Both flags are cleared on each pass, so each control must raise them by itself rather than
    // inherit them from the one before.
    for (const char* nombre : controles) {
        f->estado().datos(RejillaDocumentos).bCambio = false;
        f->estado().bCambioSolicitud() = false;
        QWidget* w = f->control(nombre);
        ASSERT_NE(w, nullptr) << nombre;
        // Check boxes are clicked, which toggles them whatever their start state; the other names
        // get "x" through whichever edit class they turn out to be.
        if (auto* c = qobject_cast<QCheckBox*>(w))
            c->click();
        else if (auto* l = qobject_cast<QLineEdit*>(w))
            l->setText(QStringLiteral("x"));
        else
            qobject_cast<QPlainTextEdit*>(w)->setPlainText(QStringLiteral("x"));
        EXPECT_TRUE(f->estado().datos(RejillaDocumentos).bCambio) << nombre;
        EXPECT_TRUE(f->estado().bCambioSolicitud()) << nombre;
    }
}

TEST_F(PestanaDocumentos, LaDisposicionSigueAlTipoYLaOpcion) {
    auto o = editor("O");
    o->findChild<QRadioButton*>(QStringLiteral("Option1"))->setChecked(true);
    o->ConfigurarDocumentos();
    EXPECT_FALSE(o->control("fraModificaciones")->isHidden());
    EXPECT_FALSE(o->control("fraModificaciones")->isEnabled()) << "registration: not editable";
    EXPECT_TRUE(o->control("fraDocumentos")->isHidden()) << "the grid is collapsed for kind O";
    EXPECT_TRUE(o->control("fpInfAdicional")->isHidden());
    // Switching to Option2 and configuring again must enable the modifications panel.
    o->findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);
    o->ConfigurarDocumentos();
    EXPECT_TRUE(o->control("fraDocumentosModificaciones")->isEnabled());

    // A check that refuses on a missing document leaves the grid reachable.
    o->MostrarDocumentosParaCorregir();
    EXPECT_FALSE(o->control("fraDocumentos")->isHidden());
    EXPECT_TRUE(o->control("fraDocumentos")->isEnabled());
    // More than 100 pixels tall, so rows can be seen, where the kind 'O' layout above keeps the
    // grid collapsed.
    EXPECT_GT(o->seccion(RejillaDocumentos)->rejilla()->minimumHeight(), 100);
    o->ConfigurarDocumentos();
    EXPECT_TRUE(o->control("fraDocumentos")->isHidden()) << "the layout returns";

    // Kind 'M' uses the opposite layout: no modifications box, while the grid and the additional
    // information are shown.
    auto m = editor("M");
    m->ConfigurarDocumentos();
    EXPECT_TRUE(m->control("fraModificaciones")->isHidden());
    EXPECT_FALSE(m->control("fraDocumentos")->isHidden());
    EXPECT_FALSE(m->control("lblInfAdicional")->isHidden());
    EXPECT_FALSE(m->control("fpInfAdicional")->isHidden());
}

TEST_F(PestanaDocumentos, UnClicEnPresentadoMarcaHoyYMuestraLaInformacion) {
    auto f = editor("M");
    const QDate hoy(2026, 3, 9);
    // The state's clock is replaced so the ticked date can be compared with a known day instead of
    // the real one.
    f->estado().reloj = [&] { return QDateTime(hoy, QTime(10, 0)); };
    f->ponTexto(QStringLiteral("fpCodigo"), QStringLiteral("123"));
    // With Option2 checked the modification texts are used, which is why the final text ends with
    // the modification suffix.
    f->findChild<QRadioButton*>(QStringLiteral("Option2"))->setChecked(true);
    f->ConfigurarDocumentos();
    f->CargarDocumentos();
    RejillaTabla* jgr = f->seccion(RejillaDocumentos)->rejilla();
    // Two rows: the fixture's skeleton documents 8 and 29.
    ASSERT_EQ(jgr->numFilas(), 2);
    f->show();
    // The click needs real geometry, so the window must be shown and exposed and the documents
    // tab, index 2, made current before visualRect is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->control<QTabWidget>("vsSolicitudes")->setCurrentIndex(2);

    // Row 2 is document 29: ticked by a click on its Presentado box.
    const QModelIndex celda =
        jgr->model()->index(1, jgr->posicionColumna(QStringLiteral("Presentado")) - 1);
    jgr->scrollTo(celda);
    const QRect r = jgr->visualRect(celda);
    // On its box, at the left of the cell.
    const int caja = jgr->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // The point is 4 pixels in from the cell's left edge plus half the indicator width, the middle
    // of the check box.
    QTest::mouseClick(jgr->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + 4 + caja / 2, r.center().y()));
    // The tick sits in a pending row edit until confirmed; only then is it in the matrix read
    // below.
    ConfirmarFilaPendiente(*jgr);
    const DatosRejilla& d = f->estado().datos(RejillaDocumentos).datos;
    EXPECT_EQ(d.matriz(d.columna(QStringLiteral("Presentado")), 1).toInt(), 1);
    EXPECT_EQ(d.matriz(d.columna(QStringLiteral("Fecha")), 1).toDate(), hoy);
    EXPECT_TRUE(f->estado().datos(RejillaDocumentos).bCambio);
    EXPECT_TRUE(f->texto(QStringLiteral("fpInfAdicional"))
                    .endsWith(QStringLiteral(" o solicite modificación de Servicios Técnicos.")));

    // Document 8 made obligatory and not presented: a refusing check brings the user to it.
    DatosRejilla& datos = f->estado().datos(RejillaDocumentos).datos;
    // Matrix row 0 is document 8; filaActual counts from 1, so expecting 1 means the cursor landed
    // on that same row.
    datos.matriz(datos.columna(QStringLiteral("Obligatorio")), 0) = 1;
    f->MostrarDocumentosParaCorregir();
    EXPECT_EQ(jgr->filaActual(), 1);
    // Cleared before close so the form closes with no pending request changes.
    f->estado().bCambioSolicitud() = false;
    f->close();
}

}  // namespace
