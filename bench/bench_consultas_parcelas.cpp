// Loading the parcels grid of an activity and the list of all parcels of a request that has
// tens of thousands of enclosures.
#include "SolicitudGrande.h"
#include "platform/db/ConsultasGuardadas.h"

#include <benchmark/benchmark.h>

namespace {

using pi::bench::kParcelas;

void ejecutar(benchmark::State& state, const char* consulta, const QVariantList& parametros) {
    auto& conn = *pi::bench::solicitudGrande().conn;
    for (auto _ : state) {
        auto st = pi::db::prepararConsulta(conn, QString::fromUtf8(consulta));
        st.bindAll(parametros);
        int filas = 0;
        while (st.step()) {
            for (int c = 0; c < st.columnCount(); ++c) benchmark::DoNotOptimize(st.value(c));
            ++filas;
        }
        if (filas != kParcelas) state.SkipWithError("unexpected row count");
    }
}

void BM_ExplotacionesPorActividad(benchmark::State& state) {
    ejecutar(state, "Explotaciones por actividad O",
             {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("300")});
}
BENCHMARK(BM_ExplotacionesPorActividad)->Unit(benchmark::kMillisecond);

void BM_ExplotacionesPorSolicitud(benchmark::State& state) {
    ejecutar(state, "Explotaciones por solicitud", {QStringLiteral("1")});
}
BENCHMARK(BM_ExplotacionesPorSolicitud)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
