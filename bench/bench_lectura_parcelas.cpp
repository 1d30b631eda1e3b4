// A production activity with 100,000 agricultural parcels selected, and its grid read end to
// end, every cell of every row, through the grid's read handler (surfaces formatted on the
// way); against a plain loop that reads the same cells from the matrix and formats the
// surfaces with the same formatter. The process's peak memory is printed after the selection.
#include "PrincipalQt.h"
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"

#include <benchmark/benchmark.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

constexpr int kParcelas = 100000;

struct Editor : bench::EditorEnMemoria {
    Editor() : EditorEnMemoria(llenar) {}

    static void llenar(db::Connection& c) {
        db::Transaction t(c);
        c.exec(QStringLiteral(
            "DELETE FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 1;"
            "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1;"
            "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) "
            "VALUES (1, 10, '300', 1000000);"));
        auto p = c.prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, "
            "C_PARCELAAG, TIPO_SUPERFICIE, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC) "
            "VALUES (1, 10, '300', ?, 41, 905, ?, ?, '1', 0, ?, 'S', 11, ?, 'HAS.', 7)"));
        for (int i = 1; i <= kParcelas; ++i) {
            p.bindAll({i, i % 90 + 1, i,
                       QStringLiteral("4190500%1").arg(i, 13, 10, QLatin1Char('0')),
                       1.5 + i / 1000.0});
            p.run();
            p.reset();
        }
        t.commit();
    }

    RejillaMatriz& rejilla() {
        return *static_cast<RejillaMatriz*>(estado.seccion(RejillaExplotaciones)->jgr);
    }

    // Every cell as the grid shows it.
    qint64 leerRejilla() {
        RejillaMatriz& r = rejilla();
        qint64 suma = 0;
        for (int f = 1; f <= r.numFilas(); ++f)
            for (int c = 1; c <= r.numColumnas(); ++c) suma += r.valorMostrado(f, c).isNull();
        return suma;
    }

    // The same cells straight from the matrix, the surfaces through the same formatter.
    qint64 leerMatriz() {
        const DatosRejilla& d = estado.datos(RejillaExplotaciones).datos;
        const int superficie = d.columna(QStringLiteral("N_SUPERFICIE"));
        const QString clave = QStringLiteral("N_SUPERFICIE");
        qint64 suma = 0;
        for (int f = 0; f < d.lNumFilas; ++f)
            for (int c = 0; c < d.matriz.columnas(); ++c) {
                QVariant v = d.matriz(c, f);
                if (c == superficie)
                    v = SeccionesEditor::FormatoLectura(RejillaExplotaciones, clave, v);
                suma += v.isNull();
            }
        return suma;
    }
};

Editor& editor() {
    static Editor e;
    return e;
}

void BM_SeleccionCienMilParcelas(benchmark::State& state) {
    auto& e = editor();
    for (auto _ : state)
        benchmark::DoNotOptimize(e.estado.datos(RejillaExplotaciones).datos.lNumFilas);
    if (e.rejilla().numFilas() != kParcelas) state.SkipWithError("parcelas de menos");
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
    state.counters["objetivo_MB"] = 300;
}
BENCHMARK(BM_SeleccionCienMilParcelas)->Iterations(1);

void BM_LecturaRejillaParcelas(benchmark::State& state) {
    auto& e = editor();
    for (auto _ : state) benchmark::DoNotOptimize(e.leerRejilla());
    state.SetItemsProcessed(state.iterations() * kParcelas);
}
BENCHMARK(BM_LecturaRejillaParcelas)->Unit(benchmark::kMillisecond);

void BM_LecturaMatrizParcelas(benchmark::State& state) {
    auto& e = editor();
    for (auto _ : state) benchmark::DoNotOptimize(e.leerMatriz());
    state.SetItemsProcessed(state.iterations() * kParcelas);
}
BENCHMARK(BM_LecturaMatrizParcelas)->Unit(benchmark::kMillisecond);

void BM_ProporcionLecturaFrenteAMatriz(benchmark::State& state) {
    auto& e = editor();
    bench::proporcionFrenteAPasoCrudo(
        state, [&] { return e.leerRejilla(); }, [&] { return e.leerMatriz(); });
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_ProporcionLecturaFrenteAMatriz)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

PI_BENCH_MAIN_QT()
