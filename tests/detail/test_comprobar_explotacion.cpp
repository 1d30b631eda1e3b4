// The parcel editor's checks of "Aceptar", on the values of its fields.
#include "Parcelas.h"

#include <functional>

namespace {

using Cambio = std::function<void(ValoresExplotacion&)>;

// One change to a valid set of values, with the refusal and focus control it must give. When
// mensaje is null the values must be accepted and campo is not read.
struct Caso {
    const char* nombre;
    Cambio cambio;
    const char* mensaje;  // nullptr: accepted
    const char* campo;    // the control that takes the focus
};

// Both a zero surface and one that cannot be read as a number give this same message.
const char* kSuperficie = "Debe introducir una Superficie de Dudozazera Varovodaz mayor que cero.";

// Each case starts from its own copy of base, so changes never add up between cases, and an empty
// change tests base itself. The result reads as false when the values are accepted. Otherwise it
// carries the message and the name of the control to focus. filaActual is passed through to the
// duplicate check.
void comprobar(Parcelas& p, ValoresExplotacion base, const std::vector<Caso>& casos,
               const DatosRejilla& explo, int filaActual = 0) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresExplotacion v = base;
        if (c.cambio) c.cambio(v);
        const auto r = bValidarDatos(p.base.bd(), v, explo, filaActual);
        if (!c.mensaje) {
            // The streamed message is evaluated only when the expectation fails, which is when r
            // holds a refusal.
            EXPECT_FALSE(r) << r->mensaje.toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mensaje, u(c.mensaje));
        EXPECT_EQ(r->campo, u(c.campo));
    }
}

TEST_F(Parcelas, EachFieldIsCheckedInTurnWithItsOwnMessageAndFocus) {
    const std::vector<Caso> casos = {
        {"every field right", {}, nullptr, ""},
        {"order number", [](auto& v) { v.nOrden.clear(); },
         "El campo Nº de Orden de Invernadero en la Explotación es obligatorio.", "fpNOrdenCE"},
        {"the first failure wins",
         [](auto& v) {
             // Subenclosure is checked before polygon, so its message wins even though polygon "0"
             // would fail on its own.
             v.subrecinto.clear();
             v.poligono = u("0");
         },
         "El campo Subrecinto es obligatorio.", "fpDigOpc"},
        {"province missing", [](auto& v) { v.codProvincia.clear(); },
         "El campo Provincia es obligatorio.", "fpCodPrv"},
        {"province unknown", [](auto& v) { v.codProvincia = u("77"); },
         "Código de Provincia inexistente.", "fpCodPrv"},
        {"province of another region", [](auto& v) { v.codProvincia = u("29"); },
         "La provincia seleccionada no es una provincia brenoviana.", "fpCodPrv"},
        {"polygon 000", [](auto& v) { v.poligono = u("000"); },
         "El campo Polígono debe ser mayor de cero.", "fpPoligono"},
        {"polygon 001", [](auto& v) { v.poligono = u("001"); }, nullptr, ""},
        {"parcel 0", [](auto& v) { v.parcela = u("0"); },
         "El campo Parcela debe ser mayor de cero.", "fpParcela"},
        {"enclosure 00", [](auto& v) { v.recinto = u("00"); },
         "El campo Recinto debe ser mayor de cero.", "fpRecinto"},
        {"enclosure missing", [](auto& v) { v.recinto.clear(); },
         "El campo Recinto es obligatorio.", "fpRecinto"},
        {"variety missing", [](auto& v) { v.codVariedad.clear(); },
         "El campo Variedad es obligatorio.", "fpCodVar"},
        {"surface type missing", [](auto& v) { v.tipoSuperficie.clear(); },
         "El campo Tipo superficie es obligatorio.", "cboTipoSuperficie"},
        {"variety unknown for the product", [](auto& v) { v.codVariedad = u("55"); },
         "Código de Variedad inexistente.", "fpCodVar"},
        {"variety of another regulation", [](auto& v) { v.codVariedad = u("09"); },
         "La variedad seleccionada no es correcta.", "fpCodVar"},
        {"surface missing", [](auto& v) { v.superficie.clear(); },
         "El campo Superficie de Dudozazera Varovodaz es obligatorio.", "fpSuperficie"},
        {"surface zero", [](auto& v) { v.superficie = u("0,000000"); }, kSuperficie,
         "fpSuperficie"},
        {"surface unreadable", [](auto& v) { v.superficie = u("1,2,3"); }, kSuperficie,
         "fpSuperficie"},
        {"surface with grouping", [](auto& v) { v.superficie = u("1.234,500000"); }, nullptr, ""},
        {"unit missing", [](auto& v) { v.unidad = {}; }, "El campo Unidad medida es obligatorio.",
         "cboUnidad"},
        {"service's blank entry",
         [](auto& v) {
             // The service's first entry, with index 0 and no data, counts as none chosen.
             v.servicio = {0, {}};
         },
         "El campo Servicio técnico es obligatorio.", "cboServicioT"},
        {"no producer outside a grouping", [](auto& v) { v.productor = {}; }, nullptr, ""},
        {"producer required in a grouping", [](auto& v) { v.conProductor = true; },
         "El campo Productor es obligatorio.", "cboProductor"},
        {"view mode checks nothing",
         [](auto& v) {
             // Even all-empty values pass in mode 3.
             v = ValoresExplotacion();
             v.modo = 3;
         },
         nullptr, ""},
    };
    // With an empty grid no duplicate can be found, so only the field checks decide.
    comprobar(*this, valido(), casos, DatosRejilla());
}

TEST_F(Parcelas, GreenhouseCyclesKeepTheirOrder) {
    // Index 0 means no product. A negative variety also leaves the text blank: (2, 1, -1) is a
    // product without a variety. Positive numbers get "Tomate"/120 and "Raf"/7.
    const auto ciclo = [](int n, int producto, int variedad) {
        return [=](ValoresExplotacion& v) {
            v.ciclos[n - 1].producto = {producto, {producto > 0 ? u("Tomate") : u(""), 120}};
            v.ciclos[n - 1].variedad = {variedad, {variedad > 0 ? u("Raf") : u(""), 7}};
        };
    };
    const std::vector<Caso> casos = {
        {"cycle 1 product missing", ciclo(1, 0, -1), "El campo Producto de Ciclo 1 es obligatorio.",
         "cboProductoC1"},
        {"cycle 1 variety blank", ciclo(1, 1, 0), "El campo Variedad de Ciclo 1 es obligatorio.",
         "cboVariedadC1"},
        {"cycle 1 undefined variety",
         [](auto& v) {
             // A variety at index 1 named "NO DEFINIDA" with code 0 is accepted.
             v.ciclos[0].variedad = {1, {u("NO DEFINIDA"), 0}};
         },
         nullptr, ""},
        {"cycle 3 without cycle 2", ciclo(3, 1, 1),
         "Si selecciona un producto para el Ciclo 3, debe seleccionar previamente el ciclo 2.",
         "cboVariedadC2"},
        {"cycle 2 without its variety", ciclo(2, 1, -1),
         "Si selecciona un producto para el Ciclo 2, debe seleccionar su variedad.",
         "cboVariedadC2"},
        {"cycles 2 and 3 complete",
         [=](auto& v) {
             // Filling cycle 2 before cycle 3 is what lets cycle 3 through.
             ciclo(2, 1, 1)(v);
             ciclo(3, 1, 1)(v);
         },
         nullptr, ""},
    };
    comprobar(*this, valido(), casos, DatosRejilla());
}

TEST_F(Parcelas, OutsideTheGreenhouseTheProductMayObligeASurfaceType) {
    const std::vector<Caso> casos = {
        {"irrigated, no cycle", {}, nullptr, ""},
        {"undefined refused", [](auto& v) { v.tipoSuperficie = u("No definido"); },
         "El producto seleccionado para esta explotación obliga a especificar su tipo de "
         "superficie.",
         ""},
        {"parcel caption in the order number", [](auto& v) { v.nOrden.clear(); },
         "El campo Nº de Orden de Parcela Agrícola en la Explotación es obligatorio.",
         "fpNOrdenCE"},
    };
    // The olive grove's product obliges a surface type, so "No definido" is refused with no
    // control to focus. The order-number caption also reads "Parcela Agrícola" instead of the
    // greenhouse one.
    comprobar(*this, olivar(), casos, DatosRejilla());
    // The greenhouse tomato obliges none.
    ValoresExplotacion v = valido();
    // The greenhouse tomato of valido() accepts "No definido".
    v.tipoSuperficie = u("No definido");
    EXPECT_FALSE(bValidarDatos(base.bd(), v, DatosRejilla(), 0));
}

// The obligation is looked up by product and regulation together. "0300" finds product 300 under
// regulation 10, so the code is compared as a whole number. An empty product never obliges.
TEST_F(Parcelas, SurfaceTypeObligationIsReadForTheProductUnderItsRegulation) {
    struct {
        const char* producto;
        const char* reglamento;
        bool especifica;
    } casos[] = {{"300", "10", true},
                 {"0300", "10", true},  // the code written as a whole number
                 {"120", "23", false},
                 {"300", "23", false},  // no row under that regulation
                 {"", "10", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.producto);
        EXPECT_EQ(bEspecificaRS(base.bd(), u(c.producto), u(c.reglamento)), c.especifica);
    }
}

// A false return means the province was found, and its name is filled in.
TEST_F(Parcelas, TheProvinceCheckShowsItsNameAndClearsAMunicipalityThatDoesNotFit) {
    ValoresExplotacion v = valido();
    v.provincia.clear();
    // This name does not match code 905 under the province, so both the municipality's code and
    // its name are cleared.
    v.municipio = u("Alcolar");  // the name of another municipality than 905
    EXPECT_FALSE(ComprobarProvinciaExplotacion(base.bd(), v));
    EXPECT_EQ(v.provincia, u("Norvia"));
    EXPECT_EQ(v.codMunicipio, QString());
    EXPECT_EQ(v.municipio, QString());

    v = valido();
    // "041" still finds province 41, and municipality 905 fits it and stays.
    v.codProvincia = u("041");
    EXPECT_FALSE(ComprobarProvinciaExplotacion(base.bd(), v));
    EXPECT_EQ(v.codMunicipio, u("905"));

    // An unknown code returns true and clears the province's name and the municipality code.
    v.codProvincia = u("77");
    EXPECT_TRUE(ComprobarProvinciaExplotacion(base.bd(), v));
    EXPECT_EQ(v.provincia, QString());
    EXPECT_EQ(v.codMunicipio, QString());
}

TEST_F(Parcelas, TheVarietyCheckShowsTheVarietysName) {
    ValoresExplotacion v = valido();
    v.codVariedad = u("7");
    v.variedad.clear();
    // Code 7 is found, so there is no refusal and the variety's name "Raf" is filled in.
    EXPECT_FALSE(ComprobarVariedad(base.bd(), v));
    EXPECT_EQ(v.variedad, u("Raf"));
}

TEST_F(Parcelas, TheSameEnclosureIsNotEnteredTwice) {
    // Row 1 as the editor writes it (texts), row 2 as it is loaded (numbers).
    DatosRejilla explo;
    // Province, municipality, polygon and parcel are compared as numbers, and enclosure and
    // subenclosure as texts. So "4"/"7" matches "04"/"007" and "012" matches 12, but "03" does not
    // match "3".
    explo.claves = QStringList{u("C_PROVINCIA"), u("C_MUNICIPIO"), u("C_POLIGONO"),
                               u("C_PARCELA"),   u("RECINTO"),     u("C_DIGOPC")};
    explo.lNumColumnas = explo.claves.size();
    AgregarFilaMatriz({u("04"), u("007"), u("12"), u("5"), u("3"), u("0")}, explo);
    // Loaded as numbers for the first four keys, with enclosure and subenclosure still texts.
    AgregarFilaMatriz({41, 905, 1, 15, u("3"), u("0")}, explo);
    const auto recinto = [](const char* p, const char* m, const char* pol, const char* par,
                            const char* rec, const char* sub) {
        return [=](ValoresExplotacion& v) {
            v.codProvincia = u(p);
            v.codMunicipio = u(m);
            v.poligono = u(pol);
            v.parcela = u(par);
            v.recinto = u(rec);
            v.subrecinto = u(sub);
        };
    };
    struct {
        const char* nombre;
        int modo;
        int filaActual;
        Cambio cambio;
        bool duplicado;
    } casos[] = {
        {"4 against 04", 1, 0, recinto("4", "7", "12", "5", "3", "0"), true},
        {"a loaded row", 1, 0, recinto("41", "905", "1", "15", "3", "0"), true},
        // Polygon and parcel are numbers in the table: "01" next to a stored 1 would be
        // stored as a second identical enclosure.
        {"polygon 012 against 12", 1, 0, recinto("4", "7", "012", "5", "3", "0"), true},
        {"polygon 01 against a loaded 1", 1, 0, recinto("41", "905", "01", "015", "3", "0"),
         true},
        {"another parcel", 1, 0, recinto("41", "905", "1", "16", "3", "0"), false},
        // Enclosure and subenclosure are texts.
        {"enclosure 03 against 3", 1, 0, recinto("4", "7", "12", "5", "03", "0"), false},
        {"subenclosure 1 against 0", 1, 0, recinto("4", "7", "12", "5", "3", "1"), false},
        {"another municipality", 1, 0, recinto("4", "8", "12", "5", "3", "0"), false},
        {"mode 2 skips its own row", 2, 1, recinto("4", "7", "12", "5", "3", "0"), false},
        {"mode 2 on another row", 2, 2, recinto("4", "7", "12", "5", "3", "0"), true},
    };
    // In mode 2 the row given as current is skipped, counting rows from 1. Current row 1 hides its
    // own match, while current row 2 still meets row 1.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ValoresExplotacion v = valido();
        v.modo = c.modo;
        c.cambio(v);
        const auto r = ComprobarDuplicado(v, explo, c.filaActual);
        ASSERT_EQ(bool(r), c.duplicado);
        if (r) {
            EXPECT_EQ(r->mensaje, u("No es posible registrar la Parcela Agrícola. Ya existe una "
                                    "anterior con idénticos datos."));
            // A duplicate gives no control to focus.
            EXPECT_EQ(r->campo, QString());
        }
    }
    // An empty grid never holds a duplicate.
    EXPECT_FALSE(ComprobarDuplicado(valido(), DatosRejilla(), 0));
}

TEST_F(Parcelas, TheDuplicateTestComesLastOverTheActivitysParcels) {
    // Loads the activity's stored parcels into datos and the grid.
    cargar();
    ValoresExplotacion v = valido();
    v.poligono = u("1");
    v.parcela = u("15");
    v.recinto = u("3");
    // Polygon 1, parcel 15 and enclosure 3 match a stored parcel. Every other field of valido()
    // passes, so the duplicate refusal is the one returned.
    const auto r = bValidarDatos(base.bd(), v, datos, rejilla.filaActual());
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->mensaje.startsWith(u("No es posible registrar")));
    // Changing that same row is no duplicate of itself.
    v.modo = 2;
    // In mode 2 with row f21 as the current row, that row is not compared with itself.
    EXPECT_FALSE(bValidarDatos(base.bd(), v, datos, f21));
}

}  // namespace
