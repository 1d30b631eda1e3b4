// The editor's shared state without a window: grids over matrices, toolbars that remember.
#include "common/DatosRejilla.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// A toolbar with a fixed set of tools, all on at first; a key it lacks is passed over.
class BarraPrueba : public Barra {
  public:
    // Every tool starts enabled, so a test can see exactly which ones a call switches off; with
    // conGuardar false the bar has no ID_Guardar key at all, and that key then reads as off.
    explicit BarraPrueba(bool conGuardar = true) {
        for (const char* c :
             {"ID_Insertarnuevo", "ID_Modificar", "ID_Borrar", "ID_Verdetalle", "ID_Actualizar",
              "ID_Deshacer", "ID_Exportardatos", "ID_ExportardatosPAVEZA", "ID_Primerregistro",
              "ID_Fila_Anterior", "ID_Fila_Siguiente", "ID_Ultimo"})
            tools[QString::fromLatin1(c)] = true;
        if (conGuardar) tools[QStringLiteral("ID_Guardar")] = true;
    }
    void habilitarHerramienta(const QString& c, bool h) override {
        // Only keys already in the map change; a request for an absent key is dropped rather than
        // inserted, so a bar built without ID_Guardar never gains it.
        if (tools.count(c)) tools[c] = h;
    }
    bool herramientaHabilitada(const QString& c) const override {
        auto i = tools.find(c);
        // A missing key reads as disabled, e.g. on("ID_Guardar") is false on the
        // technical-services bar.
        return i != tools.end() && i->second;
    }
    // Visibility is not recorded; these tests check only whether tools are enabled.
    void ponVisibleHerramienta(const QString&, bool) override {}
    // Recorded so the table test can check that the redraw flag is on again after
    // PonerEstadoRejilla returns.
    void ponRedibujar(bool r) override { redibujar = r; }
    bool on(const char* c) const { return herramientaHabilitada(QString::fromLatin1(c)); }
    // Ordered by key, so two snapshots of the same bar compare equal tool by tool, which the undo
    // test relies on.
    std::map<QString, bool> tools;
    bool redibujar = true;
};

// The position of each section number here is its index in Banco's arrays; indice searches this
// table, so a number not listed maps to -1.
const int kNumeros[] = {RejillaSolicitud,  RejillaProductores,   RejillaDocumentos,
                        RejillaMarcas,     RejillaActividades,   RejillaServTecnicos,
                        RejillaUHC,        RejillaExplotaciones, RejillaManipuladores,
                        RejillaObtentores, RejillaGarantias,     RejillaActividadesM};

// The twelve sections over matrices and remembering toolbars, kind "O", no API mark.
class Banco {
  public:
    // For each section: build its bar (technical services alone gets no save tool), give its grid
    // the columns named by the section's layout, point the grid at that section's data matrix,
    // then register grid and bar with the editor.
    Banco() {
        for (int i = 0; i < 12; ++i) {
            const int n = kNumeros[i];
            barras[i] = std::make_unique<BarraPrueba>(n != RejillaServTecnicos);
            for (const QString& k : clavesRejilla(e.seccion(n)->rejilla))
                rejillas[i].anadirColumna(k);
            // The grid keeps a pointer into e's data; e is declared before the grids, so it is
            // built before and destroyed after them.
            rejillas[i].ponDatos(&e.datos(n).datos);
            e.ponControles(n, &rejillas[i], barras[i].get());
        }
        // Captures this and reads api at each call, so a test may set s.api after construction and
        // the editor sees the new value.
        e.apiMarcada = [this] { return api; };
        // Kind "O" is the default; cases that need kind "M" overwrite it in their set-up.
        e.sTipoActividad = QStringLiteral("O");
    }
    int indice(int n) const {
        for (int i = 0; i < 12; ++i)
            if (kNumeros[i] == n) return i;
        return -1;
    }
    // indice gives -1 for an unknown number, so these two accessors must only be called with a
    // number from kNumeros.
    RejillaMatriz& rejilla(int n) { return rejillas[indice(n)]; }
    BarraPrueba& barra(int n) { return *barras[indice(n)]; }
    // Gives a section rows (one value in the named column, the rest null) and a current row.
    void filas(int n, int cuantas, const char* columna = nullptr, const QVariant& valor = {}) {
        // Rows are built in the section's matrix itself; column count and keys are copied from the
        // grid so each value lines up with a grid column.
        DatosRejilla& d = e.datos(n).datos;
        d.lNumColumnas = rejilla(n).numColumnas();
        d.claves = rejilla(n).claves();
        for (int f = 0; f < cuantas; ++f) {
            QVariantList v;
            for (int c = 0; c < d.lNumColumnas; ++c)
                v << (columna && d.claves[c] == QLatin1String(columna) ? valor : QVariant());
            AgregarFilaMatriz(v, d);
        }
        // The grid learns its row count from the matrix's lNumFilas after the rows are added.
        rejilla(n).ponNumFilas(d.lNumFilas);
        // Rows are numbered from 1 here, so the first row is 1; with no rows no current row is
        // set.
        if (cuantas > 0) rejilla(n).ponFilaActual(1);
    }

    EstadoEditor e;
    std::array<RejillaMatriz, 12> rejillas;
    std::array<std::unique_ptr<BarraPrueba>, 12> barras;
    // Returned through apiMarcada; false means no API mark.
    bool api = false;
};

// A number without a section changes no tool and no flag.
TEST(EstadoEditor, NumbersWithoutASectionChangeNothing) {
    Banco s;
    auto& e = s.e;
    auto& barras = s.barras;
    // Numbers absent from kNumeros, negative and out of range included; each is tried in all three
    // modes.
    for (int n : {10, 12, 13, 14, 19, 21, 99, -1}) {
        for (ModoBarra modo : {BarraRefrescar, BarraEdicion, BarraNavegacion}) {
            e.PonerEstadoRejilla(modo, n);
            // After each call every tool of every bar must still be on and no section flag set.
            for (int i = 0; i < 12; ++i) {
                for (const auto& [clave, on] : barras[i]->tools)
                    EXPECT_TRUE(on) << n << clave.toStdString();
                EXPECT_FALSE(e.datos(kNumeros[i]).bCambio);
            }
        }
    }
    // Confirms that 10 really has no section, so the checks above test the no-section path.
    EXPECT_EQ(e.seccion(10), nullptr);
}

// One row of the table test: set-up, target section, mode, the tools to check and, optionally, the
// section flag to check.
struct CasoBarra {
    const char* nombre;
    std::function<void(Banco&)> preparar;
    int numero;
    ModoBarra modo;
    // Only the listed tools are checked; the others may end either way.
    std::map<const char*, bool> herramientas;   // tools expected
    // Left empty, the section flag is not checked for that case.
    std::optional<bool> cambio = std::nullopt;  // section flag expected after
};

TEST(EstadoEditor, ToolRulesByModeAndSection) {
    // Returns a set-up that marks section n changed, so a case can start from a changed section.
    const auto cambiada = [](int n) { return [n](Banco& s) { s.e.datos(n).bCambio = true; }; };
    // bAltaSolicitud returns a reference; setting it makes the request a new one.
    const auto nueva = [](Banco& s) { s.e.bAltaSolicitud() = true; };
    const auto manipulacion = [](Banco& s) { s.e.sTipoActividad = QStringLiteral("M"); };
    const CasoBarra casos[] = {
        {"refresh keeps a changed section changed",
         cambiada(RejillaUHC),
         RejillaUHC,
         BarraRefrescar,
         {{"ID_Deshacer", true}},
         true},
        {"refresh keeps an unchanged section unchanged",
         nullptr,
         RejillaUHC,
         BarraRefrescar,
         {{"ID_Deshacer", false}, {"ID_Borrar", false}, {"ID_Insertarnuevo", true}},
         false},
        {"editing marks the section",
         nullptr,
         RejillaUHC,
         BarraEdicion,
         {{"ID_Deshacer", true}, {"ID_Guardar", true}},
         true},
        {"navigation clears it",
         cambiada(RejillaUHC),
         RejillaUHC,
         BarraNavegacion,
         {{"ID_Deshacer", false}, {"ID_Guardar", false}},
         false},
        {"a new request offers no new request while editing",
         nueva,
         RejillaSolicitud,
         BarraEdicion,
         {{"ID_Insertarnuevo", false}, {"ID_Actualizar", true}}},
        {"a new request: navigation offers no delete or export",
         nueva,
         RejillaSolicitud,
         BarraNavegacion,
         {{"ID_Insertarnuevo", false},
          {"ID_Borrar", false},
          {"ID_Exportardatos", false},
          {"ID_ExportardatosPAVEZA", false}}},
        {"a new request on refresh",
         nueva,
         RejillaSolicitud,
         BarraRefrescar,
         {{"ID_Insertarnuevo", false}, {"ID_Exportardatos", false}, {"ID_Guardar", false}}},
        {"a stored kind O request exports to PAVEZA",
         nullptr,
         RejillaSolicitud,
         BarraNavegacion,
         {{"ID_ExportardatosPAVEZA", true}, {"ID_Borrar", true}}},
        {"kind M never exports to PAVEZA (navigation)",
         manipulacion,
         RejillaSolicitud,
         BarraNavegacion,
         {{"ID_ExportardatosPAVEZA", false}, {"ID_Exportardatos", true}}},
        {"kind M never exports to PAVEZA (refresh)",
         manipulacion,
         RejillaSolicitud,
         BarraRefrescar,
         {{"ID_ExportardatosPAVEZA", false}}},
        {"a skeleton document cannot be deleted (editing)",
         [](Banco& s) { s.filas(RejillaDocumentos, 1, "DeEsqueleto", 1); },
         RejillaDocumentos,
         BarraEdicion,
         {{"ID_Borrar", false}}},
        {"a skeleton document cannot be deleted (navigation)",
         [](Banco& s) { s.filas(RejillaDocumentos, 1, "DeEsqueleto", 1); },
         RejillaDocumentos,
         BarraNavegacion,
         {{"ID_Borrar", false}}},
        {"a skeleton document cannot be deleted (refresh)",
         [](Banco& s) { s.filas(RejillaDocumentos, 1, "DeEsqueleto", 1); },
         RejillaDocumentos,
         BarraRefrescar,
         {{"ID_Borrar", false}, {"ID_Insertarnuevo", true}}},
        {"a document of the request's own can be deleted",
         [](Banco& s) { s.filas(RejillaDocumentos, 1, "DeEsqueleto", 0); },
         RejillaDocumentos,
         BarraEdicion,
         {{"ID_Borrar", true}}},
        {"an empty DeEsqueleto leaves delete alone in navigation",
         nullptr,
         RejillaDocumentos,
         BarraNavegacion,
         {{"ID_Borrar", true}}},
        {"an empty DeEsqueleto switches delete off in editing",
         nullptr,
         RejillaDocumentos,
         BarraEdicion,
         {{"ID_Borrar", false}}},
        {"dependent toolbars without an activity offer nothing new",
         nullptr,
         RejillaGarantias,
         BarraRefrescar,
         {{"ID_Insertarnuevo", false}, {"ID_Actualizar", false}}},
        {"dependent toolbars with an activity",
         [](Banco& s) { s.filas(RejillaActividades, 1); },
         RejillaExplotaciones,
         BarraRefrescar,
         {{"ID_Insertarnuevo", true}, {"ID_Actualizar", true}}},
        {"kind M follows its own activity grid",
         [](Banco& s) {
             // Kind M with a row in the production activity grid but none in the M grid; the
             // expected insert off shows RejillaMarcas follows the M grid's row count.
             s.e.sTipoActividad = QStringLiteral("M");
             s.filas(RejillaActividades, 1);  // the production grid's rows do not count
             s.rejilla(RejillaActividadesM).ponNumFilas(0);
         },
         RejillaMarcas,
         BarraRefrescar,
         {{"ID_Insertarnuevo", false}}},
        {"an API with activities may always add one",
         [](Banco& s) {
             // Insert is switched off by hand first, so an expected insert on proves editing with
             // the API mark turned it back on.
             s.api = true;
             s.filas(RejillaActividades, 1);
             s.barra(RejillaActividades).tools[QStringLiteral("ID_Insertarnuevo")] = false;
         },
         RejillaActividades,
         BarraEdicion,
         {{"ID_Insertarnuevo", true}}},
        {"without the API mark editing leaves adding as it was",
         [](Banco& s) {
             // Same set-up without the API mark: insert is expected to stay off.
             s.filas(RejillaActividades, 1);
             s.barra(RejillaActividades).tools[QStringLiteral("ID_Insertarnuevo")] = false;
         },
         RejillaActividades,
         BarraEdicion,
         {{"ID_Insertarnuevo", false}}},
        {"technical services have no save tool and still get the rest",
         nullptr,
         RejillaServTecnicos,
         BarraEdicion,
         {{"ID_Deshacer", true}, {"ID_Borrar", false}}},
        {"another mode value applies only the final rules",
         nueva,
         RejillaSolicitud,
         3.5f,
         {{"ID_Insertarnuevo", false}, {"ID_Borrar", true}, {"ID_Deshacer", true}}},
    };
    // Each case gets a fresh Banco, so no case sees another's flags or tools.
    for (const CasoBarra& c : casos) {
        // Failures inside the loop are reported with the case name.
        SCOPED_TRACE(c.nombre);
        Banco s;
        // A null set-up means the case runs on the defaults from Banco's constructor.
        if (c.preparar) c.preparar(s);
        s.e.PonerEstadoRejilla(c.modo, c.numero);
        for (const auto& [clave, on] : c.herramientas) {
            EXPECT_EQ(s.barra(c.numero).on(clave), on) << clave;
        }
        if (c.cambio) {
            EXPECT_EQ(s.e.datos(c.numero).bCambio, *c.cambio);
        }
        // Whatever mode or section, the redraw flag must end on.
        EXPECT_TRUE(s.barra(c.numero).redibujar);
    }
}

// The first MarcarCambio sets the request flag and enables save; save is then switched off by
// hand, and a second call leaves it off, so the main toolbar is only touched on the first change.
TEST(EstadoEditor, MarcarCambioSwitchesTheMainToolbarOnce) {
    Banco s;
    auto& e = s.e;
    const auto barra = [&](int n) -> BarraPrueba& { return s.barra(n); };
    e.MarcarCambio();
    EXPECT_TRUE(e.bCambioSolicitud());
    EXPECT_TRUE(barra(RejillaSolicitud).on("ID_Guardar"));
    barra(RejillaSolicitud).tools[QStringLiteral("ID_Guardar")] = false;
    e.MarcarCambio();
    EXPECT_FALSE(barra(RejillaSolicitud).on("ID_Guardar"));
}

// The request's first change can be taken back (a refused value put back): its flag and its
// toolbar as they were, tool by tool. Never once anything else changed since: a section's row,
// or a change made without that first change kept.
TEST(EstadoEditor, TheRequestsFirstChangeIsTakenBackOnlyWhileItIsTheOnlyOne) {
    Banco s;
    auto& e = s.e;
    BarraPrueba& principal = s.barra(RejillaSolicitud);
    // Brings the main bar to its navigation state, so antes is a known snapshot to compare the
    // undo against.
    e.PonerEstadoRejilla(BarraRefrescar, RejillaSolicitud);
    e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    const std::map<QString, bool> antes = principal.tools;
    // Nothing has been changed yet, so there is nothing to take back.
    EXPECT_FALSE(e.deshacerCambio());
    e.MarcarCambio();
    // Fatal if the first change alters no tool, since the restore check below would then prove
    // nothing.
    ASSERT_NE(principal.tools, antes);
    // A second change before undoing still leaves the first change undoable.
    e.MarcarCambio();  // already changed: nothing more kept
    EXPECT_TRUE(e.deshacerCambio());
    EXPECT_FALSE(e.bCambioSolicitud());
    EXPECT_EQ(principal.tools, antes);
    EXPECT_FALSE(e.deshacerCambio());  // once

    // A section changed meanwhile: the request stays changed.
    s.filas(RejillaUHC, 1);
    e.MarcarCambio();
    // A row change in UHC after the request's change; it gets UHC's own flag by reference.
    e.MarcarCambioFila(s.rejilla(RejillaUHC), s.barra(RejillaUHC), e.datos(RejillaUHC).bCambio);
    // With a section row changed since, undo is refused and the request stays changed with save
    // on.
    EXPECT_FALSE(e.deshacerCambio());
    EXPECT_TRUE(e.bCambioSolicitud());
    EXPECT_TRUE(principal.on("ID_Guardar"));

    // Forgotten (the user came into another field), or changed by another way: nothing kept.
    e.PonerEstadoRejilla(BarraNavegacion, RejillaUHC);
    e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    e.MarcarCambio();
    e.olvidarCambio();
    EXPECT_FALSE(e.deshacerCambio());
    // Navigation clears the request, then editing marks it by another way than MarcarCambio;
    // nothing is kept, so undo is refused and the flag stays set.
    e.PonerEstadoRejilla(BarraNavegacion, RejillaSolicitud);
    e.PonerEstadoRejilla(BarraEdicion, RejillaSolicitud);
    EXPECT_FALSE(e.deshacerCambio());
    EXPECT_TRUE(e.bCambioSolicitud());
}

// Values in the Modificada column before and after: 0 becomes 2, null or an empty string becomes
// 1, and 1 or 2 stay as they are.
TEST(EstadoEditor, MarcarCambioFilaSetsTheRowState) {
    struct Caso {
        QVariant antes;
        QVariant despues;
    };
    for (const Caso& c :
         {Caso{0, 2}, Caso{QVariant(), 1}, Caso{QString(), 1}, Caso{1, 1}, Caso{2, 2}}) {
        Banco s;
        s.filas(RejillaUHC, 1, "Modificada", c.antes);
        // Undo is switched off first, so the check below proves MarcarCambioFila turned it on.
        s.barra(RejillaUHC).tools[QStringLiteral("ID_Deshacer")] = false;
        bool& flag = s.e.datos(RejillaUHC).bCambio;
        s.e.MarcarCambioFila(s.rejilla(RejillaUHC), s.barra(RejillaUHC), flag);
        // Written into the grid's row, which stores it in the matrix.
        s.rejilla(RejillaUHC).actualizar();
        // posicionColumna counts from 1 while the matrix counts columns from 0, hence the -1; row
        // 0 is the single row added.
        const int col = s.rejilla(RejillaUHC).posicionColumna(QStringLiteral("Modificada")) - 1;
        EXPECT_EQ(s.e.datos(RejillaUHC).datos.matriz(col, 0).toInt(), c.despues.toInt())
            << c.antes.toString().toStdString();
        EXPECT_TRUE(flag);
        EXPECT_TRUE(s.e.bCambioSolicitud());
        EXPECT_TRUE(s.barra(RejillaUHC).on("ID_Deshacer"));
    }
    // Producers and documents keep their own row state.
    for (int n : {RejillaProductores, RejillaDocumentos}) {
        Banco s;
        s.filas(n, 1, "Modificado", 0);
        s.e.MarcarCambioFila(s.rejilla(n), s.barra(n), s.e.datos(n).bCambio);
        const int col = s.rejilla(n).posicionColumna(QStringLiteral("Modificado")) - 1;
        EXPECT_EQ(s.e.datos(n).datos.matriz(col, 0), QVariant(0));
        EXPECT_TRUE(s.e.datos(n).bCambio);
    }
}

// The request flag follows cambiado alone; the section flag and its undo tool are set when
// cambiado or forzar is true, e.g. {false, true} sets only the section.
TEST(EstadoEditor, ReflejarCambioDetalle) {
    struct Caso {
        bool cambiado, forzar;
        bool solicitud, seccion;
    };
    for (const Caso& c : {Caso{false, false, false, false}, Caso{true, false, true, true},
                          Caso{false, true, false, true}, Caso{true, true, true, true}}) {
        Banco s;
        s.e.ReflejarCambioDetalle(RejillaUHC, c.cambiado, c.forzar);
        EXPECT_EQ(s.e.bCambioSolicitud(), c.solicitud) << c.cambiado << c.forzar;
        EXPECT_EQ(s.e.datos(RejillaUHC).bCambio, c.seccion) << c.cambiado << c.forzar;
        EXPECT_EQ(s.barra(RejillaUHC).on("ID_Deshacer"), c.seccion);
    }
}

TEST(EstadoEditor, TheActivitiesOfBothKindsShareDataAndFlags) {
    Banco s;
    auto& e = s.e;
    // Both activity numbers resolve to the same data object, so editing the M grid sets the
    // production section's flag.
    EXPECT_EQ(&e.datos(RejillaActividades), &e.datos(RejillaActividadesM));
    e.PonerEstadoRejilla(BarraEdicion, RejillaActividadesM);
    EXPECT_TRUE(e.datos(RejillaActividades).bCambio);
}

}  // namespace

TEST(EstadoEditor, NavigationToolsFollowTheListsRowCountAndCurrentRow) {
    struct Caso {
        int filas, actual;
        bool primero, anterior, siguiente, ultimo;
    };
    // First and previous are on only when the current row is above 1; next and last only when it
    // is below the row count; with 0 or 1 rows all four are off.
    for (const Caso& c :
         {Caso{0, 0, false, false, false, false}, Caso{1, 1, false, false, false, false},
          Caso{2, 1, false, false, true, true}, Caso{3, 2, true, true, true, true},
          Caso{3, 3, true, true, false, false}}) {
        Banco s;
        s.filas(RejillaSolicitud, c.filas);
        if (c.filas > 0) s.rejilla(RejillaSolicitud).ponFilaActual(c.actual);
        // Works on the request's grid and main toolbar through the editor.
        HabilitarBotonesNavegacion(s.e);
        const BarraPrueba& b = s.barra(RejillaSolicitud);
        EXPECT_EQ(b.on("ID_Primerregistro"), c.primero) << c.filas << c.actual;
        EXPECT_EQ(b.on("ID_Fila_Anterior"), c.anterior) << c.filas << c.actual;
        EXPECT_EQ(b.on("ID_Fila_Siguiente"), c.siguiente) << c.filas << c.actual;
        EXPECT_EQ(b.on("ID_Ultimo"), c.ultimo) << c.filas << c.actual;
    }
}
