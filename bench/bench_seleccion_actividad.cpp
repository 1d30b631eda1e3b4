// Selecting a production activity with 20,000 parcels, 500 declared handlers and 100
// guarantees (its dependent sections reloaded), against bare sqlite3_step loops over the same
// saved queries with the same values.
#include "PrincipalQt.h"
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"
#include "platform/db/ConsultasGuardadas.h"

#include <benchmark/benchmark.h>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

constexpr int kParcelas = 20000;
constexpr int kManipuladores = 500;
constexpr int kGarantias = 100;

struct Seleccion : bench::EditorEnMemoria {
    Seleccion() : EditorEnMemoria(llenar) {}

    static void llenar(db::Connection& c) {
        db::Transaction t(c);
        c.exec(QStringLiteral(
            "DELETE FROM SOL_ACTIVIDADES WHERE CI_SOLICITUD = 1;"
            "DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE CI_SOLICITUD = 1;"
            "DELETE FROM SOL_GARANTIA_ACTIVIDADES WHERE CI_SOLICITUD = 1;"
            "DELETE FROM SOL_OPER_MANIPULADORES WHERE CI_SOLICITUD_PARA = 1;"
            "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, N_CANTIDAD) "
            "VALUES (1, 10, '300', 1000000);"));
        auto p = c.prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, "
            "CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC) VALUES (1, 10, '300', ?, 41, 905, "
            "?, ?, '1', 11, 1.5, 'HAS.', 7)"));
        for (int i = 1; i <= kParcelas; ++i) {
            p.bindAll({1000 + i, i % 90 + 1, i});
            p.run();
            p.reset();
        }
        auto m = c.prepare(QStringLiteral(
            "INSERT INTO SOL_OPER_MANIPULADORES (CI_SOLICITUD_PARA, C_REGLAMENTO, C_PRODUCTO, "
            "CI_OPERMAN, C_REGISTRO, T_NOMBRE, N_CANTIDAD) VALUES (1, 10, '300', ?, ?, "
            "'Manipulador', 10)"));
        for (int i = 1; i <= kManipuladores; ++i) {
            m.bindAll({QString::number(i), QStringLiteral("04%1").arg(i, 7, 10, QLatin1Char('0'))});
            m.run();
            m.reset();
        }
        auto g = c.prepare(
            QStringLiteral("INSERT INTO SOL_GARANTIA_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                           "C_PRODUCTO, C_GARANTIA, N_CANTIDAD) VALUES (1, 10, '300', ?, 5)"));
        for (int i = 1; i <= kGarantias; ++i) {
            g.bindAll({i});
            g.run();
            g.reset();
        }
        t.commit();
    }

    int seleccionar() {
        secciones->SeleccionarActividad();
        return estado.datos(RejillaExplotaciones).datos.lNumFilas;
    }

    // The same saved queries, each stepped once with the values the selection binds.
    qint64 crudo() {
        sqlite3* bd = gBaseDatos->handle();
        const auto guardada = [&](const char* n, const QVariantList& v) {
            return bench::pasoCrudo(bd, db::textoConsulta(*gBaseDatos, QString::fromUtf8(n)), v);
        };
        const qint64 uno = 1;
        const QString reg = QStringLiteral("10"), prod = QStringLiteral("300"),
                      cero = QStringLiteral("0");
        qint64 suma = guardada("Explotaciones por actividad O", {uno, reg, prod});
        suma += guardada("Manipuladores por actividad", {uno, reg, prod});
        suma += guardada("Proveedores por actividad", {uno, cero, cero, cero, cero, cero});
        suma += guardada("Marcas por solicitud M", {uno, cero, cero, cero, cero, cero});
        suma += guardada("Garantias por solicitud", {uno, reg, prod});
        return suma;
    }
};

Seleccion& seleccion() {
    static Seleccion s;
    return s;
}

void BM_SeleccionarActividad(benchmark::State& state) {
    auto& s = seleccion();
    for (auto _ : state)
        if (s.seleccionar() != kParcelas) state.SkipWithError("parcelas de menos");
    state.counters["manipuladores"] = s.estado.datos(RejillaManipuladores).datos.lNumFilas;
    state.counters["garantias"] = s.estado.datos(RejillaGarantias).datos.lNumFilas;
}
BENCHMARK(BM_SeleccionarActividad)->Unit(benchmark::kMillisecond);

void BM_PasoCrudoMismasConsultas(benchmark::State& state) {
    auto& s = seleccion();
    for (auto _ : state) benchmark::DoNotOptimize(s.crudo());
}
BENCHMARK(BM_PasoCrudoMismasConsultas)->Unit(benchmark::kMillisecond);

void BM_ProporcionSeleccionFrenteAPasoCrudo(benchmark::State& state) {
    auto& s = seleccion();
    bench::proporcionFrenteAPasoCrudo(
        state, [&] { return s.seleccionar(); }, [&] { return s.crudo(); });
}
BENCHMARK(BM_ProporcionSeleccionFrenteAPasoCrudo)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

PI_BENCH_MAIN_QT()
