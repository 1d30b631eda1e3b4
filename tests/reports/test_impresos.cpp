// The operator forms' fill and "ANEXO IX" as the PDF a user prints.
#include "app/Globales.h"
#include "app/LongitudesRegistro.h"
#include "reports/ImpresoOperador.h"
#include "reports/ReglasImpreso.h"
#include "support/BaseAbierta.h"

#include "Formularios.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace pi;
using test::largo;

namespace {

// The title handed to the cease form before it runs; of the tests here, only `ejecutar` passes it
// to a form.
const char* const kTitulo =
    "ANEXO IX Declaración del cese de actividad como operador de Dudozazera Varovodaz";

// Gives each test the request database loaded from "reports/solicitudes.sql" and an installed
// `guion`. A test that expects a failed read declares the error through `guion->esperaError`
// before running the form, and can check it with `verificar`. Within one test, database changes
// stay until overwritten, so the loops set every column they vary on each pass.
class Cese : public ::testing::Test {
  protected:
    // The form for a request, as the print protocol sets it, run.
    std::unique_ptr<rptCeseOperador> ejecutar(const QString& codigo = QStringLiteral("20"),
                                              const QString& digito = QStringLiteral("12345")) {
        // Sets the request code, type "1", activity "O" and control digit, then runs. The digit
        // comes back as both barcodes' text, "12345" by default. Offsets 200 and 600 are what
        // `cajaEnPuntos` adds before dividing by 20. For example, a box at 1000 twips from the
        // left reads back at (200 + 1000) / 20 = 60 points, so boxes compare with the PDF's words.
        auto r = std::make_unique<rptCeseOperador>();
        r->titulo = QString::fromUtf8(kTitulo);
        r->LetCodSoli(codigo);
        r->LetTipoSoli(QStringLiteral("1"));
        r->LetTipoActividad(QStringLiteral("O"));
        r->LetDigitoControl(digito);
        r->ajustes[0] = 200;
        r->ajustes[1] = 600;
        r->ejecutar();
        return r;
    }
    // Any of the three forms for request 20, run.
    static std::unique_ptr<ImpresoOperador> forma(const char* disenador, const char* tipo = "O") {
        // Unlike `ejecutar`, sets no control digit and no request type, so only the fill from
        // stored data is under test; the activity type defaults to "O".
        auto r = crearImpresoOperador(QString::fromLatin1(disenador));
        r->LetCodSoli(QStringLiteral("20"));
        r->LetTipoActividad(QString::fromLatin1(tipo));
        r->ajustes[0] = 200;
        r->ajustes[1] = 600;
        r->ejecutar();
        return r;
    }
    // Runs raw SQL on the fixture database; its result is not looked at, so a statement that does
    // nothing shows only through later expectations.
    void sql(const char* s) { base.bd().exec(QString::fromUtf8(s)); }
    // The field's text as the form holds it after running, not as printed.
    static QString t(const ImpresoOperador& r, const char* campo) {
        return r.texto(QString::fromLatin1(campo));
    }
    // The four type ticks (mFija1, mFija3, mPF, mPJ) as the form holds them.
    static QStringList ticks(const ImpresoOperador& r) {
        // The order is fixed and matches both the cases' `ticks` lists and `ticksImpresos`.
        return {t(r, "mFija1"), t(r, "mFija3"), t(r, "mPF"), t(r, "mPJ")};
    }
    // The same on paper: an "x" printed in the box of each, from the form's PDF.
    static QStringList ticksImpresos(const ImpresoOperador& r, const QString& pdf) {
        // Reads page 1 only, so all four boxes are expected there. A box counts as ticked when any
        // word "x" has its centre inside it.
        const auto palabras = test::palabrasPdf(pdf, 1);
        QStringList impresas;
        for (const char* campo : {"mFija1", "mFija3", "mPF", "mPJ"}) {
            // With no element of that name, `caja` stays an empty rectangle that contains no
            // point, so the field reads as unticked.
            QRectF caja;
            for (const report::Elemento& e : r.diseno())
                if (e.nombre == QLatin1String(campo)) caja = test::cajaEnPuntos(e, r);
            bool x = false;
            for (const test::Palabra& p : palabras)
                if (p.texto == QLatin1String("x") && caja.contains(p.caja.center())) x = true;
            impresas << (x ? QStringLiteral("x") : QString());
        }
        return impresas;
    }

    // The request fixtures every test changes; row 20 is the stored request most tests print.
    test::BaseAbierta base{"reports/solicitudes.sql"};
    test::GuionInstalado guion;
};

// The holder's name drops the comma when the first name follows a single surname, and is the bare
// first name when both surnames are empty. The place is title-cased behind "En … , a". The date
// starts with a blank so it follows that "a", and an invalid date gives an empty string.
TEST(ReglasImpreso, NamesPlaceAndDate) {
    EXPECT_EQ(NombreTitular("GARCIA", "LOPEZ", "JUAN"), QStringLiteral("GARCIA LOPEZ, JUAN"));
    EXPECT_EQ(NombreTitular("GARCIA", "", "JUAN"), QStringLiteral("GARCIA JUAN"));
    EXPECT_EQ(NombreTitular("", "", "EXPLOTACIONES SUR SL"),
              QStringLiteral("EXPLOTACIONES SUR SL"));
    EXPECT_EQ(NombreRepresentante("PEREZ", "RUIZ", ""), QStringLiteral("PEREZ RUIZ"));
    EXPECT_EQ(NombreRepresentante("PEREZ", "RUIZ", "ANA"), QStringLiteral("PEREZ RUIZ, ANA"));
    EXPECT_EQ(NombreRepresentante("", "", ""), QString());
    EXPECT_EQ(LugarImpreso("SANTA CRUZ DE TENERIFE"),
              QStringLiteral("En Santa Cruz De Tenerife, a"));
    EXPECT_EQ(LugarImpreso("CIUDAD REAL"), QStringLiteral("En Ciudad Real, a"));
    EXPECT_EQ(FechaImpreso(QDate(2016, 2, 15)), QStringLiteral(" 15 de febrero de 2016."));
    EXPECT_EQ(FechaImpreso(QDate()), QString());
}

TEST_F(Cese, FillsTheFieldsOfTheStoredRequest) {
    // The machine's locale does not change the date.
    const QLocale antes;
    // An English default locale while the form runs shows that the Spanish month name does not
    // come from the default locale. The previous default is put back before any check.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Emptying the record-length table first shows that running the form is what loads it, as the
    // last check finds "ACT" at 34.
    gLongitudesRegistro.clear();
    const auto r = ejecutar();
    QLocale::setDefault(antes);
    const std::map<QString, QString> esperado = {
        {"txtNombreTit1", "GARCIA LOPEZ, JUAN"},
        {"txtNIF", "12345678Z"},
        {"txtDomicilio", "Calle Mayor 7"},
        {"txtMunicipio", "La Huebra"},
        {"txtProvincia", "LA HUEBRA"},
        {"txtCP", "21400"},
        {"txtTelefono", "959111222"},
        {"txtFax", "959111223"},
        {"txtEmail", "juan@ejemplo.es"},
        {"txtNRegistro", "AN-0042"},
        {"txtNombreRep", "PEREZ RUIZ, ANA"},
        {"txtNIFRep", "11111111H"},
        {"txtCargoRep", "Apoderada"},
        {"txtDomicilioNot", "Apartado 15"},
        {"txtMunicipioNot", "Dos Fuentes"},
        {"txtProvinciaNot", "NORVIA"},
        {"txtCPNot", "41012"},
        {"txtTelefonoNot", "954000001"},
        {"txtFaxNot", "954000002"},
        {"txtEmailNot", "avisos@ejemplo.es"},
        {"txtFecha1", "En La Huebra, a 15 de febrero de 2016."},
        {"txtFdo1", "PEREZ RUIZ, ANA"},
        {"Barcode1", "12345"},
        {"Barcode2", "12345"},
        {"mFija1", ""},
        {"mFija3", "x"},
        {"mPF", "x"},
        {"mPJ", ""}};
    // `texto` of each name must equal its value exactly, blanks and case included; a tick is "x"
    // or empty.
    for (const auto& [campo, valor] : esperado)
        EXPECT_EQ(r->texto(campo), valor) << campo.toStdString();
    // The record-length table of the request's kind is loaded.
    EXPECT_EQ(gLongitudesRegistro.value(QStringLiteral("ACT")), 34);
}

TEST_F(Cese, NameSignatoryTypeAndPlaceRules) {
    struct Caso {
        const char* cambio;
        const char* campo;
        const char* valor;
    };
    // One column change per case on request 20. A NULL second surname drops the comma. A first
    // name alone prints unchanged. A representative without a first name prints with no comma.
    // With no representative at all, the holder signs. Unknown province 99 leaves the date without
    // its place and the province empty.
    const Caso casos[] = {
        {"T_APE2_TIT = NULL", "txtNombreTit1", "GARCIA JUAN"},
        {"T_APE1_TIT = '', T_APE2_TIT = '', T_NOMBRE_TIT = 'EXPLOTACIONES SUR SL'", "txtNombreTit1",
         "EXPLOTACIONES SUR SL"},
        {"T_NOMBRE_REP = ''", "txtNombreRep", "PEREZ RUIZ"},
        {"T_NOMBRE_REP = ''", "txtFdo1", "PEREZ RUIZ"},
        {"T_NOMBRE_REP = NULL, T_APE1_REP = '', T_APE2_REP = NULL", "txtFdo1",
         "GARCIA LOPEZ, JUAN"},
        {"C_PROVINCIA = 99", "txtFecha1", " 15 de febrero de 2016."},
        {"C_PROVINCIA = 99", "txtProvincia", ""},
        {"C_PROVINCIA = 13, C_MUNICIPIO = 1", "txtFecha1", "En Ciudalia, a 15 de febrero de 2016."},
        {"C_REGISTRO_API = ''", "txtNRegistro", ""},
    };
    // Each case runs inside a savepoint that is rolled back and released, so one case's UPDATE
    // never reaches the next.
    for (const Caso& k : casos) {
        sql("SAVEPOINT caso");
        base.bd().exec(QStringLiteral("UPDATE SOLICITUDES SET %1 WHERE CI_SOLICITUD = 20")
                           .arg(QString::fromLatin1(k.cambio)));
        EXPECT_EQ(t(*ejecutar(), k.campo), QString::fromUtf8(k.valor)) << k.cambio;
        sql("ROLLBACK TO caso");
        sql("RELEASE caso");
    }
}

// The API and individual-operator ticks follow T_API as the editor's box shows it (only "N"
// is not an API); the person ticks the holder's stored person type, on each of the three forms
// and where they print.
TEST_F(Cese, TypeTicksFollowTheGroupingAndThePersonType) {
    // `QVariant` lets a case store SQL NULL, a default `QVariant`, as the person type.
    struct Caso {
        QVariant api, persona;
        QStringList ticks;  // mFija1, mFija3, mPF, mPJ
    };
    // T_API "S" or "" ticks mFija1 and "N" ticks mFija3. Person "J" ticks mPJ, "F" ticks mPF, and
    // NULL ticks neither.
    const Caso casos[] = {
        {"S", "J", {"x", "", "", "x"}}, {"N", "J", {"", "x", "", "x"}},
        {"S", "F", {"x", "", "x", ""}}, {"N", "F", {"", "x", "x", ""}},
        {"", "F", {"x", "", "x", ""}},  {"N", QVariant(), {"", "x", "", ""}},
    };
    // One folder for all eighteen runs; "tipo.pdf" is rewritten on each.
    QTemporaryDir dir;
    for (const char* disenador :
         {"rptCeseOperador", "rptRegistroOperador", "rptModificacionOperador"}) {
        for (const Caso& k : casos) {
            // Both varied columns are set on every pass, so no savepoint is needed here.
            base.bd().execute(QStringLiteral("UPDATE SOLICITUDES SET T_API = ?, C_TIPO_PERSONA = ? "
                                             "WHERE CI_SOLICITUD = 20"),
                              {k.api, k.persona});
            const auto r = forma(disenador);
            const QString caso =
                QStringLiteral("%1 %2 %3")
                    .arg(QString::fromLatin1(disenador), k.api.toString(), k.persona.toString());
            EXPECT_EQ(ticks(*r), k.ticks) << caso.toStdString();
            // On paper: an "x" in each ticked box of page 1 and none in the others.
            const QString pdf = dir.filePath(QStringLiteral("tipo.pdf"));
            // A form that fails to write stops the whole test at that point.
            ASSERT_TRUE(report::escribirPdf(*r, pdf));
            EXPECT_EQ(ticksImpresos(*r, pdf), k.ticks) << caso.toStdString();
        }
    }
}

TEST_F(Cese, MissingRowsAndNullsPrintEmptyFieldsWithoutAReport) {
    const QStringList notificacion = {"txtDomicilioNot", "txtMunicipioNot", "txtProvinciaNot",
                                      "txtCPNot",        "txtTelefonoNot",  "txtFaxNot",
                                      "txtEmailNot"};
    // With no notification rows, those seven fields come out empty while the request's own fields
    // still fill.
    sql("DELETE FROM SOL_NOTIFICACIONES_API");
    auto r = ejecutar();
    for (const QString& c : notificacion) EXPECT_EQ(r->texto(c), QString()) << c.toStdString();
    EXPECT_EQ(t(*r, "txtNombreTit1"), QStringLiteral("GARCIA LOPEZ, JUAN"));

    // No request row: every field empty, no tick and no barcode, whatever code was handed in.
    r = ejecutar(QStringLiteral("21"));
    // A missing request row is not a failed read: the form stays complete.
    EXPECT_TRUE(r->completo());
    for (const report::Elemento& e : r->diseno())
        if (e.tipo == report::TipoElemento::Texto || e.tipo == report::TipoElemento::Marca ||
            e.tipo == report::TipoElemento::CodigoBarras) {
            EXPECT_EQ(r->texto(e.nombre), QString()) << e.nombre.toStdString();
        }

    // A Null in every column but the request's date (without which no form is printed).
    sql("INSERT INTO SOLICITUDES (Id, CI_SOLICITUD, F_SOLICITUD) VALUES (321, 21, '2016-02-15')");
    sql("INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD) VALUES (21)");
    r = ejecutar(QStringLiteral("21"), QString());
    EXPECT_TRUE(r->completo());
    for (const report::Elemento& e : r->diseno())
        if (e.tipo == report::TipoElemento::Texto || e.tipo == report::TipoElemento::CodigoBarras) {
            EXPECT_EQ(r->texto(e.nombre), e.nombre == QLatin1String("txtFecha1")
                                              ? QStringLiteral(" 15 de febrero de 2016.")
                                              : QString())
                << e.nombre.toStdString();
        }
    // A null API mark ticks its box in the editor: the API tick.
    EXPECT_EQ(t(*r, "mFija1"), QStringLiteral("x"));
    EXPECT_EQ(t(*r, "mFija3"), QString());
}

// A request never saved (its code not stored, or no code at all) printed on each of the three
// forms, with a control code handed in: no box of either type pair ticked, on paper too, and no
// barcode read off the page.
TEST_F(Cese, ARequestNotStoredTicksNoTypeAndCarriesNoBarcode) {
    QTemporaryDir dir;
    for (const char* disenador :
         {"rptCeseOperador", "rptRegistroOperador", "rptModificacionOperador"}) {
        // "21" has no stored row, and "" is no code at all.
        for (const char* codigo : {"21", ""}) {
            const std::string caso = std::string(disenador) + " '" + codigo + "'";
            auto r = crearImpresoOperador(QString::fromLatin1(disenador));
            r->LetCodSoli(QString::fromLatin1(codigo));
            r->LetTipoActividad(QStringLiteral("O"));
            r->LetDigitoControl(QStringLiteral("12345"));
            r->ejecutar();
            EXPECT_TRUE(r->completo()) << caso;
            EXPECT_EQ(ticks(*r), QStringList(4, QString())) << caso;
            EXPECT_EQ(t(*r, "Barcode1"), QString()) << caso;
            EXPECT_EQ(t(*r, "Barcode2"), QString()) << caso;
            const QString pdf = dir.filePath(QStringLiteral("sin_guardar.pdf"));
            ASSERT_TRUE(report::escribirPdf(*r, pdf));
            EXPECT_EQ(ticksImpresos(*r, pdf), QStringList(4, QString())) << caso;
            // Renders each page at 300 dpi and decodes it with zbarimg. Each page must read back
            // empty, which `salidaDe` also gives when a tool cannot run.
            EXPECT_EQ(test::barrasPorPagina(pdf, r->paginas(), dir.path()),
                      QStringList(r->paginas(), QString()))
                << caso;
        }
    }
}

TEST_F(Cese, AFailedReadIsReportedAndKeepsWhatWasFilled) {
    // Dropping a table the read uses makes it fail partway. The form then reports incomplete, and
    // fields filled before the failure keep their values: holder name and barcode. The signatory,
    // still empty, shows the failure came before it was filled.
    sql("DROP TABLE SOL_NOTIFICACIONES_API");
    guion->esperaError(QStringLiteral("rptCeseOperador LeerSolicitud"));
    const auto r = ejecutar();
    EXPECT_FALSE(r->completo());
    EXPECT_EQ(t(*r, "txtNombreTit1"), QStringLiteral("GARCIA LOPEZ, JUAN"));
    EXPECT_EQ(t(*r, "txtFdo1"), QString());
    EXPECT_EQ(t(*r, "Barcode1"), QStringLiteral("12345"));
}

// A request without its date (only imported data can lack it) is a failed read of each form:
// reported, and the form incomplete, so it is not shown; a dated request reads whole.
TEST_F(Cese, ANullRequestDateIsAReportedFailedRead) {
    // NULL, an empty string and a date; only a literal starting "'2" counts as dated.
    for (const char* fecha : {"NULL", "''", "'2016-02-15'"}) {
        base.bd().exec(QStringLiteral("UPDATE SOLICITUDES SET F_SOLICITUD = %1 WHERE "
                                      "CI_SOLICITUD = 20")
                           .arg(QString::fromLatin1(fecha)));
        const bool fechada = QByteArray(fecha).startsWith("'2");
        for (const char* disenador :
             {"rptCeseOperador", "rptRegistroOperador", "rptModificacionOperador"}) {
            // Each undated run must report this message for its designer; `verificar` after each
            // form checks the expected report, one form at a time.
            if (!fechada)
                guion->esperaError(QStringLiteral("%1 LeerSolicitud 94 Uso no válido de Null")
                                       .arg(QString::fromLatin1(disenador)));
            const auto r = forma(disenador);
            EXPECT_EQ(r->completo(), fechada) << disenador << " " << fecha;
            guion->verificar();
        }
    }
}

// The registration and modification forms share the fill, with the steps of their own.
TEST_F(Cese, TheOtherOperatorFormsShareTheFill) {
    // A stored audit date, which the registration form prints as day/month/year.
    sql("UPDATE SOLICITUDES SET F_AUDITORIA = '2016-01-20' WHERE CI_SOLICITUD = 20");
    struct Caso {
        const char* disenador;
        std::map<QString, QString> campos;
    };
    const Caso casos[] = {
        {"rptRegistroOperador",
         {{"txtNombreTit1", "GARCIA LOPEZ, JUAN"},
          {"txtFdo1", "PEREZ RUIZ, ANA"},
          {"txtCampanya", "2016"},
          {"txtEntCert", "Agrocertifica Brenovia, S.L."},
          {"txtCodEntCert", "EC-01"},
          {"txtFechaAuditoria", "20/01/2016"},
          {"txtTotalSuperficie", "-"},
          {"txtNRegistro", ""},
          {"mPF", "x"},
          {"Barcode2", "12345"}}},
        {"rptModificacionOperador",
         {{"txtFecha1", "En La Huebra, a 15 de febrero de 2016."},
          {"txtCampanya", "2016"},
          {"txtNRegistro", "AN-0042"},
          {"txtEntCert", ""},
          {"txtTotalSuperficie", ""},
          {"Barcode1", "12345"}}},
    };
    for (const Caso& k : casos) {
        auto r = crearImpresoOperador(QString::fromLatin1(k.disenador));
        ASSERT_TRUE(r);
        r->LetCodSoli(QStringLiteral("20"));
        r->LetTipoActividad(QStringLiteral("O"));
        r->LetDigitoControl(QStringLiteral("12345"));
        r->ejecutar();
        // Both these forms print two pages, where the cease form prints one.
        EXPECT_EQ(r->paginas(), 2);
        for (const auto& [campo, valor] : k.campos)
            EXPECT_EQ(r->texto(campo), valor) << k.disenador << " " << campo.toStdString();
    }
    // An unknown designer name yields no form.
    EXPECT_FALSE(crearImpresoOperador(QStringLiteral("rptOtro")));
}

// The campaign left empty is stored as 0, which states no campaign on either form.
TEST_F(Cese, AnEmptyCampaignPrintsNothing) {
    // Pairs of stored campaign and expected print: 0 and NULL both print nothing.
    const std::pair<const char*, const char*> casos[] = {{"2016", "2016"}, {"0", ""}, {"NULL", ""}};
    for (const auto& [guardada, impresa] : casos) {
        base.bd().exec(
            QStringLiteral("UPDATE SOLICITUDES SET N_CAMPANYA = %1 WHERE CI_SOLICITUD = 20")
                .arg(QString::fromLatin1(guardada)));
        for (const char* disenador : {"rptRegistroOperador", "rptModificacionOperador"})
            EXPECT_EQ(t(*forma(disenador), "txtCampanya"), QString::fromLatin1(impresa))
                << disenador << " " << guardada;
    }
}

TEST_F(Cese, PrintsOneA4PageWithEachFieldInItsBox) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("anexo9.pdf"));
    const auto r = ejecutar();
    ASSERT_TRUE(report::escribirPdf(*r, pdf));
    const QString info = test::salidaDe(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo must give exactly one page of A4 size. pdffonts must list a LiberationSans font with
    // "yes" later on the same line.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    const QString fuentes = test::salidaDe(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fuentes.contains(QRegularExpression(QStringLiteral("LiberationSans\\S*\\s.*yes"))))
        << fuentes.toStdString();

    // All pages' words at once, which is enough for a one-page form.
    const auto palabras = test::palabrasPdf(pdf);
    for (const report::Elemento& e : r->diseno()) {
        if (e.tipo != report::TipoElemento::Texto) continue;
        const QString valor = r->texto(e.nombre);
        if (valor.isEmpty()) continue;
        // Each filled text field's first word must lie within 1 point of its box's top, and of its
        // left edge. For a centred field, the word's centre is measured from the box's centre
        // instead.
        const QRectF caja = test::cajaEnPuntos(e, *r);
        const QString primera = valor.split(QLatin1Char(' '), Qt::SkipEmptyParts).first();
        bool encontrada = false;
        for (const test::Palabra& p : palabras) {
            if (p.texto != primera) continue;
            const double x = e.alineacion == report::Alineacion::Centro
                                 ? p.caja.center().x() - caja.center().x()
                                 : p.caja.left() - caja.left();
            if (std::abs(x) <= 1 && std::abs(p.caja.top() - caja.top()) <= 1) encontrada = true;
        }
        EXPECT_TRUE(encontrada) << e.nombre.toStdString() << " " << valor.toStdString();
    }
}

// Every field of the three forms filled to the longest value the editor takes: on paper each
// one is whole inside its box, or printed smaller and cut with "…" where it is cut; never cut
// unseen at the box's edge. The free texts of "ANEXO VI" end their box with the note that they go
// on over a further sheet.
TEST_F(Cese, LongValuesPrintWholeOrSmallerAndMarkedInsideTheirBoxes) {
    // 89 characters plus the 11 of "@ejemplo.es" make a 100-character address. `largo` never ends
    // in a blank, so trimming shortens no value.
    const QString email = largo(89, "administracion.cooperativa.") + QStringLiteral("@ejemplo.es");
    base.bd().execute(
        QStringLiteral("UPDATE SOLICITUDES SET T_APE1_TIT = ?, T_APE2_TIT = ?, T_NOMBRE_TIT = ?, "
                       "T_DOMICILIO_TIT = ?, T_EMAIL_TIT = ?, T_CIFNIF_TIT = 'B12345678', "
                       "T_APE1_REP = ?, T_APE2_REP = ?, T_NOMBRE_REP = ?, T_CARGO_REP = ?, "
                       "C_REGISTRO_API = '12345678901', F_SOLICITUD = '2016-09-30', "
                       "T_TIPO_ACTIVIDAD = 'M' WHERE CI_SOLICITUD = 20"),
        {
            largo(40, "FERNANDEZ "),
            largo(40, "VILLANUEVA "),
            largo(40, "MARIA DEL CARMEN "),
            largo(70, "CAMINO DE LA FUENTE "),
            email,
            largo(40, "MONTESINOS "),
            largo(40, "BALLESTEROS "),
            largo(40, "JOSE MANUEL "),
            largo(40, "PRESIDENTE DEL "),
        });
    base.bd().execute(QStringLiteral("UPDATE SOL_NOTIFICACIONES_API SET T_DOMICILIO_NOT = ?, "
                                     "T_EMAIL_NOT = ?"),
                      {largo(70, "AVENIDA DE ANDALUCIA "), email});
    // Every province and municipality row gets the same 50-character name, so whichever codes the
    // request uses, they print long.
    base.bd().execute(QStringLiteral("UPDATE PROVINCIAS SET D_PROVINCIA = ?"),
                      {largo(50, "SANTA CRUZ DE TENERIFE ")});
    base.bd().execute(QStringLiteral("UPDATE MUNICIPIOS SET D_MUNICIPIO = ?"),
                      {largo(50, "VILLAFRANCA DE LOS CABALLEROS ")});
    base.bd().execute(QStringLiteral("UPDATE ENTIDADES_CERT SET D_ENTIDAD_CERT = ?"),
                      {largo(100, "Agrocertifica Brenovia, S.L. ")});
    // A handling request with three crop groups.
    sql("INSERT INTO REGLAMENTOS (C_REGLAMENTO, D_REGLAMENTO) VALUES (901, 'Frutales de hueso "
        "y de pepita'), (902, 'Hortícolas al aire libre'), (903, 'Cítricos')");
    sql("INSERT INTO PRODUCTOS (C_PRODUCTO, C_REGLAMENTO) VALUES ('P1', 901), ('P2', 902), "
        "('P3', 903)");
    sql("INSERT INTO SOL_ACTIVIDADES_M (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO) VALUES "
        "(20, 901, 'P1'), (20, 902, 'P2'), (20, 903, 'P3')");
    QString modificaciones;
    // Forty CRLF-ended lines, more than the modifications box holds, so its text must end with the
    // note sending the rest to sheet 1.
    for (int i = 1; i <= 40; ++i)
        modificaciones += QStringLiteral(
                              "Línea %1 de las modificaciones declaradas y de sus "
                              "motivos.\r\n")
                              .arg(i);
    base.bd().execute(QStringLiteral("INSERT INTO SOL_PARAMETROS_DOC_MODIFICACION (CI_SOLICITUD, "
                                     "T_OTRAS, T_MODIFICACIONES, T_OTRAS2) VALUES (20, ?, ?, ?)"),
                      {largo(1000, "Otras modificaciones del operador "), modificaciones,
                       largo(1000, "Otros documentos adjuntos ")});

    QTemporaryDir dir;
    // `cortados` counts one-line fields printed other than their whole simplified value, which
    // means cut with "…". `lineas` counts multi-line fields. Across the three forms, more than ten
    // must be cut and exactly three must be multi-line.
    int cortados = 0, lineas = 0;
    for (const char* disenador :
         {"rptCeseOperador", "rptRegistroOperador", "rptModificacionOperador"}) {
        // Activity "M", matching the T_TIPO_ACTIVIDAD stored above.
        const auto r = forma(disenador, "M");
        ASSERT_TRUE(r->completo());
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(disenador));
        ASSERT_TRUE(report::escribirPdf(*r, pdf));
        const std::map<QString, QString> impresos = test::valoresImpresos(*r, pdf);
        for (const report::Elemento& e : r->diseno()) {
            // `valoresImpresos` holds only filled text fields; every other element is skipped.
            if (!impresos.contains(e.nombre)) continue;
            const QString impreso = impresos.at(e.nombre);
            // The free texts fill their boxes and end their last line with the note.
            if (e.multilinea) {
                ++lineas;
                EXPECT_TRUE(impreso.endsWith(QStringLiteral("(continúa en la hoja adicional 1)")))
                    << disenador << " " << e.nombre.toStdString() << " " << impreso.toStdString();
            } else if (impreso != r->texto(e.nombre).simplified()) {
                ++cortados;
            }
        }
    }
    EXPECT_GT(cortados, 10);
    EXPECT_EQ(lineas, 3);
}

TEST(PaginaBlanca, NoLabelOverlapsAFieldBox) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("blanco.pdf"));
    // The blank cease page drawn as a loose page, whose offsets 200 and 600 equal those the forms
    // are run with.
    test::PaginaSuelta blanca(PaginaBlancaCese());
    ASSERT_TRUE(report::escribirPdf(blanca, pdf));
    const auto palabras = test::palabrasPdf(pdf);
    ASSERT_GT(palabras.size(), 50u);
    // Never run, only its design is read. Each box, shrunk 0.3 points on every side so a word
    // touching a border does not count, must meet no label word. Images and masks are left out.
    const rptCeseOperador forma;
    for (const report::Elemento& e : forma.diseno()) {
        if (e.tipo == report::TipoElemento::Imagen || e.tipo == report::TipoElemento::Mascara)
            continue;
        const QRectF caja = test::cajaEnPuntos(e, blanca).adjusted(0.3, 0.3, -0.3, -0.3);
        for (const test::Palabra& p : palabras)
            EXPECT_FALSE(caja.intersects(p.caja))
                << p.texto.toStdString() << " over " << e.nombre.toStdString();
    }
}

}  // namespace
