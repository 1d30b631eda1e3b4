// Saving 20,000 agricultural parcels of one activity through the save driver, new and then
// changed, against bare prepared inserts and updates of the same rows in one transaction.
#include "PrincipalQt.h"
#include "EditorMemoria.h"
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardarSolicitud.h"
#include "operator/ValidacionSolicitud.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "platform/text/FormatoEs.h"
#include "support/BaseAbierta.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <map>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Each pass handles this many rows; with kUHCs, row i points at UHC i % 50 + 1, so every row names
// one of the UHCs 1..50 that the constructor inserts.
constexpr int kParcelas = 20000;
constexpr int kUHCs = 50;

// One parcel as the bare statements bind it, in the column order of kColumnas.
struct ParcelaCruda {
    qint64 municipio, poligono, parcela, uhc;
    QByteArray recinto, orden;
    double superficie;
};

// The nine placeholders follow bindCrudo's order: polygon, parcel, enclosure, surface,
// municipality, the order text twice (C_NORDENCE and C_IDPARCELA), UHC, and last CI_EXPLOTACION.
// Every other column is a literal for request 1, regulation 10 and product '300'.
const char* const kInsertar =
    "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (C_POLIGONO, C_PARCELA, RECINTO, TIPO_SUPERFICIE, "
    "C_VARIEDAD, CI_PRODUCTOR, C_UNIDAD, N_SUPERFICIE, C_PROVINCIA, C_MUNICIPIO, CI_SERTEC, "
    "C_NORDENCE, C_IDPARCELA, C_DIGOPC, C_CICLO1, C_VARCICLO1, C_CICLO2, C_VARCICLO2, C_CICLO3, "
    "C_VARCICLO3, C_PARCELAAG, CI_UHC, CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION) "
    "VALUES (?, ?, ?, 'S', 4, NULL, 'HAS.', ?, 41, ?, 1, ?, ?, '0', NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL, ?, 1, 10, '300', ?)";
// The statement reuses bindCrudo's order: eight SET placeholders, then CI_EXPLOTACION as the
// ninth, in the WHERE clause. The cycle columns are not in the SET list and keep whatever they
// hold.
const char* const kActualizar =
    "UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_POLIGONO = ?, C_PARCELA = ?, RECINTO = ?, "
    "TIPO_SUPERFICIE = 'S', C_VARIEDAD = 4, CI_PRODUCTOR = NULL, C_UNIDAD = 'HAS.', "
    "N_SUPERFICIE = ?, C_PROVINCIA = 41, C_MUNICIPIO = ?, CI_SERTEC = 1, C_NORDENCE = ?, "
    "C_IDPARCELA = ?, C_DIGOPC = '0', C_PARCELAAG = NULL, CI_UHC = ? WHERE CI_SOLICITUD = 1 "
    "AND CI_EXPLOTACION = ? AND C_REGLAMENTO = 10 AND C_PRODUCTO = '300'";

// estado, rejilla and guardar are references into parcelas, and members are initialised in
// declaration order, so they must stay declared after parcelas.
struct Banco {
    // Being declared first, base is built before parcelas and destroyed after it.
    test::BaseAbierta base{nullptr};
    bench::ParcelasSinVentana parcelas;
    EstadoEditor& estado = parcelas.estado;
    RejillaMatriz& rejilla = parcelas.rejilla;
    std::unique_ptr<GuardarSolicitud>& guardar = parcelas.guardar;
    DatosSeccion nuevas;
    std::vector<ParcelaCruda> crudas;

    // One transaction seeds request 1 with technical service 1 and UHCs 1..kUHCs. The constructor
    // then builds kParcelas new rows in the grid's own column order.
    Banco() {
        {
            db::Transaction t(*gBaseDatos);
            gBaseDatos->exec(QStringLiteral(
                "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD) "
                "VALUES (1, '1', 'O');"
                "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TITULACION) "
                "VALUES (1, 1, 'Ingeniero')"));
            // Each UHC gets the name "UHC n"; the D_UHC text of every row built below uses one of
            // these names.
            for (int u = 1; u <= kUHCs; ++u)
                gBaseDatos->execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, "
                                                   "D_UHC) VALUES (1, ?, ?)"),
                                    {u, QStringLiteral("UHC %1").arg(u)});
            t.commit();
        }
        // The keys fix the column order of every row; a column the map below has no entry for gets
        // a null QVariant.
        const QStringList claves = rejilla.claves();

        // Rows as the parcels import leaves them: texts in the Spanish notation, no activity
        // codes of their own, new.
        DatosRejilla& d = nuevas.datos;
        d.claves = claves;
        d.lNumColumnas = static_cast<int>(claves.size());
        for (int i = 0; i < kParcelas; ++i) {
            // Worked example, i = 123: municipality 905 + 23 = 928, polygon 123 % 37 = 12, parcel
            // 123, UHC 123 % 50 + 1 = 24, enclosure "6", order "123", surface 1.5 + 4 = 5.5.
            const ParcelaCruda c{
                905 + i % 100,         i % 37,     i, i % kUHCs + 1, QByteArray::number(i % 9),
                QByteArray::number(i), 1.5 + i % 7};
            crudas.push_back(c);
            // Values appear as the import leaves them: the surface goes through formatoNumero with
            // six decimals, and the service and UHC are given by name, not by code. Modificada is
            // 1 here and 2 in cambiadas().
            std::map<QString, QVariant> f{
                {QStringLiteral("C_PROVINCIA"), 41},
                {QStringLiteral("C_MUNICIPIO"), c.municipio},
                {QStringLiteral("C_POLIGONO"), c.poligono},
                {QStringLiteral("C_PARCELA"), c.parcela},
                {QStringLiteral("RECINTO"), QString::fromLatin1(c.recinto)},
                {QStringLiteral("TIPO_SUPERFICIE"), QStringLiteral("Secano")},
                {QStringLiteral("C_VARIEDAD"), 4},
                {QStringLiteral("N_SUPERFICIE"), text::formatoNumero(c.superficie, 6)},
                {QStringLiteral("C_UNIDAD"), QStringLiteral("HAS.")},
                {QStringLiteral("CI_SERTEC"), 1},
                {QStringLiteral("T_TITULACION"), QStringLiteral("Ingeniero - Ana")},
                {QStringLiteral("D_UHC"), QStringLiteral("UHC %1").arg(c.uhc)},
                {QStringLiteral("Modificada"), 1},
                {QStringLiteral("C_NORDENCE"), QString::fromLatin1(c.orden)},
                {QStringLiteral("C_IDPARCELA"), QString::fromLatin1(c.orden)},
                {QStringLiteral("C_DIGOPC"), QStringLiteral("0")}};
            QVariantList valores;
            for (const QString& k : claves) valores << (f.count(k) ? f.at(k) : QVariant());
            AgregarFilaMatriz(valores, d);
        }
        // ponerFilas copies nuevas into the editor state before each save, so this flag goes with
        // every copy.
        nuevas.bCambio = true;
    }

    // Each pass starts from an empty parcels table, whichever pass ran before it.
    void borrar() { gBaseDatos->exec(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS")); }
    // The section data and the grid's row count are set together; each benchmark calls this before
    // every bGuardar.
    void ponerFilas(const DatosSeccion& d) {
        estado.datos(RejillaExplotaciones) = d;
        rejilla.ponNumFilas(d.datos.lNumFilas);
    }
    // The rows just saved, every one changed in its surface.
    DatosSeccion cambiadas() {
        // The copy is taken of the section as the last save left it. Only the two columns below
        // are changed in it.
        DatosSeccion d = estado.datos(RejillaExplotaciones);
        const int cMod = d.datos.columna(QStringLiteral("Modificada"));
        const int cSup = d.datos.columna(QStringLiteral("N_SUPERFICIE"));
        for (int f = 0; f < d.datos.lNumFilas; ++f) {
            d.datos.matriz(cMod, f) = 2;
            // "2,250000" is 2.25 in the Spanish notation, the same value the bare update binds.
            d.datos.matriz(cSup, f) = QStringLiteral("2,250000");
        }
        d.bCambio = true;
        return d;
    }

    // The nine indexes match both statements. SQLITE_STATIC requires the byte arrays to outlive
    // the step; they live in crudas for as long as Banco does.
    void bindCrudo(sqlite3_stmt* st, const ParcelaCruda& c, double superficie, qint64 clave) {
        sqlite3_bind_int64(st, 1, c.poligono);
        sqlite3_bind_int64(st, 2, c.parcela);
        sqlite3_bind_text(st, 3, c.recinto.constData(), int(c.recinto.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 4, superficie);
        sqlite3_bind_int64(st, 5, c.municipio);
        sqlite3_bind_text(st, 6, c.orden.constData(), int(c.orden.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 7, c.orden.constData(), int(c.orden.size()), SQLITE_STATIC);
        sqlite3_bind_int64(st, 8, c.uhc);
        sqlite3_bind_int64(st, 9, clave);
    }
    // The same rows through one bare prepared statement in one transaction.
    void crudo(const char* sql, double superficie) {
        sqlite3* bd = gBaseDatos->handle();
        sqlite3_exec(bd, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bd, sql, -1, &st, nullptr);
        // clave runs from 1 to kParcelas in crudas order and is bound as CI_EXPLOTACION.
        qint64 clave = 0;
        for (const ParcelaCruda& c : crudas) {
            bindCrudo(st, c, superficie, ++clave);
            sqlite3_step(st);
            // sqlite3_reset keeps the old bindings, but every row rebinds all nine placeholders
            // anyway.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// A function-local static builds Banco once, on first use. Both benchmarks then share the seeded
// tables and the 20,000 rows.
Banco& banco() {
    static Banco b;
    return b;
}

using reloj = std::chrono::steady_clock;
double segundos(reloj::time_point desde) {
    return std::chrono::duration<double>(reloj::now() - desde).count();
}

// The counters are per-iteration milliseconds plus the ratio, with objetivo reported as a constant
// beside it. Example over 3 iterations: medido 3.0 s and crudo 1.2 s give guardado_ms 1000,
// crudo_ms 400 and proporcion 2.5.
void informar(benchmark::State& state, double medido, double crudo) {
    const double n = static_cast<double>(state.iterations());
    state.counters["guardado_ms"] = 1000 * medido / n;
    state.counters["crudo_ms"] = 1000 * crudo / n;
    state.counters["proporcion"] = medido / crudo;
    state.counters["objetivo"] = 2.0;
}

void BM_ProporcionGuardarParcelasNuevasFrenteAInsercionesCrudas(benchmark::State& state) {
    Banco& b = banco();
    double medido = 0, crudo = 0;
    // Only bGuardar and the bare inserts are timed. The clock starts after ponerFilas, so copying
    // 20,000 rows is not counted. Each borrar call lets both passes insert into an empty table.
    for (auto _ : state) {
        b.borrar();
        b.ponerFilas(b.nuevas);
        auto t = reloj::now();
        if (!b.guardar->bGuardar(RejillaExplotaciones)) state.SkipWithError("no se guardó");
        medido += segundos(t);
        b.borrar();
        t = reloj::now();
        b.crudo(kInsertar, 1.5);
        crudo += segundos(t);
    }
    informar(state, medido, crudo);
}
// Three fixed iterations keep the run short.
BENCHMARK(BM_ProporcionGuardarParcelasNuevasFrenteAInsercionesCrudas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ProporcionGuardarParcelasCambiadasFrenteAActualizacionesCrudas(benchmark::State& state) {
    Banco& b = banco();
    // Untimed setup: one save of the new rows fills the table, and cambiadas() then starts from
    // that saved state.
    b.borrar();
    b.ponerFilas(b.nuevas);
    if (!b.guardar->bGuardar(RejillaExplotaciones)) state.SkipWithError("no se guardó");
    const DatosSeccion cambiadas = b.cambiadas();
    double medido = 0, crudo = 0;
    // The rows stay in the table across iterations, so both passes rewrite the same 20,000 rows.
    // The changed copy is reloaded each time, so every save starts from the same data.
    for (auto _ : state) {
        b.ponerFilas(cambiadas);
        auto t = reloj::now();
        if (!b.guardar->bGuardar(RejillaExplotaciones)) state.SkipWithError("no se guardó");
        medido += segundos(t);
        t = reloj::now();
        b.crudo(kActualizar, 2.25);
        crudo += segundos(t);
    }
    informar(state, medido, crudo);
}
BENCHMARK(BM_ProporcionGuardarParcelasCambiadasFrenteAActualizacionesCrudas)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

PI_BENCH_MAIN_QT()
