// Filling a grid's matrix from a query of the 20,000 agricultural parcels of the large request
// (SolicitudGrande.h), against a bare
// sqlite3_step loop over the same query; and the grid widget shown over those rows, scrolled
// from top to bottom, with the rows it had to read and the process's peak memory.
#include "PasoCrudo.h"
#include "PrincipalQt.h"
#include "SolicitudGrande.h"
#include "common/DatosRejilla.h"
#include "platform/db/Database.h"
#include "platform/widgets/RejillaTabla.h"

#include "PrincipalQt.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>

using namespace pi;

namespace {

using bench::kParcelas;
constexpr qint64 kSolicitud = 1;
constexpr int kReglamento = 10;
const QString kConsulta = QStringLiteral(
    "SELECT * FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND C_REGLAMENTO = ? "
    "ORDER BY CI_EXPLOTACION");

// The large request of the default database, with a quarter as many parcels of another
// request beside them, so the query has something to leave out.
db::Connection& base() {
    static db::Connection& conexion = []() -> db::Connection& {
        db::Connection& c = *bench::solicitudGrande().conn;
        c.execute(
            QStringLiteral(
                "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, "
                "C_PRODUCTO, CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, "
                "RECINTO, C_DIGOPC, C_PARCELAAG, TIPO_SUPERFICIE, CI_PRODUCTOR, N_SUPERFICIE, "
                "C_UNIDAD, CI_SERTEC, CI_UHC) "
                "SELECT ?, C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION, C_PROVINCIA, "
                "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, C_PARCELAAG, "
                "TIPO_SUPERFICIE, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC "
                "FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND CI_EXPLOTACION <= ?"),
            {kSolicitud + 1, kSolicitud, kParcelas / 4});
        return c;
    }();
    return conexion;
}

DatosRejilla llenar() {
    DatosRejilla d;
    auto st = base().prepare(kConsulta);
    st.bindAll({kSolicitud, kReglamento});
    LlenarDatosRejilla(st, d, {});
    return d;
}

qint64 pasoCrudo() {
    return bench::pasoCrudo(base().handle(), kConsulta, {kSolicitud, kReglamento});
}

void BM_LlenarDatosRejilla(benchmark::State& state) {
    base();
    for (auto _ : state) {
        DatosRejilla d = llenar();
        benchmark::DoNotOptimize(d.lNumFilas);
        if (d.lNumFilas != kParcelas) state.SkipWithError("filas de menos");
    }
    state.SetItemsProcessed(state.iterations() * kParcelas);
}
BENCHMARK(BM_LlenarDatosRejilla)->Unit(benchmark::kMillisecond);

void BM_PasoCrudoSqlite(benchmark::State& state) {
    base();
    for (auto _ : state) benchmark::DoNotOptimize(pasoCrudo());
    state.SetItemsProcessed(state.iterations() * kParcelas);
}
BENCHMARK(BM_PasoCrudoSqlite)->Unit(benchmark::kMillisecond);

// Both in turn, each timed on its own, so the ratio comes from the same conditions.
void BM_ProporcionCargaFrenteAPasoCrudo(benchmark::State& state) {
    base();
    using reloj = std::chrono::steady_clock;
    double carga = 0, crudo = 0;
    for (auto _ : state) {
        auto t0 = reloj::now();
        DatosRejilla d = llenar();
        auto t1 = reloj::now();
        benchmark::DoNotOptimize(pasoCrudo());
        auto t2 = reloj::now();
        d = {};
        carga += std::chrono::duration<double>(t1 - t0).count();
        crudo += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["proporcion"] = carga / crudo;
    state.counters["objetivo"] = 2.0;
}
BENCHMARK(BM_ProporcionCargaFrenteAPasoCrudo)->Unit(benchmark::kMillisecond)->Iterations(10);

// kB of a line of /proc/self/status ("VmHWM", "VmRSS").
double memoriaKb(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(int(qstrlen(campo)) + 1).trimmed().split(' ')[0].toDouble();
    return 0;
}

void BM_RejillaMostradaYRecorrida(benchmark::State& state) {
    DatosRejilla datos = llenar();
    const double rssMatriz = memoriaKb("VmRSS:");
    std::set<int> leidas;
    for (auto _ : state) {
        RejillaTabla g;
        g.eventos().lectura = [&](int fila, int, const QVariant& v) {
            leidas.insert(fila);
            return v;
        };
        for (const QString& clave : datos.claves) g.anadirColumna(clave, clave);
        g.ponDatos(&datos);
        g.ponNumFilas(datos.lNumFilas);
        g.refrescar();
        g.resize(1000, 600);
        g.show();
        g.grab();
        QScrollBar* barra = g.verticalScrollBar();
        for (int v = 0; v <= barra->maximum(); v += std::max(1, barra->maximum() / 40)) {
            barra->setValue(v);
            g.grab();
        }
        g.ponFilaActual(kParcelas);
        g.grab();
        QCoreApplication::processEvents();
    }
    state.counters["filas"] = kParcelas;
    state.counters["filas_leidas"] = double(leidas.size());
    state.counters["VmRSS_matriz_MB"] = rssMatriz / 1024.0;
    state.counters["VmRSS_final_MB"] = memoriaKb("VmRSS:") / 1024.0;
    state.counters["VmHWM_MB"] = memoriaKb("VmHWM:") / 1024.0;
}
BENCHMARK(BM_RejillaMostradaYRecorrida)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

PI_BENCH_MAIN_VENTANAS()
