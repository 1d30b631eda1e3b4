// What the parcel editor reads: its lists, a stored row, the variety and location lookups.
#include "Parcelas.h"

#include "detail/ServiciosExplotacion.h"

namespace {

// The texts of a list in order, so blank entries and sort order are part of each comparison.
QStringList textos(const std::vector<EntradaLista>& l) {
    QStringList t;
    for (const EntradaLista& e : l) t << e.texto;
    return t;
}
// Keys as qint64, so a key such as 40000 is compared whole.
QList<qint64> claves(const std::vector<EntradaLista>& l) {
    QList<qint64> c;
    for (const EntradaLista& e : l) c << e.clave;
    return c;
}

TEST_F(Parcelas, ListsCarryTheirKeysThemselves) {
    // Keys beyond 16 bits travel whole.
    base.bd().exec(
        u("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (1, 40000, 'UHC "
          "Alta')"));
    // valido() comes from the fixture. conProductor makes CargarListas fill the producers.
    ValoresExplotacion v = valido();
    v.conProductor = true;
    const ListasExplotacion l = CargarListas(base.bd(), v);
    // Producer 12 is in rotation.
    EXPECT_EQ(textos(l.productores), QStringList{u("11111111H - Juan Pérez ")});
    EXPECT_EQ(claves(l.productores), QList<qint64>{11});
    // The operator's own qualification alone; a firm without a person keeps the dash.
    EXPECT_EQ(textos(l.servicios),
              (QStringList{u(""), u("Ingeniero Agrónomo"), u("Ingeniero Técnico -   ")}));
    // The service list starts with a blank entry keyed 0, ahead of the real keys 7 and 8.
    EXPECT_EQ(claves(l.servicios), (QList<qint64>{0, 7, 8}));
    EXPECT_EQ(textos(l.uhcs), (QStringList{u("UHC Alta"), u("UHC Norte"), u("UHC Sur")}));
    // The UHCs are ordered by text, not key: "UHC Alta" with key 40000 comes before keys 3 and 4.
    EXPECT_EQ(claves(l.uhcs), (QList<qint64>{40000, 3, 4}));
    EXPECT_EQ(claves(l.unidades), (QList<qint64>{1, 2}));
    EXPECT_EQ(textos(l.productosCiclo), (QStringList{u(""), u("Tomate")}));
    EXPECT_EQ(claves(l.productosCiclo), (QList<qint64>{0, 120}));
    // Varieties of product 120 under regulation "23": the blank entry, then "NO DEFINIDA", then
    // "Raf".
    EXPECT_EQ(textos(VariedadesCiclo(base.bd(), 120, u("23"))),
              (QStringList{u(""), u("NO DEFINIDA"), u("Raf")}));

    // Request 5 has no technical service: not even the blank entry. No producers outside a
    // grouping, no cycles outside the greenhouse.
    ValoresExplotacion otra = olivar();
    // Request 5 on the olive-grove fixture.
    otra.codSolicitud = u("5");
    const ListasExplotacion vacias = CargarListas(base.bd(), otra);
    EXPECT_TRUE(vacias.servicios.empty());
    EXPECT_TRUE(vacias.productores.empty());
    EXPECT_TRUE(vacias.productosCiclo.empty());
}

// Row 21 gets variety 5 and, in its third cycle, product 120 with variety 0. Variety 5 is added as
// "Pera" for product 120 under regulation 23, so its name can be looked up.
TEST_F(Parcelas, AStoredRowLoadsIntoTheFields) {
    base.bd().exec(
        u("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_VARIEDAD = 5, C_CICLO3 = 120, "
          "C_VARCICLO3 = 0 WHERE CI_EXPLOTACION = 21; "
          "INSERT INTO VARIEDADES VALUES ('120', 23, 5, 'Pera')"));
    cargar();
    // abierto(2) loads the stored row; abierto(1) below starts a new one.
    ValoresExplotacion v = abierto(2);
    v.conProductor = true;
    const ListasExplotacion l = CargarListas(base.bd(), v);
    CargaDatos(base.bd(), rejilla, l, v);
    EXPECT_EQ(v.producto, u("Tomate"));
    EXPECT_EQ(v.codProvincia, u("41"));
    EXPECT_EQ(v.codMunicipio, u("905"));
    EXPECT_EQ(v.municipio, u("Villaverde"));
    EXPECT_EQ(v.poligono, u("1"));
    EXPECT_EQ(v.recinto, u("3"));
    EXPECT_EQ(v.subrecinto, u("0"));
    // The stored variety 5 shows as "05", two digits as sFormatoCodigo gives them.
    EXPECT_EQ(v.codVariedad, u("05"));
    EXPECT_EQ(v.variedad, u("Pera"));
    // The surface shows a decimal comma and six decimals, as sFormatoSuperficie writes it.
    EXPECT_EQ(v.superficie, u("2,500000"));
    EXPECT_EQ(v.tipoSuperficie, u("Regadío"));
    EXPECT_EQ(v.unidad.texto(), u("Hectáreas"));
    // The operator's own service, which the grid shows with its holder's name.
    EXPECT_EQ(v.servicio.entrada.clave, 7);
    EXPECT_EQ(v.uhc, u("UHC Norte"));
    EXPECT_EQ(v.uhcElegida.entrada.clave, 3);
    EXPECT_EQ(v.productor.entrada.clave, 11);
    // The code joins province, municipality, polygon, parcel, enclosure and subenclosure, each
    // zero-padded to the widths of the legend PrPr-MMM-PPP-ppppp-RRRRR-SS:
    // 41-905-001-00015-00003-00.
    EXPECT_EQ(v.codParcela, u("41-905-001-00015-00003-00"));
    EXPECT_EQ(v.ciclos[0].producto.texto(), u("Tomate"));
    EXPECT_EQ(v.ciclos[0].variedad.texto(), u("Raf"));
    // A cycle with no product selects nothing in either box (index -1).
    EXPECT_EQ(v.ciclos[1].producto.indice, -1);
    EXPECT_EQ(v.ciclos[1].variedad.indice, -1);
    // Variety 0 is the undefined one, not the blank entry.
    EXPECT_EQ(v.ciclos[2].variedad.texto(), u("NO DEFINIDA"));

    // A new row: the subenclosure "0" and nothing from the grid.
    ValoresExplotacion nueva = abierto(1);
    // A new row still gets the product from the values it was given, but no location.
    CargaDatos(base.bd(), rejilla, l, nueva);
    EXPECT_EQ(nueva.subrecinto, u("0"));
    EXPECT_EQ(nueva.producto, u("Tomate"));
    EXPECT_TRUE(nueva.codProvincia.isEmpty());
    EXPECT_EQ(nueva.ciclos[0].producto.indice, -1);
}

TEST_F(Parcelas, ChoosingACycleProductListsItsVarietiesWithNothingSelected) {
    ValoresExplotacion v = valido();
    // Cycle 1 is stored in ciclos[0]. The entry is index 1, "Tomate", key 120.
    ElegirProductoCiclo(base.bd(), v, 1, {1, {u("Tomate"), 120}});
    EXPECT_EQ(v.ciclos[0].variedad.indice, -1);
    EXPECT_EQ(textos(v.ciclos[0].variedades), (QStringList{u(""), u("NO DEFINIDA"), u("Raf")}));
}

TEST_F(Parcelas, TheVarietyPickerTakesTheRegulationThenTheProduct) {
    ValoresExplotacion v = valido();
    // With a product, the picker filters on regulation then product ("23|120") and leaves the
    // product alone.
    const SelectorVariedad con = DatosSelectorVariedad(v);
    EXPECT_EQ(con.tabla, u("lookVariedades"));
    EXPECT_EQ(con.where, u("23|120"));
    EXPECT_FALSE(con.rellenaProducto);
    v.codProducto.clear();
    // Without a product, it lists every variety and fills in the product from the choice.
    const SelectorVariedad sin = DatosSelectorVariedad(v);
    EXPECT_EQ(sin.tabla, u("lookTodas las variedades"));
    EXPECT_TRUE(sin.rellenaProducto);

    v = valido();
    EXPECT_EQ(NombreVariedad(base.bd(), v), u("Raf"));
    // The lookup also filters on the regulation, so a code valid for the tomato under another
    // regulation yields no name.
    v.codVariedad = u("09");  // the tomato's variety under another regulation
    EXPECT_FALSE(NombreVariedad(base.bd(), v));
}

// Codes are zero-padded on the left to the width. Extra leading zeros are cut down to it ("005" to
// "05"), a longer significant code stays whole ("123"), and an empty code stays empty.
TEST_F(Parcelas, CodesAndSurfacesShowInTheirFormat) {
    struct {
        const char* texto;
        int ancho;
        const char* esperado;
    } codigos[] = {{"5", 2, "05"},   {"4", 2, "04"},    {"7", 3, "007"},
                   {"005", 2, "05"}, {"123", 2, "123"}, {"", 2, ""}};
    for (const auto& c : codigos)
        EXPECT_EQ(sFormatoCodigo(u(c.texto), c.ancho), u(c.esperado)) << c.texto;
    // Surfaces use a dot for thousands and a comma for decimals, six decimals. Text with a comma
    // is read too, and a null value gives an empty string.
    EXPECT_EQ(sFormatoSuperficie(1234.5), u("1.234,500000"));
    EXPECT_EQ(sFormatoSuperficie(u("0,5")), u("0,500000"));
    EXPECT_EQ(sFormatoSuperficie(QVariant()), QString());
}

TEST_F(Parcelas, MunicipalitiesAreFoundByTheirCadastralCode) {
    // "041" is found as province 41. Province 29 gets no name here.
    EXPECT_EQ(NombreProvinciaPropia(base.bd(), u("041")), u("Norvia"));
    EXPECT_FALSE(NombreProvinciaPropia(base.bd(), u("29")));
    EXPECT_EQ(NombreMunicipio(base.bd(), u("41"), u("905")), u("Villaverde"));
    // "905" is the cadastral code; "5" is not found.
    EXPECT_FALSE(NombreMunicipio(base.bd(), u("41"), u("5")));  // the statistical code
    EXPECT_EQ(ProvinciaDeMunicipio(base.bd(), u("905"), u("Villaverde")), u("41"));
    EXPECT_FALSE(ProvinciaDeMunicipio(base.bd(), u("5"), u("Villaverde")));
    // Only the region's provinces.
    EXPECT_FALSE(ProvinciaDeMunicipio(base.bd(), u("803"), u("Peñarrubia")));
}

TEST_F(Parcelas, TheLegendNamesEachGroupOfTheCode) {
    EXPECT_EQ(TextoLeyenda(false), u("Código Parcela Agrícola  PrPr-MMM-PPP-ppppp-RRRRR-SS\n\n"
                                     "       PrPr = Código de Provincia\n"
                                     "       MMM = Código de Municipio\n"
                                     "       PPP = Polígono\n"
                                     "       ppppp = Parcela\n"
                                     "       RRRRR = Recinto\n"
                                     "       SS = Subrecinto"));
    EXPECT_TRUE(TextoLeyenda(true).startsWith(u("Código Invernadero  PrPr")));
    // cboProductor is required only when both flags are true, and absent when both are false.
    EXPECT_TRUE(CamposObligatorios(true, true).contains(u("cboProductor")));
    EXPECT_FALSE(CamposObligatorios(false, false).contains(u("cboProductor")));
}

}  // namespace

namespace {

// With an empty code the province name is emptied; with "29" it keeps the name valido() gave. The
// municipality code goes unless asignando is true, and its name always follows its code (the last
// check).
TEST_F(Parcelas, AChangedProvinceTakesTheMunicipalityAwayUnlessTheEditorWroteIt) {
    struct {
        const char* provincia;
        bool asignando;
        const char* nombre;
        const char* municipio;
    } casos[] = {{"", false, "", ""}, {"29", false, "Norvia", ""}, {"29", true, "Norvia", "905"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provincia);
        ValoresExplotacion v = valido();
        v.codProvincia = u(c.provincia);
        CambioProvincia(v, c.asignando);
        EXPECT_EQ(v.provincia, u(c.nombre));
        EXPECT_EQ(v.codMunicipio, u(c.municipio));
        EXPECT_EQ(v.municipio.isEmpty(), v.codMunicipio.isEmpty());
    }
}

TEST_F(Parcelas, LeavingTheLocationFieldsShowsTheirCodesAndNames) {
    ValoresExplotacion v = valido();
    v.codProvincia = u("041");
    v.provincia.clear();
    // Leaving the province strips the leading zero, "041" becoming "41", and fills in its name.
    PerderFocoProvincia(base.bd(), v);
    EXPECT_EQ(v.codProvincia, u("41"));
    EXPECT_EQ(v.provincia, u("Norvia"));

    // A cadastral code the province lacks: refused unless its picker is running.
    v.codMunicipio = u("5");
    // With its picker not running, the code is still padded to three digits ("005") and the
    // municipality name is cleared before the refusal comes back.
    const auto r = PerderFocoMunicipio(base.bd(), v, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensaje, u("El codigo catastral que ha escrito no pertenece a ningún municipio"));
    EXPECT_EQ(r->campo, u("fpCodMun"));
    EXPECT_EQ(v.codMunicipio, u("005"));
    EXPECT_EQ(v.municipio, QString());
    v.municipio = u("Villaverde");
    // With the picker running (true), the same code is not refused, and the name it wrote is kept.
    EXPECT_FALSE(PerderFocoMunicipio(base.bd(), v, true));
    EXPECT_EQ(v.municipio, u("Villaverde"));

    // Without a province, the municipality's own fills it in.
    v = valido();
    v.codProvincia.clear();
    v.provincia.clear();
    // An empty province is filled from municipality 905: code 41, "Norvia".
    EXPECT_FALSE(PerderFocoMunicipio(base.bd(), v, false));
    EXPECT_EQ(v.codProvincia, u("41"));
    EXPECT_EQ(v.provincia, u("Norvia"));
    EXPECT_EQ(v.codMunicipio, u("905"));

    v.codVariedad = u("7");
    v.variedad.clear();
    // Variety "7" is padded to "07", and its name "Raf" is filled in.
    PerderFocoVariedad(base.bd(), v);
    EXPECT_EQ(v.codVariedad, u("07"));
    EXPECT_EQ(v.variedad, u("Raf"));
}

}  // namespace
