/*
 * Exercises the form validation helpers against a request header built in the fixture. Validar
 * walks a form or a container, writes each coded field's description and stops at the first
 * failure, moving the tab and the focus there. bValidarControl checks one required control, and
 * bValidarAntesDeGuardar runs the focused field's own check before saving. Each test starts from
 * codes that exist, with the name field focused and gValidacionCorrecta true. Before the call that
 * should raise a message or an error, each test announces it to guion.
 */
#include "common/Busqueda.h"
#include "common/DatosRejilla.h"
#include "common/ui/Validacion.h"
#include "platform/widgets/CampoEntero.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Pestanas.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace pi;

namespace {

// A request header of the tests' own: the holder's address on the first tab, the notification
// address in a frame on the second with a date and a number, and a grid below the tabs.
class Cabecera : public ::testing::Test {
  protected:
    void SetUp() override {
        form.setObjectName(QStringLiteral("frmPrueba"));
        // The tabs go into the form's layout first, and the grid is appended under them further
        // down.
        auto* capa = new QVBoxLayout(&form);
        capa->addWidget(pestanas);
        QWidget* titular = pagina(QStringLiteral("Titular"));
        QWidget* notificacion = pagina(QStringLiteral("Notificación"));
        // The frame sits on the second tab, so a failure inside it must switch pestanas to index
        // 1. It is also the container that one test passes to Validar on its own.
        marco = new QGroupBox(notificacion);
        marco->setObjectName(QStringLiteral("frNotificacion"));
        notificacion->layout()->addWidget(marco);
        new QVBoxLayout(marco);

        // The label is a '|'-separated description of the lookup. Its last part names the field
        // that the first test expects to receive the description found.
        codPrv = campo(titular, "fpCodPrv",
                       "Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia");
        campo(titular, "fpProvincia");
        codMun =
            campo(titular, "fpCodMun",
                  "Municipio:|MUNICIPIOS|fpCodPrv|C_PROVINCIA,C_MUNICIPIO|D_MUNICIPIO|fpMunicipio");
        campo(titular, "fpMunicipio");
        nombre = campo(titular, "fpNombre");
        // The notification province uses the same lookup but names fpProvincia_Not, so each
        // province code fills its own description field.
        codPrvNot = campo(marco, "fpCodPrv_Not",
                          "Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia_Not");
        campo(marco, "fpProvincia_Not");
        fecha = new CampoFecha(marco, QStringLiteral("fpFecha"));
        numero = new CampoEntero(marco, QStringLiteral("fpNRegistro"));
        marco->layout()->addWidget(fecha);
        marco->layout()->addWidget(numero);
        casilla = new QCheckBox(QStringLiteral("Acepto"), titular);
        casilla->setObjectName(QStringLiteral("chkAcepto"));
        titular->layout()->addWidget(casilla);

        rejilla = new RejillaTabla(&form, QStringLiteral("jgrUHC"));
        capa->addWidget(rejilla);
        rejilla->anadirColumna(QStringLiteral("CI_UHC"));
        rejilla->anadirColumna(QStringLiteral("D_UHC"));
        // lNumColumnas is set to the grid's two columns before the single row (3, "UHC Norte") is
        // appended. ponNumFilas(1) then makes that row visible in the grid.
        datos.lNumColumnas = 2;
        AgregarFilaMatriz({3, QStringLiteral("UHC Norte")}, datos);
        rejilla->ponDatos(&datos);
        rejilla->ponNumFilas(1);

        // These codes exist, so a plain Validar passes, and each test breaks only what it means to
        // test.
        codPrv->setText(QStringLiteral("41"));
        codMun->setText(QStringLiteral("12"));
        codPrvNot->setText(QStringLiteral("29"));
        // hasFocus checks only mean something in an active window. The ASSERT ends the test at
        // once if the window never becomes active.
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        nombre->setFocus();
        // gValidacionCorrecta is global, so it is reset here before every test. Otherwise a test
        // that clears it would leak into the next one.
        gValidacionCorrecta = true;
    }

    // The page is created without a parent and becomes the tab widget's child through addTab. Its
    // own vertical layout is what campo and the frame reach through layout().
    QWidget* pagina(const QString& titulo) {
        auto* p = new QWidget;
        new QVBoxLayout(p);
        pestanas->addTab(p, titulo);
        return p;
    }
    // Creates a text field named nombreCampo on padre, sets its label and appends it to padre's
    // layout. The label is empty for plain fields, and padre must already have a layout.
    CampoTexto* campo(QWidget* padre, const char* nombreCampo, const char* etiqueta = "") {
        auto* c = new CampoTexto(padre, QString::fromUtf8(nombreCampo));
        c->ponEtiqueta(QString::fromUtf8(etiqueta));
        padre->layout()->addWidget(c);
        return c;
    }
    // Searches the whole form by object name. The name must be one built in SetUp, because the
    // result is used without a check.
    QString texto(const char* nombreCampo) {
        return form.findChild<CampoTexto*>(QString::fromUtf8(nombreCampo))->text();
    }

    // These members are declared before form, so they are destroyed after it and outlive every
    // widget in it.
    test::BaseAbierta base;
    test::GuionInstalado guion;
    QWidget form;
    // Built in the member initializer as a child of form, so it exists before SetUp puts it into
    // the layout.
    Pestanas* pestanas = new Pestanas(&form, QStringLiteral("tabCabecera"));
    QGroupBox* marco = nullptr;
    CampoTexto* codPrv = nullptr;
    CampoTexto* codMun = nullptr;
    CampoTexto* nombre = nullptr;
    CampoTexto* codPrvNot = nullptr;
    CampoFecha* fecha = nullptr;
    CampoEntero* numero = nullptr;
    QCheckBox* casilla = nullptr;
    RejillaTabla* rejilla = nullptr;
    DatosRejilla datos;
};

// With valid codes, a date and a number, Validar returns true. It writes each description into the
// field its label names, on both tabs and in the frame.
TEST_F(Cabecera, ValidarBuscaCadaCodigoYEscribeSusDescripciones) {
    fecha->ponValor(QDate(2024, 3, 5));
    numero->setText(QStringLiteral("41000001"));
    EXPECT_TRUE(Validar(&form));
    EXPECT_EQ(texto("fpProvincia"), QStringLiteral("Norvia"));
    EXPECT_EQ(texto("fpMunicipio"), QStringLiteral("Alcolar"));
    EXPECT_EQ(texto("fpProvincia_Not"), QStringLiteral("Alcenda"));
}

// The notification code is the first failure. The tab switches to index 1 and that field takes the
// focus, while its description stays empty.
TEST_F(Cabecera, ElPrimerFalloRecibeElFocoYLosDemasNoSeMiran) {
    codPrvNot->setText(QStringLiteral("9'9"));
    numero->setText(QStringLiteral("12a"));  // later on the form: never reached
    guion->esperaMensaje(QStringLiteral("Código de Provincia inexistente."));
    EXPECT_FALSE(Validar(&form));
    EXPECT_EQ(pestanas->currentIndex(), 1);
    EXPECT_TRUE(codPrvNot->hasFocus());
    EXPECT_EQ(texto("fpProvincia_Not"), QString());
}

// Given only the frame, Validar leaves the first tab's unknown code 99 unchecked and passes. A
// malformed number inside the frame still fails and takes the focus.
TEST_F(Cabecera, LosCodigosSoloDentroDelContenedorLoDemasEnTodoElFormulario) {
    codPrv->setText(QStringLiteral("99"));  // outside the frame: not looked up
    EXPECT_TRUE(Validar(marco));
    numero->setText(QStringLiteral("12a"));
    guion->esperaMensaje(QStringLiteral("Número incorrecto"));
    EXPECT_FALSE(Validar(marco));
    EXPECT_TRUE(numero->hasFocus());
}

// A caption without its colon is reported as an error naming the form, the routine and the field,
// and Validar returns false.
TEST_F(Cabecera, UnaDescripcionSinDosPuntosTerminaEnElInforme) {
    codMun->ponEtiqueta(
        QStringLiteral("Municipio|MUNICIPIOS|fpCodPrv|C_PROVINCIA,C_MUNICIPIO|"
                       "D_MUNICIPIO|fpMunicipio"));
    guion->esperaError(QStringLiteral("frmPrueba Validar fpCodMun 5"));
    EXPECT_FALSE(Validar(&form));
}

// The grid's after-update handler clears gValidacionCorrecta. Validar reads the refusal from that
// flag, returns false and leaves the focus on the grid.
TEST_F(Cabecera, UnaRejillaQueRechazaSuFilaDetieneValidar) {
    rejilla->eventos().despuesActualizar = [] { gValidacionCorrecta = false; };
    rejilla->ponFilaActual(1);
    // Changes row 1's description, so the grid has a row for the handler to refuse.
    ASSERT_TRUE(MeteValorR(*rejilla, QStringLiteral("D_UHC"), QStringLiteral("UHC Sur")));
    EXPECT_FALSE(Validar(&form));
    EXPECT_FALSE(gValidacionCorrecta);
    EXPECT_TRUE(rejilla->hasFocus());
}

// The required message is built from the caption passed in.
TEST_F(Cabecera, CamposObligatorios) {
    guion->esperaMensaje(QStringLiteral("El campo Nombre del titular es obligatorio."));
    pestanas->setCurrentIndex(1);
    // With tab 1 showing, the failing check moves back to tab 0 and focuses the empty name.
    EXPECT_FALSE(bValidarControl(nombre, QStringLiteral("Nombre del titular")));
    EXPECT_TRUE(nombre->hasFocus());
    EXPECT_EQ(pestanas->currentIndex(), 0);
    // Blanks alone, non-breaking ones too, are no name.
    nombre->setText(QStringLiteral(" \t\u00A0 "));
    guion->esperaMensaje(QStringLiteral("El campo Nombre del titular es obligatorio."));
    EXPECT_FALSE(bValidarControl(nombre, QStringLiteral("Nombre del titular")));
    nombre->setText(QStringLiteral("Ana"));
    EXPECT_TRUE(bValidarControl(nombre, QStringLiteral("Nombre del titular")));

    guion->esperaMensaje(QStringLiteral("El campo Declaración debe estar marcado."));
    // A check box counts as filled only when checked.
    EXPECT_FALSE(bValidarControl(casilla, QStringLiteral("Declaración")));
    casilla->setChecked(true);
    EXPECT_TRUE(bValidarControl(casilla, QStringLiteral("Declaración")));

    // A typed date field is required like any text; its picker always passes.
    guion->esperaMensaje(QStringLiteral("El campo Fecha es obligatorio."));
    EXPECT_FALSE(bValidarControl(fecha, QStringLiteral("Fecha")));
    EXPECT_TRUE(fecha->hasFocus());
    fecha->ponValor(QDate(2024, 3, 5));
    EXPECT_TRUE(bValidarControl(fecha, QStringLiteral("Fecha")));
    // Built here on the frame with no value set, and still expected to pass.
    SelectorFecha selector(marco, QStringLiteral("dtpFecha"));
    EXPECT_TRUE(bValidarControl(&selector, QStringLiteral("Fecha")));
}

TEST_F(Cabecera, UnaFechaEscritaQueNoEsFechaDetieneValidar) {
    // The cases are an impossible day, a two-digit year and single-digit parts. fechaValida must
    // reject each one, and Validar must stop on the date in tab 1.
    for (const char* escrita : {"31/02/2024", "12/03/20", "1/1/1"}) {
        SCOPED_TRACE(escrita);
        fecha->setText(QString::fromLatin1(escrita));
        EXPECT_FALSE(fecha->fechaValida());
        guion->esperaMensaje(QStringLiteral("Fecha incorrecta."));
        EXPECT_FALSE(Validar(&form));
        EXPECT_TRUE(fecha->hasFocus());
        EXPECT_EQ(pestanas->currentIndex(), 1);
    }
    // Clearing must leave texto() truly empty, not a bare mask, and that empty date passes.
    fecha->setText({});
    EXPECT_EQ(fecha->texto(), QString());
    EXPECT_TRUE(Validar(&form)) << "an empty date passes";
    // A leap day passes, and valor() reads it back as a QDate.
    fecha->setText(QStringLiteral("29/02/2024"));
    EXPECT_TRUE(Validar(&form));
    EXPECT_EQ(fecha->valor(), QVariant(QDate(2024, 2, 29)));
}

TEST_F(Cabecera, UnCampoRechazadoAlGuardarDetieneSoloEseGuardado) {
    // The field's own check sets cancelar and clears the global flag when CompruebaCodigo finds no
    // such province.
    codPrv->alValidar() = [&](bool& cancelar) {
        if (!CompruebaCodigo(&form, codPrv, false, false, QStringLiteral("Provincia"))) {
            cancelar = true;
            gValidacionCorrecta = false;
        }
    };
    codPrv->setText(QStringLiteral("99"));
    codPrv->setFocus();
    guion->esperaMensaje(QStringLiteral("Código de Provincia inexistente."));
    EXPECT_FALSE(bValidarAntesDeGuardar(&form));
    EXPECT_TRUE(gValidacionCorrecta);  // set again for the next pass

    codPrv->setText(QStringLiteral("41"));
    // With 41 the field check passes, and the description is written as in a full Validar.
    EXPECT_TRUE(bValidarAntesDeGuardar(&form));
    EXPECT_EQ(texto("fpProvincia"), QStringLiteral("Norvia"));

    codPrvNot->setText(QStringLiteral("98"));  // the focused field passes, the form does not
    guion->esperaMensaje(QStringLiteral("Código de Provincia inexistente."));
    EXPECT_FALSE(bValidarAntesDeGuardar(&form));
    EXPECT_TRUE(gValidacionCorrecta);
}

}  // namespace
