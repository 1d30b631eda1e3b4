// The header fields on screen: lookups, checks, pickers, the address copy, the request data
// and the API mark.
#include "app/Globales.h"
#include "common/Busqueda.h"
#include "common/ColoresCampo.h"
#include "common/DatosRejilla.h"
#include "common/ui/frmLookUp.h"
#include "operator/CamposCabecera.h"
#include "operator/CargaSecciones.h"
#include "operator/ui/SeccionRejilla.h"
#include "operator/ui/frmRegistroOperador.h"
#include "platform/rejilla/MatrizRejilla.h"
#include "platform/widgets/CampoFecha.h"
#include "platform/widgets/CampoTexto.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/RejillaTabla.h"
#include "support/BaseAbierta.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The editor whose deletions of activities and producers are those of the database, one row
// a call, and can be made to fail at a given call.
class EditorApi : public frmRegistroOperador {
  public:
    // Stands in for one activity deletion. The caller must pass sinPreguntar as true. The call
    // count is raised before the comparison, so calls are numbered 1, 2 and so on. A fallarEn of 0
    // therefore never matches. With fallarEn at 2, the first call deletes a row and the second
    // returns false before deleting anything.
    bool BorrarActividad(bool sinPreguntar) override {
        EXPECT_TRUE(sinPreguntar);
        if (++borradas == fallarEn) return false;
        // Removes only the lowest rowid of request 1, so each successful call takes one row.
        // Reloading the activity grid afterwards keeps the editor's row count in step with the
        // table.
        gBaseDatos->execute(QStringLiteral(
            "DELETE FROM SOL_ACTIVIDADES WHERE rowid = (SELECT MIN(rowid) FROM SOL_ACTIVIDADES "
            "WHERE CI_SOLICITUD = 1)"));
        recargar(RejillaActividades);
        return true;
    }
    // Counts its calls and removes every producer of request 1 in one statement. It then reloads
    // the producer grid so the editor sees the empty table.
    bool BorrarProductores() override {
        ++productores;
        gBaseDatos->execute(
            QStringLiteral("DELETE FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 1"));
        recargar(RejillaProductores);
        return true;
    }
    // Loading and arranging documents are only counted here, so a test can check that each
    // happened exactly once.
    void CargarDocumentos() override { ++documentosCargados; }
    void ConfigurarDocumentos() override { ++documentosDispuestos; }
    // Refills a section's grid from that section's stored data and passes on its change flag. It
    // is needed after the table under a grid is changed behind the editor's back.
    void recargar(int numero) {
        DatosSeccion& d = estado().datos(numero);
        CargajgrRejilla(estado(), *this, *seccion(numero)->rejilla(), d.datos, numero, d.bCambio);
    }
    // Number of BorrarActividad calls so far, including a call that fails. It is reset by hand
    // between runs.
    int borradas = 0;
    // The call number at which BorrarActividad fails, counted from 1. Zero means no call fails.
    int fallarEn = 0;
    // Number of BorrarProductores calls.
    int productores = 0;
    int documentosCargados = 0;
    int documentosDispuestos = 0;
};

// Each test gets an opened production request, with gTipoSolicitud set to 1 before loading. The
// inserts add province 4 and two municipalities: number 7 in province 29 named O'Grove, and number
// 12 in province 4. Members are built in declaration order, so the database and the message script
// exist before the editor's constructor runs, and the editor is destroyed first.
class Campos : public ::testing::Test {
  protected:
    Campos() {
        gTipoSolicitud = 1;
        base.bd().exec(QStringLiteral(
            "INSERT INTO PROVINCIAS VALUES (4, 'Cuatro', 'N');"
            "INSERT INTO MUNICIPIOS VALUES (29, 7, 807, 'O''Grove'), (4, 12, 412, 'Doce');"
            // The sample requests read as APIs: an API's titled operator would be deleted on
            // opening, so the first service is the applicant's own staff here.
            "UPDATE SOL_SERVICIOS_TECNICOS SET T_TIPO = 'C' WHERE CI_SERTEC = 7;"));
        // The activity type is set before Form_Load. Stopping reloj1 afterwards keeps its timer
        // from firing in the middle of a test.
        f.tipoActividad(QStringLiteral("O"));
        f.Form_Load();
        f.reloj1->stop();
    }
    // Puts the global request type back so the next test starts from 0.
    ~Campos() override { gTipoSolicitud = 0; }

    CampoTexto* campo(const char* n) { return f.control<CampoTexto>(n); }
    void pon(const char* n, const QString& t) { f.ponTexto(QString::fromLatin1(n), t); }
    QString texto(const char* n) { return f.texto(QString::fromLatin1(n)); }
    // Runs the field's validation handler with cancel cleared. A true result means the field
    // refused its value.
    bool validar(const char* n) {
        bool cancelar = false;
        campo(n)->alValidar()(cancelar);
        return cancelar;
    }
    // Emitting the lost-focus signal acts as if the user left the field. The tests check
    // zero-filling after this call.
    void salir(const char* n) { emit campo(n)->focoPerdido(); }
    // Presses the field's lookup button; `actuar` handles the picker.
    void buscar(const char* n, const std::function<void(QWidget*)>& actuar) {
        // The button opens a modal picker, so the press runs inside test::conModal and actuar is
        // handed the picker window.
        test::conModal([&] { emit campo(n)->botonPulsado(); }, actuar);
    }
    // Escape on the picker's grdLook grid closes it without a choice.
    static void cerrar(QWidget* v) {
        QTest::keyClick(v->findChild<QTableView*>(QStringLiteral("grdLook")), Qt::Key_Escape);
    }
    // A request with unsaved changes.
    void cambiada() { f.estado().MarcarCambio(); }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    EditorApi f;
};

// The holder's and the notification address field sets, so each address test runs once per set.
const Domicilio* const kDirecciones[] = {&kDomicilioTitular, &kDomicilioNotificacion};

}  // namespace

// The CIF field takes 9 characters and the notification address 70. Codes and phone numbers take
// digits only, the certification body takes any text, and its description is read-only. The
// community code starts as "01".
TEST_F(Campos, TheFieldsTakeTheirLimits) {
    EXPECT_EQ(campo("fpCifNif")->maxLength(), 9);
    EXPECT_EQ(campo("fpDomicilio_Not")->maxLength(), 70);
    EXPECT_TRUE(campo("fpCodMun")->soloDigitos());
    EXPECT_TRUE(campo("fpTfno_Not")->soloDigitos());
    EXPECT_FALSE(campo("fpEntCert_NC")->soloDigitos());
    EXPECT_TRUE(campo("fpDesEntCer")->isReadOnly());
    EXPECT_EQ(texto("fpCodComu"), QStringLiteral("01"));
}

TEST_F(Campos, ProvinceAndMunicipalityOfBothAddresses) {
    for (const Domicilio* a : kDirecciones) {
        const Domicilio& d = *a;
        SCOPED_TRACE(d.provincia);
        // A province change empties the municipality; an empty one also the province's name.
        pon(d.provincia, QStringLiteral("41"));
        pon(d.nombreProvincia, QStringLiteral("Norvia"));
        pon(d.municipio, QStringLiteral("005"));
        pon(d.nombreMunicipio, QStringLiteral("Villaverde"));
        // Moving from 41 to 29 empties the municipality and its name. The province name typed
        // earlier is kept until the code itself is emptied.
        pon(d.provincia, QStringLiteral("29"));
        EXPECT_EQ(texto(d.municipio), QString());
        EXPECT_EQ(texto(d.nombreMunicipio), QString());
        EXPECT_EQ(texto(d.nombreProvincia), QStringLiteral("Norvia"));
        pon(d.provincia, QString());
        EXPECT_EQ(texto(d.nombreProvincia), QString());

        // "4" left gives "04" and its name.
        pon(d.provincia, QStringLiteral("4"));
        EXPECT_FALSE(validar(d.provincia));
        salir(d.provincia);
        // The value is accepted by validation, and the zero-fill to two digits shows after leaving
        // the field.
        EXPECT_EQ(texto(d.provincia), QStringLiteral("04"));
        EXPECT_EQ(texto(d.nombreProvincia), QStringLiteral("Cuatro"));

        // A municipality number with no province: the first with that number, its province.
        pon(d.provincia, QString());
        pon(d.municipio, QStringLiteral("7"));
        EXPECT_FALSE(validar(d.municipio));
        salir(d.municipio);
        EXPECT_EQ(texto(d.municipio), QStringLiteral("007"));
        EXPECT_EQ(texto(d.nombreMunicipio), QStringLiteral("O'Grove"));  // apostrophe bound
        EXPECT_EQ(texto(d.provincia), QStringLiteral("29"));
        // Province 29's name comes from the base data, not from the fixture's inserts.
        EXPECT_EQ(texto(d.nombreProvincia), QStringLiteral("Alcenda"));
        pon(d.provincia, QStringLiteral("41"));
        EXPECT_EQ(texto(d.municipio), QString());

        // A municipality that the province lacks.
        pon(d.municipio, QStringLiteral("7"));
        // Municipality 7 exists only under province 29, so it is refused under 41. The refusal
        // clears gValidacionCorrecta, still zero-fills the code and empties the name.
        guion->esperaMensaje(QStringLiteral("Código de Municipio inexistente."));
        gValidacionCorrecta = true;
        EXPECT_TRUE(validar(d.municipio));
        EXPECT_FALSE(gValidacionCorrecta);
        EXPECT_EQ(texto(d.municipio), QStringLiteral("007"));
        EXPECT_EQ(texto(d.nombreMunicipio), QString());
        // A province that does not exist.
        pon(d.provincia, QStringLiteral("88"));
        guion->esperaMensaje(QStringLiteral("Código de Provincia inexistente."));
        EXPECT_TRUE(validar(d.provincia));
        // verificar checks that every expected message was shown.
        guion->verificar();
    }
}

// With no province, "29001" is accepted. A four-digit code, or one whose first two digits differ
// from the province, is refused with its own message, but only while the request is marked
// changed.
TEST_F(Campos, PostalCodesAreCheckedOnlyWhileTheRequestIsChanged) {
    struct Caso {
        const char* nombre;
        bool cambiada;
        const char* provincia;
        const char* cp;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"unchanged", false, "41", "123", nullptr},
        {"short", true, "41", "4100", "El código postal debe tener 5 dígitos."},
        {"other province", true, "41", "29001",
         "El código postal no pertenece a la provincia seleccionada."},
        {"its province", true, "41", "41001", nullptr},
        {"no province", true, "", "29001", nullptr},
    };
    for (const Domicilio* a : kDirecciones) {
        const Domicilio& d = *a;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(d.codigoPostal) + " " + c.nombre);
            if (c.cambiada) cambiada();
            pon(d.provincia, QString::fromLatin1(c.provincia));
            // The other address's province plays no part.
            pon(a == &kDomicilioTitular ? "fpCodPrv_Not" : "fpCodPrv", QStringLiteral("29"));
            pon(d.codigoPostal, QString::fromLatin1(c.cp));
            // The change flag is cleared only after all the typing, so the unchanged case checks
            // an unchanged request whatever the typing did.
            if (!c.cambiada) f.estado().bCambioSolicitud() = false;
            if (c.mensaje) guion->esperaMensaje(QString::fromUtf8(c.mensaje));
            EXPECT_EQ(validar(d.codigoPostal), c.mensaje != nullptr);
            // A refused code stays as typed; it is not emptied.
            EXPECT_EQ(texto(d.codigoPostal), QString::fromLatin1(c.cp));
            guion->verificar();
        }
    }
}

// In the holder's field, eight characters are zero-filled to nine ("1234567L" becomes "01234567L")
// and accepted. In the representative's field, the same eight characters are checked as typed,
// refused and emptied. Any refused value leaves the field empty, and an empty field is accepted.
TEST_F(Campos, CifNifZeroFillAndRefusal) {
    struct Caso {
        const char* campo;
        const char* tecleado;
        const char* queda;
        bool refusado;
    };
    const Caso casos[] = {
        {"fpCifNif", "", "", false},
        {"fpCifNif", "1234567L", "01234567L", false},
        {"fpCifNif", "12345678A", "", true},
        {"fpCifRep", "", "", false},
        {"fpCifRep", "12345678Z", "12345678Z", false},
        {"fpCifRep", "1234567L", "", true},  // tested as typed
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.tecleado);
        cambiada();
        pon(c.campo, QString::fromLatin1(c.tecleado));
        if (c.refusado) guion->esperaMensaje(QStringLiteral("CIF/NIF incorrecto"));
        EXPECT_EQ(validar(c.campo), c.refusado);
        EXPECT_EQ(texto(c.campo), QString::fromLatin1(c.queda));
        guion->verificar();
    }
}

TEST_F(Campos, DeliveryProvinceAndCertificationBody) {
    pon("fpCodPrv_Pre", QStringLiteral("29"));
    guion->esperaMensaje(
        QStringLiteral("La provincia seleccionada no es una provincia brenoviana."));
    // Province 29 is refused for delivery, yet its name is still filled in.
    EXPECT_TRUE(validar("fpCodPrv_Pre"));
    EXPECT_EQ(texto("fpProvincia_Pre"), QStringLiteral("Alcenda"));
    pon("fpCodPrv_Pre", QString());
    EXPECT_EQ(texto("fpProvincia_Pre"), QString());
    pon("fpCodPrv_Pre", QStringLiteral("41"));
    EXPECT_FALSE(validar("fpCodPrv_Pre"));
    EXPECT_EQ(texto("fpProvincia_Pre"), QStringLiteral("Norvia"));

    // The certification body: a typed text is a value, never part of the statement.
    pon("fpEntCert_NC", QStringLiteral("'or''='"));
    guion->esperaMensaje(QStringLiteral("Código de Entidad de certificación inexistente."));
    // A text full of quotes is looked up as an ordinary code and refused as not existing.
    EXPECT_TRUE(validar("fpEntCert_NC"));
    pon("fpEntCert_NC", QStringLiteral("EC1"));
    EXPECT_FALSE(validar("fpEntCert_NC"));
    EXPECT_EQ(texto("fpDesEntCer"), QStringLiteral("Certificadora Uno"));
    // A partial code empties the description. Leaving the field with a full code fills it.
    pon("fpEntCert_NC", QStringLiteral("EC"));
    EXPECT_EQ(texto("fpDesEntCer"), QString());
    pon("fpEntCert_NC", QStringLiteral("EC2"));
    salir("fpEntCert_NC");
    EXPECT_EQ(texto("fpDesEntCer"), QStringLiteral("Agrocontrol"));
}

// F4 opens the field's picker the same way its button does.
TEST_F(Campos, PickersFromTheButtonAndF4) {
    // F4 with Alt opens nothing.
    f.show();
    campo("fpCodPrv")->setFocus();
    QTest::keyClick(campo("fpCodPrv"), Qt::Key_F4, Qt::AltModifier);
    // With Alt held, F4 loads no picker.
    EXPECT_FALSE(BuscadorCargado());

    // Closed without a choice: the municipality is still checked...
    pon("fpCodPrv", QStringLiteral("41"));
    pon("fpCodMun", QStringLiteral("7"));
    guion->esperaMensaje(QStringLiteral("Código de Municipio inexistente."));
    test::conModal([&] { QTest::keyClick(campo("fpCodPrv"), Qt::Key_F4); }, cerrar);
    // Closing the picker with Escape still validates the municipality, so the refusal message
    // appears and the code is zero-filled.
    EXPECT_EQ(texto("fpCodMun"), QStringLiteral("007"));
    guion->verificar();
    // ...and the code zero-filled, which as any change of the province empties the
    // municipality.
    pon("fpCodPrv", QStringLiteral("4"));
    pon("fpCodMun", QStringLiteral("12"));
    buscar("fpCodPrv", cerrar);
    EXPECT_EQ(texto("fpCodPrv"), QStringLiteral("04"));
    // Zero-filling "4" to "04" counts as a change of province, so municipality 12 is emptied.
    EXPECT_EQ(texto("fpCodMun"), QString());

    // The all-municipalities list with no province fills the province too.
    pon("fpCodPrv", QString());
    buscar("fpCodMun", [](QWidget* v) {
        auto* grd = v->findChild<QTableView*>(QStringLiteral("grdLook"));
        // The picker's cmdBuscar button labelled "abc" is pressed before the first row is taken
        // with Return.
        for (auto* b : v->findChildren<QPushButton*>(QStringLiteral("cmdBuscar")))
            if (b->text() == QLatin1String("abc")) b->click();
        grd->selectRow(0);
        QTest::keyClick(grd, Qt::Key_Return);
    });
    EXPECT_EQ(texto("fpCodMun"), QStringLiteral("012"));
    EXPECT_EQ(texto("fpMunicipio"), QStringLiteral("Alcolar"));
    EXPECT_EQ(texto("fpCodPrv"), QStringLiteral("41"));
    EXPECT_EQ(texto("fpProvincia"), QStringLiteral("Norvia"));
    // The municipality-search flag is down again once the choice is written.
    EXPECT_FALSE(f.estado().bBuscandoMunicipio);
    f.hide();
}

TEST_F(Campos, CopyingTheHoldersAddress) {
    pon("fpDomicilio", QStringLiteral("C/ Real 1"));
    pon("fpCodPrv", QStringLiteral("41"));
    pon("fpCodMun", QStringLiteral("12"));
    pon("fpCP", QStringLiteral("41012"));
    pon("fpTfno", QStringLiteral("955111111"));
    pon("fpEMail", QStringLiteral("a@b.es"));
    pon("fpDomicilio_Not", QStringLiteral("antes"));
    auto* boton = f.control<QPushButton>("cmdDomicilio");
    EXPECT_EQ(boton->toolTip(), QStringLiteral("Igualar domicilios"));
    // Answering "N" leaves the notification address as it was.
    guion->esperaMensaje(QStringLiteral("¿Desea que el Domicilio a efectos de notificación"),
                         QStringLiteral("N"));
    boton->click();
    EXPECT_EQ(texto("fpDomicilio_Not"), QStringLiteral("antes"));
    // The flag is cleared so the copy can be seen to mark the request changed.
    f.estado().bCambioSolicitud() = false;
    guion->esperaMensaje(QStringLiteral("¿Desea que el Domicilio a efectos de notificación"),
                         QStringLiteral("S"));
    boton->click();
    EXPECT_EQ(texto("fpDomicilio_Not"), QStringLiteral("C/ Real 1"));
    EXPECT_EQ(texto("fpCodPrv_Not"), QStringLiteral("41"));
    EXPECT_EQ(texto("fpProvincia_Not"), QStringLiteral("Norvia"));
    // The copied municipality is zero-filled and both names are looked up again. Here "12" becomes
    // "012" in province 41.
    EXPECT_EQ(texto("fpCodMun_Not"), QStringLiteral("012"));
    EXPECT_EQ(texto("fpMunicipio_Not"), QStringLiteral("Alcolar"));
    EXPECT_EQ(texto("fpCP_Not"), QStringLiteral("41012"));
    EXPECT_EQ(texto("fpTfno_Not"), QStringLiteral("955111111"));
    EXPECT_EQ(texto("fpEMail_Not"), QStringLiteral("a@b.es"));
    EXPECT_TRUE(f.estado().bCambioSolicitud());
}

TEST_F(Campos, DatesAndPersonTypes) {
    // The request shown is stored without a date: a whole date and then an impossible one
    // written over it, the refusal puts back the stored (empty) date, and the request is
    // unchanged again.
    ASSERT_EQ(texto("fpFecha"), QString());
    ASSERT_FALSE(f.estado().bCambioSolicitud());
    pon("fpFecha", QStringLiteral("05/03/2024"));
    // The date picker follows the typed text.
    ASSERT_EQ(texto("dtpFecha"), QStringLiteral("05/03/2024"));
    pon("fpFecha", QStringLiteral("31/02/2024"));
    guion->esperaMensaje(QStringLiteral("La fecha introducida es incorrecta."));
    gValidacionCorrecta = true;
    EXPECT_TRUE(validar("fpFecha"));
    EXPECT_FALSE(gValidacionCorrecta);
    // An impossible date such as 31/02 is refused. Both fields go back to the stored empty date,
    // and the change flag stays clear.
    EXPECT_EQ(texto("fpFecha"), QString());
    EXPECT_EQ(texto("dtpFecha"), QString());
    EXPECT_FALSE(f.estado().bCambioSolicitud());
    pon("fpFecha", QString());
    // An empty date is accepted.
    EXPECT_FALSE(validar("fpFecha"));
    // The audit picker writes its text and marks the change.
    f.estado().bCambioSolicitud() = false;
    f.control<SelectorFecha>("dtpAuditoria")->ponValor(QDate(2024, 6, 1));
    // The picker writes its date as dd/MM/yyyy, so 1 June 2024 shows as "01/06/2024".
    EXPECT_EQ(texto("fpAuditoria"), QStringLiteral("01/06/2024"));
    EXPECT_TRUE(f.estado().bCambioSolicitud());

    const auto color = [&](const char* n) { return campo(n)->colorFondo(); };
    // A natural person enables the surname field and paints it in the obligatory colour. The
    // representative's name is left uncoloured.
    f.ponMarcado(QStringLiteral("optPerFisica"), true);
    EXPECT_TRUE(f.control("fpApell1")->isEnabled());
    EXPECT_EQ(color("fpApell1"), colorBgr(kColorObligatorio));
    EXPECT_EQ(color("fpNombreRep"), QColor());  // the window's own
    pon("fpApell1", QStringLiteral("Ruiz"));
    f.ponMarcado(QStringLiteral("optPerJuridica"), true);
    // Switching to a legal person empties and disables the surname and makes the representative's
    // name obligatory.
    EXPECT_EQ(texto("fpApell1"), QString());
    EXPECT_FALSE(f.control("fpApell1")->isEnabled());
    EXPECT_EQ(color("fpNombreRep"), colorBgr(kColorObligatorio));
    pon("fpNombreRep", QStringLiteral("Ana"));
    f.ponMarcado(QStringLiteral("optPerFisica"), true);
    // The representative's name stays obligatory after switching back, because it now holds text.
    EXPECT_EQ(color("fpNombreRep"), colorBgr(kColorObligatorio));
}

// The fixture's request has two activity rows. The question text depends on whether the mark is
// being set or removed.
TEST_F(Campos, TheAPIMarkOnAProductionRequestWithActivities) {
    const auto actividades = [&] {
        return base.bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 1"))
            .toInt();
    };
    ASSERT_EQ(f.estado().datos(RejillaActividades).datos.lNumFilas, 2);
    const bool antes = f.chkSRAPI->isChecked();
    const QString pregunta = antes ? QStringLiteral("Al desmarcar") : QStringLiteral("Al marcar");

    guion->esperaMensaje(pregunta, QStringLiteral("N"));
    f.chkSRAPI->click();
    // Answering "N" leaves the mark, the count and the table untouched.
    EXPECT_EQ(f.chkSRAPI->isChecked(), antes);
    EXPECT_EQ(f.borradas, 0);
    EXPECT_EQ(actividades(), 2);
    guion->verificar();

    // A failure at the second activity deletes nothing.
    f.fallarEn = 2;
    guion->esperaMensaje(pregunta, QStringLiteral("S")).esperaError();
    f.chkSRAPI->click();
    // After the reported error, the mark keeps its old state and both the table and the grid still
    // hold two rows.
    EXPECT_EQ(f.chkSRAPI->isChecked(), antes);
    EXPECT_EQ(actividades(), 2);
    EXPECT_EQ(f.estado().datos(RejillaActividades).datos.lNumFilas, 2);
    guion->verificar();

    f.fallarEn = 0;
    f.borradas = 0;
    guion->esperaMensaje(pregunta, QStringLiteral("S"));
    f.chkSRAPI->click();
    EXPECT_NE(f.chkSRAPI->isChecked(), antes);
    // With no failure, one call is made per row (two here), and the producers are deleted in a
    // single call.
    EXPECT_EQ(f.borradas, 2);
    EXPECT_EQ(actividades(), 0);
    EXPECT_EQ(f.productores, 1);
    if (f.chkSRAPI->isChecked()) {
        // Setting the mark forces a legal person, locks the natural-person option and dates the
        // resolution today.
        EXPECT_TRUE(f.marcado(QStringLiteral("optPerJuridica")));
        EXPECT_FALSE(f.control("optPerFisica")->isEnabled());
        EXPECT_EQ(texto("dtpFechaRes"),
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
}

TEST_F(Campos, TheRepresentativesColoursAndDocuments8And9) {
    // A handling request, documents 8 and 9 and another.
    f.estado().sTipoActividad = QStringLiteral("M");
    // Three document rows numbered 7, 8 and 9, built from a query in the column order of
    // clavesRejilla for jgrDocumentos. The grid's row count is then set to match.
    DatosRejilla& documentos = f.estado().datos(RejillaDocumentos).datos;
    db::Statement s = base.bd().prepare(QStringLiteral(
        "SELECT n, 'Doc', 0, 0, NULL, 1, 0, 0, n, '' FROM (SELECT 7 AS n UNION ALL SELECT 8 "
        "UNION ALL SELECT 9)"));
    LlenarDatosRejilla(s, documentos, clavesRejilla(QStringLiteral("jgrDocumentos")));
    f.seccion(RejillaDocumentos)->rejilla()->ponNumFilas(documentos.lNumFilas);
    for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep", "fpCargoRep"})
        pon(n, QString());
    // Column 0 reads each row's Obligatorio mark; any other value reads Modificado.
    const auto marcas = [&](int columna) {
        // What the grid holds of its current row is stored first.
        ConfirmarFilaPendiente(*f.seccion(RejillaDocumentos)->rejilla());
        QList<int> v;
        const int c =
            documentos.columna(QString::fromLatin1(columna == 0 ? "Obligatorio" : "Modificado"));
        for (int fila = 0; fila < documentos.lNumFilas; ++fila)
            v << documentos.matriz(c, fila).toInt();
        return v;
    };
    const auto colores = [&] {
        QList<QColor> v;
        for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"})
            v << campo(n)->colorFondo();
        return v;
    };
    const QColor amarillo = colorBgr(kColorObligatorio);

    pon("fpCargoRep", QStringLiteral("G"));
    EXPECT_EQ(colores(), QList<QColor>(4, QColor()));
    EXPECT_EQ(marcas(0), QList<int>({0, 0, 0}));
    // The position "G" alone paints no field. It leaves every document optional but marks
    // documents 8 and 9 modified.
    EXPECT_EQ(marcas(1), QList<int>({0, 1, 1}));
    // One field begun paints all four; the shared rule requires the documents once all four
    // are filled.
    pon("fpNombreRep", QStringLiteral("A"));
    EXPECT_EQ(colores(), QList<QColor>(4, amarillo));
    EXPECT_EQ(marcas(0), QList<int>({0, 0, 0}));
    pon("fpCifRep", QStringLiteral("12345678Z"));
    pon("fpAp1Rep", QStringLiteral("B"));
    pon("fpAp2Rep", QStringLiteral("C"));
    EXPECT_EQ(marcas(0), QList<int>({0, 1, 1}));
    for (const char* n : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"}) pon(n, QString());
    EXPECT_EQ(colores(), QList<QColor>(4, QColor()));
    EXPECT_EQ(marcas(0), QList<int>({0, 0, 0}));

    // A production request of a legal person always needs one.
    f.estado().sTipoActividad = QStringLiteral("O");
    f.ponMarcado(QStringLiteral("optPerJuridica"), true);
    pon("fpCargoRep", QString());
    EXPECT_EQ(colores(), QList<QColor>(4, amarillo));
    EXPECT_EQ(marcas(0), QList<int>({0, 1, 1}));
}

namespace {

// Builds no editor. Each test creates its own, so the activity type can be chosen before
// Form_Load. The base is opened with nullptr, and the test requires the editor to start as a new
// request.
class CamposNueva : public ::testing::Test {
  protected:
    CamposNueva() { gTipoSolicitud = 1; }
    ~CamposNueva() override { gTipoSolicitud = 0; }
    test::BaseAbierta base{nullptr};
    test::GuionInstalado guion;
};

}  // namespace

TEST_F(CamposNueva, ANewHandlingRequestMarkedAPIAsksNothingMoreAndIsALegalPerson) {
    frmRegistroOperador f;
    f.tipoActividad(QStringLiteral("M"));
    f.Form_Load();
    f.reloj1->stop();
    ASSERT_TRUE(f.estado().bAltaSolicitud());
    guion->esperaMensaje(QStringLiteral("¿es una API?"), QStringLiteral("S"))
        .esperaMensaje(QStringLiteral("La Solicitud es de"), QStringLiteral("I"));
    // The timer's handler is called directly. It asks whether the request is an API (answered "S")
    // and what kind of request it is (answered "I").
    f.reloj1_Timer();
    EXPECT_TRUE(f.chkSRAPI->isChecked());
    EXPECT_TRUE(f.marcado(QStringLiteral("optPerJuridica")));
    EXPECT_FALSE(f.control("optPerFisica")->isEnabled());
    EXPECT_TRUE(f.control("fpCodProv")->isEnabled());
    EXPECT_TRUE(f.control("dtpFechaRes")->isEnabled());
    EXPECT_TRUE(f.marcado(QStringLiteral("Option1")));
    // Removing the mark of a request without rows asks nothing either.
    f.chkSRAPI->click();
    EXPECT_FALSE(f.chkSRAPI->isChecked());
    EXPECT_TRUE(f.control("optPerFisica")->isEnabled());
    // Only the two opening questions were asked in all, so removing the mark asked nothing.
    EXPECT_EQ(guion->llamadas().size(), 2u);
}

TEST_F(Campos, TheModalityReloadsAndRelaysTheDocuments) {
    f.estado().bCambioSolicitud() = false;
    f.documentosCargados = f.documentosDispuestos = 0;
    // Changing the modality marks the request changed and loads and arranges the documents once
    // each.
    f.control<QAbstractButton>("Option2")->click();
    EXPECT_TRUE(f.estado().bCambioSolicitud());
    EXPECT_EQ(f.documentosCargados, 1);
    EXPECT_EQ(f.documentosDispuestos, 1);
}

TEST_F(Campos, TheProducersQuestionWithoutActivities) {
    const auto productores = [&] {
        return base.bd()
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 1"))
            .toInt();
    };
    // Empties the activities so that only producers remain. The mark is then set with
    // bIgnorarSRAPI raised around the handler call, and the producer grid must hold rows
    // afterwards.
    base.bd().execute(QStringLiteral("DELETE FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 1"));
    f.recargar(RejillaActividades);
    f.estado().bIgnorarSRAPI = true;
    f.chkSRAPI->setChecked(true);
    f.chkSRAPI_Click();
    f.estado().bIgnorarSRAPI = false;
    f.recargar(RejillaProductores);
    ASSERT_GT(f.estado().datos(RejillaProductores).datos.lNumFilas, 0);

    guion->esperaMensaje(QStringLiteral("el conjunto de productores introducidos"),
                         QStringLiteral("N"));
    f.chkSRAPI->click();
    // Answering "N" keeps both the mark and the producers.
    EXPECT_TRUE(f.chkSRAPI->isChecked());
    EXPECT_GT(productores(), 0);
    guion->verificar();

    guion->esperaMensaje(QStringLiteral("el conjunto de productores introducidos"),
                         QStringLiteral("S"));
    f.chkSRAPI->click();
    EXPECT_FALSE(f.chkSRAPI->isChecked());
    EXPECT_EQ(productores(), 0);
    // Answering "S" removes the mark and the producers without any activity deletion.
    EXPECT_EQ(f.borradas, 0);
    guion->verificar();
}

TEST_F(Campos, TheAPIRegisterNumberParts) {
    // Province 29 is refused for the register number and clears gValidacionCorrecta, while 41 is
    // accepted.
    pon("fpCodProv", QStringLiteral("29"));
    guion->esperaMensaje(
        QStringLiteral("El código de la provincia no es el de una provincia brenoviana."));
    gValidacionCorrecta = true;
    EXPECT_TRUE(validar("fpCodProv"));
    EXPECT_FALSE(gValidacionCorrecta);
    guion->verificar();
    pon("fpCodProv", QStringLiteral("41"));
    EXPECT_FALSE(validar("fpCodProv"));
    pon("fpResto", QStringLiteral("12"));
    EXPECT_FALSE(validar("fpResto"));
    // The remaining part is zero-filled to four digits, so "12" becomes "0012".
    EXPECT_EQ(texto("fpResto"), QStringLiteral("0012"));
    // Enter is swallowed, digits pass.
    int tecla = 13;
    // The key handler takes the key code by reference. Setting it to 0 swallows Enter (13), while
    // a digit is left unchanged.
    campo("fpResto")->alPulsarTecla(tecla);
    EXPECT_EQ(tecla, 0);
    tecla = '5';
    campo("fpResto")->alPulsarTecla(tecla);
    EXPECT_EQ(tecla, '5');
}
