// Filling a grid's matrix from a query of 20,000 agricultural parcels, against a bare
// sqlite3_step loop over the same query; and the grid widget shown over those rows, scrolled
// from top to bottom, with the rows it had to read and the process's peak memory.
#include "PasoCrudo.h"
#include "common/DatosRejilla.h"
#include "platform/db/Database.h"
#include "platform/widgets/RejillaTabla.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>

using namespace pi;

namespace {

constexpr int kParcelas = 20000;
constexpr qint64 kSolicitud = 41;
const QString kConsulta = QStringLiteral(
    "SELECT * FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = ? AND C_REGLAMENTO = ? "
    "ORDER BY CI_EXPLOTACION");

// A scratch keyed database holding one request with 20,000 parcels (and another request's
// parcels beside them, so the query has something to leave out).
class Base {
  public:
    Base() {
        con_ = db::Connection::create(dir_.filePath(QStringLiteral("bench.mdb")),
                                      QStringLiteral("clave-de-prueba"));
        con_->exec(QStringLiteral(
            "CREATE TABLE SOL_EXPLOTACIONES_AGRARIAS (Id INTEGER PRIMARY KEY, "
            "CI_SOLICITUD INTEGER, C_REGLAMENTO INTEGER, C_PRODUCTO TEXT, "
            "CI_EXPLOTACION INTEGER, CI_PRODUCTOR INTEGER, CI_UHC INTEGER, D_UHC TEXT, "
            "C_PROVINCIA INTEGER, C_MUNICIPIO INTEGER, C_AGREGADO INTEGER, C_ZONA INTEGER, "
            "C_POLIGONO INTEGER, C_PARCELA INTEGER, C_RECINTO INTEGER, D_PARAJE TEXT, "
            "N_SUPERFICIE REAL, C_UNIDAD TEXT, TIPO_SUPERFICIE TEXT, C_VARIEDAD TEXT, "
            "F_ALTA TEXT, T_OBSERVACIONES TEXT, Modificada INTEGER, RECINTO TEXT);"
            "CREATE INDEX ix_explot ON SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO);"));
        db::Transaction t(*con_);
        auto ins = con_->prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "CI_EXPLOTACION, CI_PRODUCTOR, CI_UHC, D_UHC, C_PROVINCIA, C_MUNICIPIO, C_AGREGADO, "
            "C_ZONA, C_POLIGONO, C_PARCELA, C_RECINTO, D_PARAJE, N_SUPERFICIE, C_UNIDAD, "
            "TIPO_SUPERFICIE, C_VARIEDAD, F_ALTA, T_OBSERVACIONES, Modificada, RECINTO) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (qint64 solicitud : {kSolicitud, kSolicitud + 1}) {
            const int n = solicitud == kSolicitud ? kParcelas : kParcelas / 4;
            for (int i = 1; i <= n; ++i) {
                ins.reset();
                ins.bindAll({solicitud,
                             7,
                             QStringLiteral("0701"),
                             i,
                             1 + i % 300,
                             1 + i % 40,
                             QStringLiteral("UHC DEL VALLE %1").arg(i % 40),
                             11 + i % 2,
                             20 + i % 90,
                             0,
                             0,
                             1 + i % 60,
                             1 + i % 500,
                             1 + i % 9,
                             QStringLiteral("PARAJE DE LAS ENCINAS %1").arg(i % 700),
                             0.25 + (i % 1000) / 100.0,
                             QStringLiteral("HAS."),
                             i % 3 ? QStringLiteral("S") : QStringLiteral("R"),
                             QStringLiteral("VAR%1").arg(i % 25),
                             QStringLiteral("2024-03-05"),
                             i % 5 ? QVariant() : QVariant(QStringLiteral("Revisada en campo")),
                             0,
                             QString::number(i)});
                ins.run();
            }
        }
        t.commit();
    }
    db::Connection& con() { return *con_; }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Connection> con_;
};

Base& base() {
    static Base b;
    return b;
}

DatosRejilla llenar() {
    DatosRejilla d;
    auto st = base().con().prepare(kConsulta);
    st.bindAll({kSolicitud, 7});
    LlenarDatosRejilla(st, d, {});
    return d;
}

qint64 pasoCrudo() {
    return bench::pasoCrudo(base().con().handle(), kConsulta, {kSolicitud, 7});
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

// The application lives on main's stack, so it goes before the statics at exit.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
