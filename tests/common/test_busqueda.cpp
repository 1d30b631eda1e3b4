/*
 * Tests the code lookups on forms. CompruebaCodigo reads a control's Tag as a bar-separated
 * description of a table, its key controls and key columns, a description column and a description
 * control. It queries the test base with the control's text and writes the description it finds.
 * When the code is missing, it empties the description, reports through the script and returns
 * focus to the control. FormularioPrueba implements ControlesFormulario over a map of controls,
 * each with its Text, Tag, integer kind and whether the user typed it. The fixture holds an open
 * test base and an installed script for each test's life.
 */
#include "common/Busqueda.h"
#include "support/BaseAbierta.h"

#include <gtest/gtest.h>

#include <map>

using namespace pi;

namespace {

// A form of the tests' own: controls by name with their Text and Tag.
class FormularioPrueba : public ControlesFormulario {
  public:
    // Default-constructed when pon or texto name a control through operator[], so an unknown name
    // there adds an empty control, unlike buscar, which throws.
    struct Control {
        QString texto;
        QString etiqueta;
        bool entero = false;
        bool tecleado = false;  // the user's text, not the program's
    };
    std::map<QString, Control> controles;
    QString foco;

    QString nombre() const override { return QStringLiteral("frmPrueba"); }
    // A fixed active-control name; it appears in the error text that CompruebaCodigo reports, as
    // the failing-query test expects.
    QString nombreControlActivo() const override { return QStringLiteral("fpActivo"); }
    QString texto(const QString& c) const override { return buscar(c).texto; }
    // buscar returns a const reference, so the setter writes through const_cast; it shares
    // buscar's throw on an unknown name.
    void ponTexto(const QString& c, const QString& t) override {
        const_cast<Control&>(buscar(c)).texto = t;
    }
    QString etiqueta(const QString& c) const override { return buscar(c).etiqueta; }
    bool esEntero(const QString& c) const override { return buscar(c).entero; }
    // Records the last control given focus, so tests can check where a failed lookup sent the
    // user.
    void darFoco(const QString& c) override { foco = c; }
    bool tecleado(const QString& c) const override { return buscar(c).tecleado; }

  private:
    // Throws for a control that is not in the map, so a Tag naming a missing key or description
    // control ends in CompruebaCodigo's error report instead of reading an empty text.
    const Control& buscar(const QString& c) const {
        auto it = controles.find(c);
        if (it == controles.end()) throw std::runtime_error("no existe " + c.toStdString());
        return it->second;
    }
};

// Tag parts, split by bars: caption, table, key controls (empty when the checked code alone is the
// key), key columns, description column and description control; a seventh part reading true lets
// an empty field pass.
const QString kProvincia =
    QStringLiteral("Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpProvincia");
// Two key columns but one key control: the province comes from fpCodPrv and the municipality from
// the checked control itself.
const QString kMunicipio = QStringLiteral(
    "Municipio:|MUNICIPIOS|fpCodPrv|C_PROVINCIA,C_MUNICIPIO|D_MUNICIPIO|fpMunicipio");
const QString kEntidad = QStringLiteral(
    "Entidad de certificación:|ENTIDADES_CERT||C_ENTIDAD_CERT|D_ENTIDAD_CERT|fpDesEntCer");

class Busqueda : public ::testing::Test {
  protected:
    void SetUp() override {
        // Code fields start empty and description fields start as anterior, so each test can see
        // whether a lookup wrote or cleared them.
        f.controles = {
            {QStringLiteral("fpCodPrv"), {QString(), kProvincia}},
            {QStringLiteral("fpProvincia"), {QStringLiteral("anterior"), {}}},
            {QStringLiteral("fpCodMun"), {QString(), kMunicipio}},
            {QStringLiteral("fpMunicipio"), {QStringLiteral("anterior"), {}}},
            {QStringLiteral("fpEntCert_NC"), {QString(), kEntidad}},
            {QStringLiteral("fpDesEntCer"), {QStringLiteral("anterior"), {}}},
        };
    }
    void pon(const char* control, const QString& texto) {
        f.controles[QString::fromUtf8(control)].texto = texto;
    }
    QString texto(const char* control) { return f.controles[QString::fromUtf8(control)].texto; }
    // The argument order differs from CompruebaCodigo's, which takes omitir before comillas.
    bool comprobar(const char* control, const QString& titulo, bool comillas = false,
                   bool omitir = false) {
        return CompruebaCodigo(f, QString::fromUtf8(control), omitir, comillas, titulo);
    }

    test::BaseAbierta base;
    test::GuionInstalado guion;
    FormularioPrueba f;
};

TEST_F(Busqueda, CodigosQueExistenEscribenSuDescripcion) {
    const struct {
        const char* provincia;
        const char* municipio;
        const char* esperada;
    } casos[] = {
        {"41", "12", "Alcolar"},
        {"29", "3", "Peñarrubia"},
        {"", "12", "Alcolar"},        // without a province: by the municipality's own column
        {" 41", "5 ", "Villaverde"},  // numbers read as numbers, blanks and all
    };
    // All cases share one form, so each one overwrites both codes before checking the
    // municipality.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperada);
        pon("fpCodPrv", QString::fromUtf8(c.provincia));
        pon("fpCodMun", QString::fromUtf8(c.municipio));
        EXPECT_TRUE(comprobar("fpCodMun", QStringLiteral("Municipio")));
        EXPECT_EQ(texto("fpMunicipio"), QString::fromUtf8(c.esperada));
    }
    pon("fpCodPrv", QStringLiteral("41"));
    EXPECT_TRUE(comprobar("fpCodPrv", QStringLiteral("Provincia")));
    EXPECT_EQ(texto("fpProvincia"), QStringLiteral("Norvia"));
    pon("fpCodPrv", QStringLiteral("29"));
    EXPECT_TRUE(comprobar("fpCodPrv", QStringLiteral("Provincia"), true));  // quoted: still found
    EXPECT_EQ(texto("fpProvincia"), QStringLiteral("Alcenda"));
    pon("fpEntCert_NC", QStringLiteral("ec1"));  // text codes compare as the program compares
    EXPECT_TRUE(comprobar("fpEntCert_NC", QStringLiteral("Entidad de certificación")));
    EXPECT_EQ(texto("fpDesEntCer"), QStringLiteral("Certificadora Uno"));
    // A lookup that finds its code never moves the focus.
    EXPECT_TRUE(f.foco.isEmpty());
}

// A text code typed in another case is found, and the field takes the
// table's spelling of it; a code the program put there, or a number, is left as it is.
TEST_F(Busqueda, UnCodigoDeTextoTecleadoTomaLaGrafiaDeSuTabla) {
    const struct {
        const char* control;
        const char* codigo;
        bool tecleado;
        bool comillas;
        const char* queda;
        const char* campoNombre;
        const char* nombre;
    } casos[] = {
        {"fpEntCert_NC", "ec1", true, false, "EC1", "fpDesEntCer", "Certificadora Uno"},
        {"fpEntCert_NC", "eC2", true, true, "EC2", "fpDesEntCer", "Agrocontrol"},
        {"fpEntCert_NC", "EC1", true, true, "EC1", "fpDesEntCer", "Certificadora Uno"},
        // As a stored request shows it.
        {"fpEntCert_NC", "ec1", false, true, "ec1", "fpDesEntCer", "Certificadora Uno"},
        // Numbers, under province 41, even quoted.
        {"fpCodMun", "12", true, false, "12", "fpMunicipio", "Alcolar"},
        {"fpCodPrv", "041", true, false, "041", "fpProvincia", "Norvia"},
        {"fpCodPrv", "029", true, true, "029", "fpProvincia", "Alcenda"},
    };
    // Set once, so municipality 12 is looked up under province 41, the first column of its key.
    pon("fpCodPrv", QStringLiteral("41"));
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.control) + " " + c.codigo);
        auto& campo = f.controles[QString::fromUtf8(c.control)];
        campo.texto = QString::fromUtf8(c.codigo);
        campo.tecleado = c.tecleado;
        EXPECT_TRUE(comprobar(c.control, QStringLiteral("Código"), c.comillas));
        EXPECT_EQ(texto(c.control), QString::fromUtf8(c.queda));
        EXPECT_EQ(texto(c.campoNombre), QString::fromUtf8(c.nombre));
    }
    // Lookups that find their code never call the script.
    EXPECT_TRUE(guion->llamadas().empty());
}

// Codes containing quotes or SQL text are compared as plain values: none matches a row, so each is
// reported as missing. With an empty title, the message leaves out the name.
TEST_F(Busqueda, UnCodigoQueNoExisteAunqueLleveApostrofos) {
    const struct {
        const char* control;
        const char* codigo;
        const char* titulo;
        const char* mensaje;
        const char* descripcion;
    } casos[] = {
        {"fpCodPrv", "99", "Provincia", "Código de Provincia inexistente.", "fpProvincia"},
        {"fpCodPrv", "4'1", "Provincia", "Código de Provincia inexistente.", "fpProvincia"},
        {"fpCodPrv", "41 OR 1=1", "", "Código inexistente.", "fpProvincia"},
        {"fpEntCert_NC", "EC1'", "Entidad de certificación",
         "Código de Entidad de certificación inexistente.", "fpDesEntCer"},
        {"fpEntCert_NC", "x' OR '1'='1", "Entidad de certificación",
         "Código de Entidad de certificación inexistente.", "fpDesEntCer"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        pon(c.control, QString::fromUtf8(c.codigo));
        pon(c.descripcion, QStringLiteral("anterior"));
        f.foco.clear();
        // The expected message is queued before the call; afterwards the recorded call must carry
        // that text with extra M.
        guion->esperaMensaje(QString::fromUtf8(c.mensaje));
        EXPECT_FALSE(comprobar(c.control, QString::fromUtf8(c.titulo)));
        EXPECT_EQ(guion->llamadas().back().texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(guion->llamadas().back().extra, QStringLiteral("M"));
        // A failed lookup clears the description, replacing anterior, and focus returns to the
        // code control.
        EXPECT_EQ(texto(c.descripcion), QString());
        EXPECT_EQ(f.foco, QString::fromUtf8(c.control));
    }
    // The province exists, the municipality not under it.
    pon("fpCodPrv", QStringLiteral("41"));
    pon("fpCodMun", QStringLiteral("3"));
    guion->esperaMensaje(QStringLiteral("Código de Municipio inexistente."));
    // Province 41 exists, but the pair (41, 3) has no row.
    EXPECT_FALSE(comprobar("fpCodMun", QStringLiteral("Municipio")));
}

TEST_F(Busqueda, SinNadaQueBuscarPasaSinConsultar) {
    // No database: any lookup would fail and report, so these pass without one.
    gAccesoDatos.reset();
    const auto pasa = [&](const char* caso, const char* control, const char* descripcion) {
        SCOPED_TRACE(caso);
        pon(descripcion, QStringLiteral("anterior"));
        EXPECT_TRUE(comprobar(control, QStringLiteral("X")));
        EXPECT_EQ(texto(descripcion), QString());
    };
    // An empty code passes and clears its description without querying.
    pasa("campo vacío", "fpCodPrv", "fpProvincia");
    f.controles[QStringLiteral("fpCodPrv")].etiqueta = kProvincia + QStringLiteral("|true");
    pasa("campo vacío que acepta vacío", "fpCodPrv", "fpProvincia");
    pon("fpCodPrv", QStringLiteral("41"));
    // omitir true skips the lookup even though 41 is filled in; with no base, any query would have
    // failed and reported.
    EXPECT_TRUE(comprobar("fpCodPrv", QStringLiteral("X"), false, true));  // skip flag
    EXPECT_EQ(texto("fpProvincia"), QString());
    pon("fpCodPrv", QStringLiteral("41"));
    pon("fpCodMun", QString());
    // The municipality key needs both fpCodPrv and fpCodMun, so with fpCodMun empty nothing is
    // queried.
    pasa("clave incompleta: el propio campo vacío", "fpCodMun", "fpMunicipio");

    // Text 0, a Tag ending in TRUE, and integer kind: an integer 0 counts as empty when empty is
    // accepted, and the uppercase TRUE is still read as accepting empty.
    f.controles[QStringLiteral("fpCodPrv")] = {QStringLiteral("0"), kProvincia + "|TRUE", true};
    pasa("entero con 0 que acepta vacío", "fpCodPrv", "fpProvincia");

    f.controles[QStringLiteral("fpCodPrv")].etiqueta = QStringLiteral("Provincia:");
    // A Tag without bars describes no lookup, so the check passes without querying.
    EXPECT_TRUE(comprobar("fpCodPrv", QStringLiteral("Provincia")));  // no lookup described
    // Fewer than three bars: incomplete, false without a message or a report.
    for (const char* incompleta :
         {"Provincia:|PROVINCIAS", "Provincia:|PROVINCIAS|", "Provincia:|PROVINCIAS|fpCodPrv"}) {
        SCOPED_TRACE(incompleta);
        f.controles[QStringLiteral("fpCodPrv")].etiqueta = QString::fromUtf8(incompleta);
        EXPECT_FALSE(comprobar("fpCodPrv", QStringLiteral("Provincia")));
    }
    // No case in this test calls the script at all.
    EXPECT_TRUE(guion->llamadas().empty());
}

// Unlike the accept-empty case above, an integer 0 without that part is looked up like any code,
// and province 0 has no row.
TEST_F(Busqueda, UnEnteroConCeroSeBuscaSiNoAceptaVacio) {
    f.controles[QStringLiteral("fpCodPrv")] = {QStringLiteral("0"), kProvincia, true};
    guion->esperaMensaje(QStringLiteral("Código de Provincia inexistente."));
    EXPECT_FALSE(comprobar("fpCodPrv", QStringLiteral("Provincia")));
}

// Each broken Tag must fail through the same error report, which names the form, the routine and
// the active control; a table name carrying SQL text ends the same way as a missing table.
TEST_F(Busqueda, UnaConsultaQueFallaSeInformaYNoPasa) {
    const struct {
        const char* caso;
        QString etiqueta;
    } casos[] = {
        {"tabla inexistente",
         QStringLiteral("Provincia:|PROVINCIAZ||C_PROVINCIA|D_PROVINCIA|fpProvincia")},
        {"columna inexistente",
         QStringLiteral("Provincia:|PROVINCIAS||C_PROV|D_PROVINCIA|fpProvincia")},
        {"nombre que no es identificador",
         QStringLiteral("Provincia:|PROVINCIAS WHERE 1=1 --||C_PROVINCIA|D_PROVINCIA|fpProvincia")},
        {"más columnas que controles",
         QStringLiteral("Provincia:|PROVINCIAS||C_X,C_PROVINCIA|D_PROVINCIA|fpProvincia")},
        {"control de clave inexistente",
         QStringLiteral("Provincia:|PROVINCIAS|fpNoEsta|C_X,C_PROVINCIA|D_PROVINCIA|fpProvincia")},
        {"control de descripción inexistente",
         QStringLiteral("Provincia:|PROVINCIAS||C_PROVINCIA|D_PROVINCIA|fpNoEsta")},
    };
    pon("fpCodPrv", QStringLiteral("41"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        f.controles[QStringLiteral("fpCodPrv")].etiqueta = c.etiqueta;
        guion->esperaError(QStringLiteral("frmPrueba CompruebaCodigo fpActivo"));
        EXPECT_FALSE(comprobar("fpCodPrv", QStringLiteral("Provincia")));
    }
    f.controles[QStringLiteral("fpCodPrv")].etiqueta = kProvincia;
    // With the data access gone, the error text is just the routine's name.
    gAccesoDatos.reset();
    guion->esperaError(QStringLiteral("CompruebaCodigo"));
    EXPECT_FALSE(comprobar("fpCodPrv", QStringLiteral("Provincia")));
}

// leer decides the kind by the number of bars: none gives SinBusqueda, one or two give Incompleta,
// and three or more give Completa, even with fewer than six parts.
TEST(EtiquetaBusqueda, PartesDeLaDescripcion) {
    const auto e = EtiquetaBusqueda::leer(QStringLiteral(
        "Variedad|VARIEDADES|fpCodProd_NC|C_PRODUCTO,C_VARIEDAD|D_VARIEDAD|fpVariedad|True"));
    EXPECT_EQ(e.tipo, EtiquetaBusqueda::Tipo::Completa);
    EXPECT_EQ(e.tabla, QStringLiteral("VARIEDADES"));
    EXPECT_EQ(e.controlesClave, QStringList{QStringLiteral("fpCodProd_NC")});
    EXPECT_EQ(e.columnasClave, (QStringList{"C_PRODUCTO", "C_VARIEDAD"}));
    EXPECT_EQ(e.columnaDescripcion, QStringLiteral("D_VARIEDAD"));
    EXPECT_EQ(e.controlDescripcion, QStringLiteral("fpVariedad"));
    EXPECT_TRUE(e.vacioAceptado);
    // An accept-empty part followed by further parts is not read as accepting empty.
    EXPECT_FALSE(EtiquetaBusqueda::leer(kProvincia + QStringLiteral("|TRUE|x")).vacioAceptado);
    EXPECT_EQ(EtiquetaBusqueda::leer(QStringLiteral("Provincia:")).tipo,
              EtiquetaBusqueda::Tipo::SinBusqueda);
    EXPECT_EQ(EtiquetaBusqueda::leer(QStringLiteral("Provincia:|PROVINCIAS|")).tipo,
              EtiquetaBusqueda::Tipo::Incompleta);
    EXPECT_EQ(EtiquetaBusqueda::leer(QStringLiteral("Provincia:|PROVINCIAS||C_PROVINCIA")).tipo,
              EtiquetaBusqueda::Tipo::Completa);
}

// sFaltaObligatorio returns the missing-value message or an empty string: a checkbox is missing at
// 0, a date picker never is, and other kinds are missing when null, empty or only blanks, while
// text with blanks around it is fine.
TEST(CampoObligatorio, MensajesPorClase) {
    const auto falta = [](ClaseObligatorio c, const QVariant& v) {
        return sFaltaObligatorio(c, v, QStringLiteral("Nombre del productor"));
    };
    EXPECT_EQ(falta(ClaseObligatorio::Casilla, 0),
              QStringLiteral("El campo Nombre del productor debe estar marcado."));
    EXPECT_EQ(falta(ClaseObligatorio::Casilla, 1), QString());
    EXPECT_EQ(falta(ClaseObligatorio::SelectorFecha, QVariant()), QString());
    EXPECT_EQ(falta(ClaseObligatorio::Otro, QVariant()),
              QStringLiteral("El campo Nombre del productor es obligatorio."));
    EXPECT_EQ(falta(ClaseObligatorio::Otro, QString()),
              QStringLiteral("El campo Nombre del productor es obligatorio."));
    // No-break spaces count as blanks just like spaces and tabs.
    for (const char* blancos : {" ", "\t \t", "\u00A0\u00A0"})
        EXPECT_EQ(falta(ClaseObligatorio::Otro, QString::fromUtf8(blancos)),
                  QStringLiteral("El campo Nombre del productor es obligatorio."));
    EXPECT_EQ(falta(ClaseObligatorio::Otro, QStringLiteral("Ana")), QString());
    EXPECT_EQ(falta(ClaseObligatorio::Otro, QStringLiteral(" Ana ")), QString());
}

}  // namespace
