// The producers-without-parcels check on a request with tens of thousands of parcels, as the
// whole-request validation runs it before every export and print.
#include "SolicitudGrande.h"
#include "common/Comprobaciones.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ProductoresSinExplotacion(benchmark::State& state) {
    auto& conn = *pi::bench::solicitudGrande().conn;
    const pi::SentenciaSql s = pi::sSqlProductoresSinExplotacion(QStringLiteral("1"));
    for (auto _ : state) {
        auto st = conn.prepare(s.texto);
        st.bindAll(s.valores);
        int filas = 0;
        while (st.step()) ++filas;
        if (filas != 0) state.SkipWithError("every producer owns parcels");
    }
}
BENCHMARK(BM_ProductoresSinExplotacion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
