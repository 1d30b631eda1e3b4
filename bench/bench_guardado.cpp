// Saving a section of 20,000 UHC rows through the save driver (one transaction, keys counted
// in memory): new rows against a bare prepared insert of the same rows, and changed rows.
// Also the cost of a save that stores nothing while the parcels hold 20,000 rows: the copy
// the driver keeps to put the editor back after a failure.
#include "InteraccionQuieta.h"
#include "EditorMemoria.h"
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardarSolicitud.h"
#include "operator/ValidacionSolicitud.h"
#include "platform/db/Database.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BaseAbierta.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

constexpr int kFilas = 20000;

// Each benchmark builds its own Banco, so the editor state and the grid contents do not carry over
// between benchmarks.
struct Banco {
    // A save past the file's 9999 numbers says so; the measured run goes on.
    bench::InteraccionQuietaInstalada interaccion;
    test::BaseAbierta base{nullptr};
    EstadoEditor estado;
    std::array<RejillaMatriz, 12> rejillas;
    bench::VistaMemoria vista;
    bench::VentanaQuieta ventana;
    std::unique_ptr<GuardarSolicitud> guardar;

    Banco() {
        bench::ponRejillas(estado, rejillas);
        estado.sTipoActividad = QStringLiteral("O");
        // The request code 900 matches the CI_SOLICITUD that every row and every direct insert
        // uses.
        vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("900");
        // Built last because it keeps references to estado, vista and ventana. Since it is
        // declared last, it is also destroyed before them.
        guardar = std::make_unique<GuardarSolicitud>(estado, vista, ventana);
    }

    // The section's rows: `celdas(fila)` gives each row's values in the grid's column order.
    template <class F>
    void filas(int numero, int n, F&& celdas) {
        // The section's whole matrix is replaced. The data row count and the grid's row count are
        // both set to n, and the section is marked changed so the save has work to do.
        Seccion* s = estado.seccion(numero);
        DatosRejilla& d = s->estado->datos;
        d.claves = clavesRejilla(s->rejilla);
        d.lNumColumnas = static_cast<int>(d.claves.size());
        d.matriz = MatrizRejilla();
        for (int f = 0; f < n; ++f) d.matriz.anadirFila(celdas(f));
        d.lNumFilas = n;
        s->jgr->ponNumFilas(n);
        s->estado->bCambio = true;
    }

    // UHC rows (CI_UHC, CI_SOLICITUD, D_UHC, T_OBSERVACIONES, Modificada).
    void uhcs(int estadoFila) {
        // A mark of 1 leaves CI_UHC and the observations empty. A mark of 2 fills them: f = 0
        // gives {1, 900, "UHC 0", "cambio", 2}.
        filas(RejillaUHC, kFilas, [&](int f) {
            return QVariantList{estadoFila == 1 ? QVariant() : QVariant(f + 1), 900,
                                QStringLiteral("UHC %1").arg(f),
                                estadoFila == 1 ? QVariant() : QVariant(QStringLiteral("cambio")),
                                estadoFila};
        });
    }
};

double segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

void BM_GuardarUHCsNuevasFrenteAInsercionDirecta(benchmark::State& state) {
    Banco b;
    db::Connection& bd = b.base.bd();
    double guardado = 0, directo = 0;
    for (auto _ : state) {
        // The rows are reloaded with mark 1 on every iteration, so each save starts from the same
        // new rows.
        b.uhcs(1);
        auto t0 = std::chrono::steady_clock::now();
        if (!b.guardar->bGuardar(RejillaUHC)) state.SkipWithError("the save failed");
        guardado += segundos(t0);
        // The table is emptied so the direct insert starts from the same empty table, and its Ids
        // 1..20,000 cannot collide with saved rows.
        bd.exec(QStringLiteral("DELETE FROM SOL_UHCS"));

        t0 = std::chrono::steady_clock::now();
        {
            // The direct insert also uses one transaction, so both timings include a single
            // commit.
            db::Transaction t(bd);
            db::Statement st = bd.prepare(
                QStringLiteral("INSERT INTO SOL_UHCS (Id, CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                               "(?, 900, ?, ?)"));
            for (int f = 0; f < kFilas; ++f) {
                st.bindAll({f + 1, f + 1, QStringLiteral("UHC %1").arg(f)});
                st.run();
                st.reset();
            }
            t.commit();
        }
        directo += segundos(t0);
        // Emptied again so the next iteration's save also starts from an empty table.
        bd.exec(QStringLiteral("DELETE FROM SOL_UHCS"));
    }
    // Microseconds per row across all iterations. For example, 2 s over one iteration gives 2e6 /
    // 20,000 = 100 µs.
    state.counters["us_por_fila"] = guardado * 1e6 / (double(kFilas) * state.iterations());
    // Save time divided by direct-insert time; a value above 1 means the save driver is slower.
    state.counters["ratio"] = guardado / directo;
}
BENCHMARK(BM_GuardarUHCsNuevasFrenteAInsercionDirecta)->Unit(benchmark::kMillisecond);

void BM_GuardarUHCsCambiadas(benchmark::State& state) {
    Banco b;
    db::Connection& bd = b.base.bd();
    {
        db::Transaction t(bd);
        db::Statement st = bd.prepare(QStringLiteral(
            "INSERT INTO SOL_UHCS (Id, CI_SOLICITUD, CI_UHC, D_UHC) VALUES (?, 900, ?, 'x')"));
        for (int f = 0; f < kFilas; ++f) {
            st.bindAll({f + 1, f + 1});
            st.run();
            st.reset();
        }
        t.commit();
    }
    double guardado = 0;
    for (auto _ : state) {
        // Every iteration reloads the rows with mark 2 before saving them.
        b.uhcs(2);
        const auto t0 = std::chrono::steady_clock::now();
        if (!b.guardar->bGuardar(RejillaUHC)) state.SkipWithError("the save failed");
        guardado += segundos(t0);
    }
    state.counters["us_por_fila"] = guardado * 1e6 / (double(kFilas) * state.iterations());
}
BENCHMARK(BM_GuardarUHCsCambiadas)->Unit(benchmark::kMillisecond);

void BM_GuardadoSinNadaConParcelasCargadas(benchmark::State& state) {
    Banco b;
    const int columnas = static_cast<int>(clavesRejilla(QStringLiteral("jgrExplotaciones")).size());
    b.filas(RejillaExplotaciones, kFilas, [&](int f) {
        QVariantList v;
        for (int c = 0; c < columnas; ++c)
            v << (c % 3 == 0 ? QVariant(f) : QVariant(QStringLiteral("Texto %1").arg(f)));
        return v;
    });
    // The UHC section is loaded with zero rows, so the save has nothing to store and only the
    // parcels hold data.
    b.filas(RejillaUHC, 0, [](int) { return QVariantList{}; });
    for (auto _ : state)
        if (!b.guardar->bGuardar(RejillaUHC)) state.SkipWithError("the save failed");
}
BENCHMARK(BM_GuardadoSinNadaConParcelasCargadas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
