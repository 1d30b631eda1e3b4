// The toolbar states of the recognition request editor as tables of cases.
#include "api/HerramientasSolicitudes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The tools a state sets, as "key=1"/"key=0"; a tool it leaves alone is absent.
using Esperado = std::map<std::string, bool>;

// A std::map compares without regard to order and prints its entries on failure, which the
// AjustesBarra list does not guarantee.
Esperado comoMapa(const AjustesBarra& a) {
    Esperado m;
    for (const auto& [clave, on] : a.herramientas) m[clave.toStdString()] = on;
    return m;
}

struct CasoPrincipal {
    const char* nombre;
    ModoBarra modo;
    int N, R;
    bool A;
    Esperado esperado;
    // Empty when the state leaves the change flag alone; otherwise the value it must set.
    std::optional<bool> cambio;
};

// Backward moves take atras, forward moves take adelante; for example, the first of three rows
// gives false and true.
const Esperado kMovimientos(bool atras, bool adelante) {
    return {{"ID_Primerregistro", atras},
            {"ID_Fila_Anterior", atras},
            {"ID_Fila_Siguiente", adelante},
            {"ID_Ultimo", adelante}};
}

// Entries in mas override those in base on shared keys; base is taken by value, so the caller's
// map is left as it is.
Esperado con(Esperado base, const Esperado& mas) {
    for (const auto& [k, v] : mas) base[k] = v;
    return base;
}

// Save and undo are always off and refresh always on; the four flags cover insert, print, export
// and delete.
Esperado refrescar(bool insertar, bool imprimir, bool exportar, bool borrar) {
    return {{"ID_Insertarnuevo", insertar}, {"ID_Guardar", false},   {"ID_Deshacer", false},
            {"ID_Imprimir", imprimir},      {"ID_Exportardatos", exportar}, {"ID_Borrar", borrar},
            {"ID_Actualizar", true}};
}

// In editing, only save, undo and refresh are on.
const Esperado kEdicion = {{"ID_Insertarnuevo", false}, {"ID_Guardar", true},
                           {"ID_Deshacer", true},       {"ID_Imprimir", false},
                           {"ID_Exportardatos", false}, {"ID_Borrar", false},
                           {"ID_Actualizar", true}};

// Browsing sets no move tools, so they stay as they were, and a new request turns off insert,
// print, export and delete.
Esperado navegacion(bool nueva) {
    return {{"ID_Insertarnuevo", !nueva}, {"ID_Guardar", false},       {"ID_Deshacer", false},
            {"ID_Imprimir", !nueva},      {"ID_Exportardatos", !nueva}, {"ID_Borrar", !nueva}};
}

}  // namespace

TEST(HerramientasPrincipal, EachModeSetsTheToolsOfItsColumn) {
    const CasoPrincipal casos[] = {
        // After "ID_Insertarnuevo": being edited, nothing to move to, insert or output.
        {"nueva en edicion", BarraEdicion, 3, 3, true, con(kEdicion, kMovimientos(false, false)),
         true},
        {"una sola guardada", BarraRefrescar, 1, 1, false,
         con(refrescar(true, true, true, true), kMovimientos(false, false)), std::nullopt},
        {"primera de tres", BarraRefrescar, 3, 1, false,
         con(refrescar(true, true, true, true), kMovimientos(false, true)), std::nullopt},
        {"ultima de tres", BarraRefrescar, 3, 3, false,
         con(refrescar(true, true, true, true), kMovimientos(true, false)), std::nullopt},
        {"en medio editando", BarraEdicion, 3, 2, false, con(kEdicion, kMovimientos(true, true)),
         true},
        // A new request after stored ones: browsing leaves the moves as they are.
        {"nueva tras guardadas", BarraNavegacion, 3, 3, true, navegacion(true), false},
        {"guardada navegando", BarraNavegacion, 3, 2, false, navegacion(false), false},
        // No stored request at all: nothing to print, export or delete.
        {"base vacia", BarraRefrescar, 0, 0, true,
         con(refrescar(false, false, false, false), kMovimientos(false, false)), std::nullopt},
        {"nueva refrescada tras guardadas", BarraRefrescar, 2, 2, true,
         con(refrescar(false, true, true, true), kMovimientos(false, false)), std::nullopt},
    };
    // Both the tools and the change flag must match, and each failure names its case.
    for (const CasoPrincipal& c : casos) {
        const AjustesBarra a = herramientasPrincipal(c.modo, c.N, c.R, c.A);
        EXPECT_EQ(comoMapa(a), c.esperado) << c.nombre;
        EXPECT_EQ(a.cambio, c.cambio) << c.nombre;
    }
    // Exactly the three modes.
    EXPECT_TRUE(herramientasPrincipal(ModoBarra(3), 3, 2, false).herramientas.empty());
    EXPECT_TRUE(herramientasPrincipal(ModoBarra(0.5), 3, 2, false).herramientas.empty());
}

TEST(HerramientasSeccion, DeleteFollowsRowsAndPendingRowsAndDetailFollowsTheCurrentRow) {
    struct Caso {
        const char* nombre;
        ModoBarra modo;
        int numero, R;
        bool H, A;
        Esperado esperado;
        std::optional<bool> cambio;
    };
    // Delete is on with a row or with a new row pending. In browsing, detail and modify are on
    // only on a real row, not on kLineaNueva, and every browsing case sets cambio to false.
    const Caso casos[] = {
        {"refrescar con fila", BarraRefrescar, RejillaProductores, 2, true, false,
         {{"ID_Borrar", true}}, std::nullopt},
        {"refrescar sin fila", BarraRefrescar, RejillaUHC, 0, false, false, {{"ID_Borrar", false}},
         std::nullopt},
        {"refrescar con alta pendiente", BarraRefrescar, RejillaParcelas, 0, false, true,
         {{"ID_Borrar", true}}, std::nullopt},
        {"edicion", BarraEdicion, RejillaAPIs, 1, true, false,
         {{"ID_Guardar", true}, {"ID_Deshacer", true}, {"ID_Borrar", true}}, std::nullopt},
        {"navegacion con filas", BarraNavegacion, RejillaProductores, 1, true, false,
         {{"ID_Guardar", false},
          {"ID_Deshacer", false},
          {"ID_Borrar", true},
          {"ID_Verdetalle", true},
          {"ID_Modificar", true}},
         false},
        {"navegacion en la linea nueva", BarraNavegacion, RejillaUHC, kLineaNueva, true, true,
         {{"ID_Guardar", false},
          {"ID_Deshacer", false},
          {"ID_Borrar", true},
          {"ID_Verdetalle", false},
          {"ID_Modificar", false}},
         false},
        {"navegacion vacia", BarraNavegacion, RejillaParcelas, 0, false, true,
         {{"ID_Guardar", false},
          {"ID_Deshacer", false},
          {"ID_Borrar", false},
          {"ID_Verdetalle", false},
          {"ID_Modificar", false}},
         false},
    };
    for (const Caso& c : casos) {
        const AjustesBarra a = herramientasSeccion(c.modo, c.numero, c.R, c.H, c.A);
        EXPECT_EQ(comoMapa(a), c.esperado) << c.nombre;
        EXPECT_EQ(a.cambio, c.cambio) << c.nombre;
    }
}

TEST(HerramientasSeccion, OnlyADocumentAddedToTheRequestMayBeDeleted) {
    struct Caso {
        ModoBarra modo;
        std::optional<int> D;
        std::optional<bool> borrar;  // none: left as it is
    };
    // In each mode, D of 0 allows delete and 1 forbids it. When D is empty, refresh and editing
    // forbid delete, while browsing leaves delete unset.
    const Caso casos[] = {
        {BarraRefrescar, 0, true},          {BarraRefrescar, 1, false},
        {BarraRefrescar, std::nullopt, false}, {BarraEdicion, 0, true},
        {BarraEdicion, 1, false},           {BarraEdicion, std::nullopt, false},
        {BarraNavegacion, 0, true},         {BarraNavegacion, 1, false},
        {BarraNavegacion, std::nullopt, std::nullopt},
    };
    for (const Caso& c : casos) {
        const AjustesBarra a = herramientasSeccion(c.modo, RejillaDocumentos, 1, true, false, c.D);
        // a.de gives the value the state sets for a tool, or nothing when it leaves the tool
        // alone.
        EXPECT_EQ(a.de(QStringLiteral("ID_Borrar")), c.borrar)
            << "modo " << c.modo << " D " << (c.D ? *c.D : -9);
        // The documents have no detail editor.
        EXPECT_FALSE(a.de(QStringLiteral("ID_Verdetalle")));
    }
}

TEST(HerramientasSeccion, NumbersOutsideTheSixSetNothing) {
    // Each of these numbers, in each of the three modes, must set no tool and no change flag.
    for (int numero : {RejillaSolicitud, 3, 4, 5, 7, 8, 9, 11, 12, 14, 20, -1})
        for (ModoBarra modo : {BarraRefrescar, BarraEdicion, BarraNavegacion}) {
            const AjustesBarra a = herramientasSeccion(modo, numero, 1, true, true, 0);
            EXPECT_TRUE(a.herramientas.empty()) << numero;
            // EXPECT_FALSE on a std::optional passes only when it holds no value.
            EXPECT_FALSE(a.cambio) << numero;
        }
}
