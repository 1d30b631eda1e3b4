// Opening a stored operator request (the request list, the header and every section that
// hangs on the request) with 5,000 producers, 50 technical services and 500 courses, against
// bare sqlite3_step loops over the same statements with the same values.
#include "PrincipalQt.h"
#include "PasoCrudo.h"
#include "EditorMemoria.h"
#include "app/Globales.h"
#include "support/BaseAbierta.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/db/ConsultasGuardadas.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <map>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// Row counts seeded into request 1. BM_AbrirSolicitud compares the producers grid's row count with
// kProductores, so changing this value also changes what that check expects.
constexpr int kProductores = 5000;
constexpr int kServicios = 50;
constexpr int kCursos = 500;

// Holds one seeded database, an editor state bound to 12 grids, and an in-memory view. All three
// benchmarks share one instance through apertura().
struct Apertura {
    test::BaseAbierta base{nullptr};
    EstadoEditor estado;
    std::array<RejillaMatriz, 12> rejillas;
    bench::VistaMemoria vista;

    // The database is filled before the grids are bound. The activity kind "O" and the global
    // request kind 1 are the same values that crudo binds to its statements.
    Apertura() {
        llenar(base.bd());
        bench::ponRejillas(estado, rejillas);
        estado.sTipoActividad = QStringLiteral("O");
        gTipoSolicitud = 1;
    }

    // All 5,552 inserts run inside one transaction, so the seeding commits only once.
    static void llenar(db::Connection& c) {
        db::Transaction t(c);
        // The header of request 1 (kind '1', activity 'O', T_API 'S') and its notification row.
        c.exec(QStringLiteral(
            "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, "
            "T_CIFNIF_TIT, T_NOMBRE_TIT, C_PROVINCIA, C_MUNICIPIO, F_SOLICITUD, T_API) VALUES "
            "(1, '1', 'O', 'G11111111', 'Agrupación', 41, 5, '2024-03-05', 'S');"
            "INSERT INTO SOL_NOTIFICACIONES_API (CI_SOLICITUD, T_DOMICILIO_NOT, C_PROVINCIA) "
            "VALUES (1, 'Plaza 1', 41);"));
        auto p = c.prepare(
            QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, "
                           "T_NOMBRE, T_APE1, C_PROVINCIA, C_MUNICIPIO) VALUES (1, ?, ?, "
                           "'Productor', ?, 41, 905)"));
        // Producer i gets CI_PRODUCTOR i, an 8-digit zero-padded NIF with 'A' appended (i = 7
        // gives "00000007A"), and the number as text for T_APE1.
        for (int i = 1; i <= kProductores; ++i) {
            p.bindAll(
                {i, QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0')), QString::number(i)});
            p.run();
            // Resetting after each run lets the same prepared statement be bound again on the next
            // pass.
            p.reset();
        }
        auto s = c.prepare(QStringLiteral(
            "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TIPO, T_TITULACION, "
            "T_NOMBRE_ST, T_APELLIDO1_ST, DIRECTOR) VALUES (1, ?, 'E', 'Ingeniero', 'Ana', ?, ?)"));
        for (int i = 1; i <= kServicios; ++i) {
            // Only service 1 gets DIRECTOR 1, so the raw query filtered on DIRECTOR <> 0 matches a
            // single row.
            s.bindAll({i, QString::number(i), i == 1 ? 1 : 0});
            s.run();
            s.reset();
        }
        auto k = c.prepare(QStringLiteral(
            "INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) VALUES (1, ?, '01')"));
        for (int i = 1; i <= kCursos; ++i) {
            // Courses are spread over the services as i % 50 + 1: i = 1 goes to service 2 and i =
            // 50 goes to service 1. Each of the 50 services ends up with 10 courses.
            k.bindAll({i % kServicios + 1});
            k.run();
            k.reset();
        }
        t.commit();
    }

    // The view's texts are cleared first, so every call loads into an empty view. The result is
    // the producers grid's row count after the request list is loaded.
    int abrir() {
        vista.textos.clear();
        CargarListaSolicitudes(estado, vista);
        return estado.datos(RejillaProductores).datos.lNumFilas;
    }

    // The same statements, each stepped once with the values the opening binds.
    qint64 crudo() {
        sqlite3* bd = gBaseDatos->handle();
        // Looks up a stored query's text by name on the global connection, then steps it raw with
        // the given values.
        const auto guardada = [&](const char* n, const QVariantList& v) {
            return bench::pasoCrudo(bd, db::textoConsulta(*gBaseDatos, QString::fromUtf8(n)), v);
        };
        const QVariantList uno{qint64(1)};
        qint64 suma = guardada("Mantenimiento de Solicitudes", {QStringLiteral("O")});
        suma += bench::pasoCrudo(
            bd,
            QStringLiteral("SELECT * FROM SOLICITUDES WHERE C_TIPO_SOLICITUD = ? AND "
                           "CI_SOLICITUD = ? ORDER BY Id"),
            {QStringLiteral("1"), qint64(1)});
        suma += bench::pasoCrudo(
            bd, QStringLiteral("SELECT * FROM SOL_NOTIFICACIONES_API WHERE CI_SOLICITUD = ?"), uno);
        suma += bench::pasoCrudo(
            bd,
            QStringLiteral("SELECT * FROM SOL_PARAMETROS_DOC_MODIFICACION WHERE CI_SOLICITUD = ?"),
            uno);
        suma += guardada("Servicios tecnicos por solicitud", uno);
        suma += bench::pasoCrudo(bd,
                                 QStringLiteral("SELECT * FROM SOL_SERVICIOS_TECNICOS WHERE "
                                                "CI_SOLICITUD = ? AND DIRECTOR <> 0 ORDER BY Id"),
                                 uno);
        suma += guardada("UHC por solicitud", uno);
        suma += guardada("Actividades por solicitud O", uno);
        suma += guardada("lookProductores", uno);
        // The sum of the per-statement results is returned so that DoNotOptimize keeps all the
        // stepping work.
        return suma;
    }
};

// A function-local static. The 5,000-producer fill runs on the first call, which happens before
// any benchmark's timed loop, and the seeded database is then reused by every benchmark.
Apertura& apertura() {
    static Apertura a;
    return a;
}

void BM_AbrirSolicitud(benchmark::State& state) {
    auto& a = apertura();
    for (auto _ : state)
        if (a.abrir() != kProductores) state.SkipWithError("productores de menos");
}
BENCHMARK(BM_AbrirSolicitud)->Unit(benchmark::kMillisecond);

void BM_PasoCrudoMismasSentencias(benchmark::State& state) {
    auto& a = apertura();
    for (auto _ : state) benchmark::DoNotOptimize(a.crudo());
}
BENCHMARK(BM_PasoCrudoMismasSentencias)->Unit(benchmark::kMillisecond);

void BM_ProporcionAperturaFrenteAPasoCrudo(benchmark::State& state) {
    auto& a = apertura();
    bench::proporcionFrenteAPasoCrudo(
        state, [&] { return a.abrir(); }, [&] { return a.crudo(); });
}
// Capped at 10 iterations.
BENCHMARK(BM_ProporcionAperturaFrenteAPasoCrudo)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

PI_BENCH_MAIN_QT()
