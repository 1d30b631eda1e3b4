// The request data's rules before a save, an export or a print: tables of cases over the
// editor's fields, with a fixed clock.
#include "Guardado.h"

namespace {

// The table fixes the rule case by case. Blanks around the address are allowed, the part after "@"
// needs a dot and only one "@" may appear. Neither side may start or end with ".", "_" or "-",
// dots may not double, and only unaccented letters, digits and ". _ -" count, so "josé", "ñu" and
// "+" are refused.
TEST(ValidarEmail, TheSyntaxRule) {
    const std::pair<const char*, bool> casos[] = {
        {"ana@campo.es", true},
        {"ANA.RUIZ@CAMPO.ES", true},
        {"  a1_b-c@x9.campo.com  ", true},
        {"", false},
        {"   ", false},
        {"ana@campoes", false},
        {"ana.ruiz@campoes", false},  // the only "." before the "@"
        {"a@b@c.es", false},
        {"ana@.campo.es", false},
        {"ana.@campo.es", false},
        {"ana@_campo.es", false},
        {"ana-@campo.es", false},
        {"ana_@campo.es", false},
        {"ana@-campo.es", false},
        {"ana@campo..es", false},
        {"_ana@campo.es", false},
        {".ana@campo.es", false},
        {"@campo.es", false},
        {"ana@campo.es.", false},
        {"ana@campo.es-", false},
        {"ana@campo.es@", false},
        {"ana ruiz@campo.es", false},
        {"josé@campo.es", false},
        {"ñu@campo.es", false},
        {"ana+1@campo.es", false},
    };
    // The address goes with a failure so the case shows.
    for (const auto& [email, valido] : casos)
        EXPECT_EQ(Validar_Email(QString::fromUtf8(email)), valido) << email;
}

class DatosSolicitud : public ::testing::Test {
  protected:
    DatosSolicitud() {
        e.sTipoActividad = QStringLiteral("O");
        // The clock is fixed at 4 May 2026, so the year bound below is 2026 whatever day the test
        // runs; cabeceraValida fills the view so that a bare valida() passes.
        e.reloj = [] { return QDateTime(QDate(2026, 5, 4), QTime(10, 0)); };
        cabeceraValida(v, 2026);
    }
    void pon(const char* control, const QString& t) { v.textos[QString::fromLatin1(control)] = t; }
    void marca(const char* control, bool m) { v.marcas[QString::fromLatin1(control)] = m; }
    void juridica() {
        marca("optPerFisica", false);
        marca("optPerJuridica", true);
    }
    // The validation with the one message it must show ("" none); the result is whether it
    // passed.
    bool valida(const char* mensaje = "") {
        // The script is armed only for a non-empty message; verificar then checks the run against
        // what was armed.
        if (*mensaje) guion->esperaMensaje(QString::fromUtf8(mensaje));
        const bool r = bValidarDatosSolicitud(e, v, w);
        guion->verificar();
        return r;
    }

    GuionInstalado guion;
    EstadoEditor e;
    VistaPrueba v;
    VentanaPrueba w;
};

TEST_F(DatosSolicitud, ACompleteHeaderPassesAndRunsTheFieldsOwnChecksInOrder) {
    EXPECT_TRUE(valida());
    // Each field's own check is recorded in w.campos as it runs, so the list gives their order for
    // a valid header.
    EXPECT_EQ(w.campos, (QStringList{QStringLiteral("fpCodPrv_Pre"), QStringLiteral("fpCifNif"),
                                     QStringLiteral("fpCP"), QStringLiteral("fpCP_Not")}));
}

TEST_F(DatosSolicitud, CampaignAndSigpacYearLieBetween2008AndTheCurrentYear) {
    const char* campanya = "El campo Campaña corresponde con el Año";
    const char* sigpac = "El campo Año SIGPAC corresponde con el Año";
    const char* dosAnyos = "El año de comparación SIGPAC no puede ser 2 años inferior a la Campaña";
    struct Caso {
        const char* campanya;
        const char* sigpac;
        const char* mensaje;
    };
    // Traced: both years must lie in 2008..2026, so 2007 and 2027 are refused for either field.
    // SIGPAC may be one year below or above the campaign (2014 and 2016 against 2015), but 2013 is
    // two below and is refused.
    const Caso casos[] = {
        {"2008", "2008", ""},       {"2026", "2026", ""},     {"2007", "2008", campanya},
        {"2027", "2026", campanya}, {"2009", "2007", sigpac}, {"2026", "2027", sigpac},
        {"2015", "2014", ""},       {"2015", "2016", ""},     {"2015", "2013", dosAnyos},
    };
    for (const Caso& c : casos) {
        pon("fpCampanya", QString::fromLatin1(c.campanya));
        pon("fpAnyoSIGPAC", QString::fromLatin1(c.sigpac));
        // The focus is cleared each time, so only this case's refusal can set it.
        v.foco.clear();
        EXPECT_EQ(valida(c.mensaje), !*c.mensaje) << c.campanya << " " << c.sigpac;
        // A pointer comparison, which holds because the case stores the same dosAnyos pointer.
        if (c.mensaje == dosAnyos) {
            EXPECT_EQ(v.foco, QStringLiteral("fpAnyoSIGPAC"));
        }
    }
    // The bound follows the clock.
    e.reloj = [] { return QDateTime(QDate(2030, 1, 2), QTime(9, 0)); };
    pon("fpCampanya", QStringLiteral("2029"));
    pon("fpAnyoSIGPAC", QStringLiteral("2029"));
    EXPECT_TRUE(valida());
}

TEST_F(DatosSolicitud, AHandlingRequestSkipsTheYearsAndTheCriterion) {
    // A type M request passes with no campaign, a 1990 SIGPAC year and no criterion marked.
    e.sTipoActividad = QStringLiteral("M");
    pon("fpCampanya", QString());
    pon("fpAnyoSIGPAC", QStringLiteral("1990"));
    marca("OptUHC", false);
    EXPECT_TRUE(valida());

    // Back on type O, the missing campaign is reported before the criterion, which is still
    // unmarked from above.
    e.sTipoActividad = QStringLiteral("O");
    pon("fpAnyoSIGPAC", QStringLiteral("2026"));
    pon("fpCampanya", QString());
    EXPECT_FALSE(valida("El campo Campaña es obligatorio."));
    EXPECT_EQ(v.foco, QStringLiteral("fpCampanya"));
    pon("fpCampanya", QStringLiteral("2026"));
    EXPECT_FALSE(valida("Debe seleccionar un Criterio de Constitución"));
}

TEST_F(DatosSolicitud, SurnamesAreRequiredOfANaturalPersonOnly) {
    // The header is a natural person's, so an empty second surname is refused and given the focus.
    pon("fpApell2", QString());
    EXPECT_FALSE(valida("El campo Segundo apellido del Solicitante es obligatorio."));
    EXPECT_EQ(v.foco, QStringLiteral("fpApell2"));
    // A legal person on type M passes with no first surname.
    e.sTipoActividad = QStringLiteral("M");
    juridica();
    pon("fpApell1", QString());
    EXPECT_TRUE(valida());
}

TEST_F(DatosSolicitud, TheRepresentativeRule) {
    struct Caso {
        const char* tipo;
        bool juridica;
        const char* escrito;  // the one representative field typed ("" none)
        const char* mensaje;
    };
    // Traced: on type M a legal person needs no representative, but one field typed calls for the
    // NIF. On type O a legal person must give one, and a natural person giving only the NIF is
    // asked for the name.
    const Caso casos[] = {
        {"M", true, "", ""},
        {"M", true, "fpAp2Rep", "El campo NIF del representante es obligatorio."},
        {"O", false, "fpCifRep", "El campo Nombre del representante es obligatorio."},
        {"O", true, "", "El campo NIF del representante es obligatorio."},
        {"O", false, "", ""},
    };
    for (const Caso& c : casos) {
        e.sTipoActividad = QString::fromLatin1(c.tipo);
        marca("optPerFisica", !c.juridica);
        marca("optPerJuridica", c.juridica);
        // Each case blanks all four representative fields except the one it types.
        for (const char* r : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"})
            pon(r, std::string_view(r) == c.escrito ? QStringLiteral("X") : QString());
        EXPECT_EQ(valida(c.mensaje), !*c.mensaje) << c.tipo << " " << c.escrito;
    }
    // Blanks typed in a representative's field give no representative.
    pon("fpNombreRep", QStringLiteral(" \u00A0"));
    EXPECT_TRUE(valida());
    // All four typed, the NIF's own check refusing: it stops there.
    for (const char* r : {"fpCifRep", "fpNombreRep", "fpAp1Rep", "fpAp2Rep"}) pon(r, "X");
    w.rechazados = {QStringLiteral("fpCifRep")};
    EXPECT_FALSE(valida());
}

TEST_F(DatosSolicitud, TheGroupingsRegisterFieldsAreAllFilledOrAllEmpty) {
    // Checking API makes the three register fields one set.
    marca("chkSRAPI", true);
    const char* mensaje =
        "Si está marcada como API debe rellenar todos los campos o vaciarlos todos.";
    struct Caso {
        const char* provincia;
        const char* resto;
        const char* fecha;
        const char* mensaje;
    };
    // Only all three empty or all three filled pass; a date alone, a province with a date, or a
    // province alone are refused.
    const Caso casos[] = {{"", "", "", ""},
                          {"", "", "01/02/2020", mensaje},
                          {"41", "", "01/02/2020", mensaje},
                          {"41", "", "", mensaje},
                          {"41", "0012", "01/02/2020", ""}};
    for (const Caso& c : casos) {
        pon("fpCodProv", QString::fromLatin1(c.provincia));
        pon("fpResto", QString::fromLatin1(c.resto));
        pon("fpFechaRes", QString::fromLatin1(c.fecha));
        w.campos.clear();
        EXPECT_EQ(valida(c.mensaje), !*c.mensaje) << c.provincia << c.resto << c.fecha;
        // On a pass the date field's own check has run, as w.campos, cleared for each case,
        // records.
        if (!*c.mensaje) {
            EXPECT_TRUE(w.campos.contains(QStringLiteral("fpFechaRes")));
        }
    }
    // A refused province part stops with the completeness message too when it applies.
    w.rechazados = {QStringLiteral("fpCodProv")};
    pon("fpResto", QString());
    EXPECT_FALSE(valida(mensaje));
}

TEST_F(DatosSolicitud, TheOtherRulesInTheirOrder) {
    struct Caso {
        const char* control;
        const char* valor;
        const char* mensaje;
    };
    // Each case empties or spoils one field against an otherwise valid header and names the
    // message it must give.
    const Caso casos[] = {
        {"fpFecha", "", "El campo Fecha es obligatorio."},
        {"fpCodPrv_Pre", "", "El campo Provincia de presentación es obligatorio."},
        // Blanks alone are no value.
        {"fpNombre", " \t\u00A0", "El campo Nombre o Razón social del Solicitante es obligatorio."},
        {"fpDomicilio", "   ", "El campo Domicilio del Solicitante es obligatorio."},
        {"fpEMail", "ana@campo", "E-Mail con formato incorrecto."},
        {"fpEntCert_NC", "", "El campo Entidad de Certificación es obligatorio."},
        {"fpDomicilio_Not", "\u00A0", "El campo Domicilio de notificación es obligatorio."},
        {"fpCP_Not", "", "El campo Código Postal de notificación es obligatorio."},
        {"fpTfno_Not", "", "El campo Teléfono de notificación es obligatorio."},
    };
    for (const Caso& c : casos) {
        // The field's old text is put back after each case, so the next case meets a valid header
        // again.
        const QString antes = v.textos.value(QString::fromLatin1(c.control));
        pon(c.control, QString::fromUtf8(c.valor));
        EXPECT_FALSE(valida(c.mensaje)) << c.control;
        pon(c.control, antes);
    }
    // Unmarking Option1 leaves neither inscription nor modification chosen.
    marca("Option1", false);
    EXPECT_FALSE(valida("Debe indicar si la solicitud es una inscripción o una modificación"));
}

}  // namespace
