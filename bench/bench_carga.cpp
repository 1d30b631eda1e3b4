// Loading the parcels grid of an activity with CargaDatosGridEx from its saved query, over a
// request of 20,000 agricultural parcels, against a bare sqlite3_step loop over the same
// statement with the same values.
#include "PasoCrudo.h"
#include "SolicitudGrande.h"
#include "app/Globales.h"
#include "common/CargaRejilla.h"
#include "common/DatosRejilla.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "platform/db/ConsultasGuardadas.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace pi;

namespace {

const QString kConsulta = QStringLiteral("[Explotaciones por actividad O]");
const QVariantList kParametros = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("300")};

// The program's database open on the request, and a grid laid out as the query's columns.
struct Carga {
    DatosRejilla datos;
    RejillaMatriz rejilla;
    QString sql;

    Carga() {
        auto& s = bench::solicitudGrande();
        gBaseDatos = s.carpeta.abrir();
        gAccesoDatos = std::make_unique<cClaseDatosDAO>();
        gAccesoDatos->Conexion(gBaseDatos.get());
        sql = db::textoConsulta(*gBaseDatos, kConsulta);
        auto st = db::prepararConsulta(*gBaseDatos, kConsulta);
        for (int c = 0; c < st.columnCount(); ++c) rejilla.anadirColumna(st.columnName(c));
        rejilla.ponDatos(&datos);
    }
    int cargar() {
        CargaDatosGridEx(rejilla, kConsulta, datos, true, kParametros);
        return rejilla.numFilas();
    }
    qint64 crudo() { return bench::pasoCrudo(gBaseDatos->handle(), sql, kParametros); }
};

Carga& carga() {
    static Carga c;
    return c;
}

void BM_CargaDatosGridEx(benchmark::State& state) {
    auto& c = carga();
    for (auto _ : state)
        if (c.cargar() != bench::kParcelas) state.SkipWithError("filas de menos");
    state.SetItemsProcessed(state.iterations() * bench::kParcelas);
}
BENCHMARK(BM_CargaDatosGridEx)->Unit(benchmark::kMillisecond);

void BM_PasoCrudoSqlite(benchmark::State& state) {
    auto& c = carga();
    for (auto _ : state) benchmark::DoNotOptimize(c.crudo());
    state.SetItemsProcessed(state.iterations() * bench::kParcelas);
}
BENCHMARK(BM_PasoCrudoSqlite)->Unit(benchmark::kMillisecond);

// Both in turn, each timed on its own, so the ratio comes from the same conditions.
void BM_ProporcionCargaFrenteAPasoCrudo(benchmark::State& state) {
    auto& c = carga();
    using reloj = std::chrono::steady_clock;
    double cargaS = 0, crudoS = 0;
    for (auto _ : state) {
        auto t0 = reloj::now();
        benchmark::DoNotOptimize(c.cargar());
        auto t1 = reloj::now();
        benchmark::DoNotOptimize(c.crudo());
        auto t2 = reloj::now();
        cargaS += std::chrono::duration<double>(t1 - t0).count();
        crudoS += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["proporcion"] = cargaS / crudoS;
    state.counters["objetivo"] = 2.0;
}
BENCHMARK(BM_ProporcionCargaFrenteAPasoCrudo)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
