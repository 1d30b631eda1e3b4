// The listings of parcels by producer: an operator's agricultural plots (one producer per page)
// and a grouping's parcels, each of 5,000 and of 500 plots of 50 producers.
//  - BM_DatosListado: the data read against a raw step loop over the same rows (the producers
//    and the joined, ordered plots) in the same run: "proporcion", target 2.
//  - BM_ListadoPdf: the data read, laid out and written to PDF; "paginas" and "VmHWM_MB".
//  - BM_EscalaListado: both sizes in each iteration; "escala" is the time of 5,000 plots over
//    that of 500, target about 11 for ten times the plots.
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"
#include "platform/report/Informe.h"
#include "reports/DatosListados.h"
#include "reports/ListadoParcelas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace pi;

constexpr int kProductores = 50;

// Requests by kind and size: an operator's (1, 2) and a grouping's (3, 4).
int codigoDe(bool api, int recintos) { return (api ? 3 : 1) + (recintos == 500 ? 1 : 0); }

struct Banco {
    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> conn;
    QTemporaryDir destino;

    Banco() {
        conn = carpeta.abrir();
        db::Transaction t(*conn);
        conn->exec(QStringLiteral(
            "DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM REGLAMENTOS;"
            "INSERT INTO PROVINCIAS VALUES (41, 'Norvia', 'S'), (29, 'Alcenda', 'N');"
            "INSERT INTO REGLAMENTOS VALUES (10, 'Olivar', 1, 100, 5, 20);"));
        for (int m = 1; m <= 100; ++m)
            conn->execute(QStringLiteral("INSERT INTO MUNICIPIOS VALUES (?, ?, ?, ?)"),
                          {m % 2 ? 41 : 29, m, 900 + m, QStringLiteral("Municipio %1").arg(m)});
        for (int codigo = 1; codigo <= 4; ++codigo) {
            conn->execute(QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, "
                                         "T_TIPO_ACTIVIDAD, T_CIFNIF_TIT, T_NOMBRE_TIT, "
                                         "T_APE1_TIT) VALUES (?, ?, ?, 'B11111111', 'Ana', 'Gil')"),
                          {codigo, codigo <= 2 ? QStringLiteral("1") : QStringLiteral("2"),
                           codigo <= 2 ? QVariant(QStringLiteral("O")) : QVariant()});
            for (int p = 1; p <= kProductores; ++p)
                conn->execute(
                    QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, "
                                   "T_CIFNIF, T_NOMBRE, T_APE1, T_APE2) "
                                   "VALUES (?, ?, ?, 'Productor', ?, 'Segundo')"),
                    {codigo, p, QStringLiteral("%1A").arg(p, 8, 10, QLatin1Char('0')),
                     QString::number(p)});
        }
        auto explo = conn->prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
            "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, "
            "C_NORDENCE, C_PARCELAAG, CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD) "
            "VALUES (?, 10, '300', ?, ?, ?, ?, ?, '1', 0, ?, ?, ?, ?, ?)"));
        auto api = conn->prepare(QStringLiteral(
            "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, C_MUNICIPIO, "
            "C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, CI_PRODUCTOR) "
            "VALUES (?, ?, ?, ?, ?, ?, '1', ?, ?, ?)"));
        for (int recintos : {5000, 500})
            for (int i = 1; i <= recintos; ++i) {
                const int m = i % 100 + 1;
                // Every seventh plot in square metres; two plots to an agricultural parcel.
                const bool m2 = i % 7 == 0;
                const QVariantList comun = {m % 2 ? 41 : 29, 900 + m, i % 37 + 1, i};
                explo.bindAll(QVariantList{codigoDe(false, recintos), i} + comun +
                              QVariantList{QString::number(i),
                                           QStringLiteral("4190100%1").arg(i / 2, 13, 10,
                                                                           QLatin1Char('0')),
                                           i % kProductores + 1, m2 ? 12500.0 : 1.5,
                                           m2 ? QStringLiteral("M2") : QStringLiteral("HAS.")});
                explo.run();
                explo.reset();
                api.bindAll(QVariantList{codigoDe(true, recintos), i} + comun +
                            QVariantList{m2 ? 12500.0 : 1.5,
                                         m2 ? QStringLiteral("M2") : QStringLiteral("HAS."),
                                         i % kProductores + 1});
                api.run();
                api.reset();
            }
        t.commit();
    }

    // The rows each read takes, in a bare step loop: the producers with their counts, then the
    // joined plots in the listing's order.
    qint64 crudo(bool api, int codigo) {
        sqlite3* bd = conn->handle();
        const QString tabla =
            api ? QStringLiteral("SOL_PARCELAS_API") : QStringLiteral("SOL_EXPLOTACIONES_AGRARIAS");
        qint64 s = bench::pasoCrudo(
            bd,
            QStringLiteral("SELECT P.CI_PRODUCTOR, P.T_NOMBRE, P.T_APE1, P.T_APE2, P.T_CIFNIF, "
                           "C.N FROM SOL_PRODUCTORES_API P JOIN (SELECT CI_PRODUCTOR, COUNT(*) AS "
                           "N FROM %1 WHERE CI_SOLICITUD = ?1 GROUP BY CI_PRODUCTOR) C ON "
                           "C.CI_PRODUCTOR = P.CI_PRODUCTOR WHERE P.CI_SOLICITUD = ?1 "
                           "ORDER BY P.CI_PRODUCTOR")
                .arg(tabla),
            {codigo});
        const QString columnas =
            api ? QStringLiteral("E.C_POLIGONO, E.C_PARCELA, E.RECINTO, E.N_SUPERFICIE, "
                                 "E.C_UNIDAD, E.CI_PRODUCTOR")
                : QStringLiteral("E.C_POLIGONO, E.C_PARCELA, E.RECINTO, E.C_DIGOPC, E.C_NORDENCE, "
                                 "E.C_PARCELAAG, R.D_REGLAMENTO, E.N_SUPERFICIE, E.C_UNIDAD, "
                                 "E.CI_PRODUCTOR");
        // The grouping's read takes the stored producers' parcels; the operator's every plot,
        // for the request's count of agricultural parcels.
        const QString reglamento =
            api ? QString()
                : QStringLiteral("LEFT JOIN REGLAMENTOS R ON R.C_REGLAMENTO = E.C_REGLAMENTO");
        const QString filtro =
            api ? QStringLiteral("AND E.CI_PRODUCTOR IN (SELECT CI_PRODUCTOR FROM "
                                 "SOL_PRODUCTORES_API WHERE CI_SOLICITUD = ?1)")
                : QString();
        s += bench::pasoCrudo(
            bd,
            QStringLiteral(
                "SELECT P.D_PROVINCIA, M.D_MUNICIPIO, %1 FROM %2 E "
                "LEFT JOIN PROVINCIAS P ON P.C_PROVINCIA = E.C_PROVINCIA "
                "LEFT JOIN MUNICIPIOS M ON M.C_CATASTRAL = E.C_MUNICIPIO AND "
                "M.C_PROVINCIA = E.C_PROVINCIA %3 WHERE E.CI_SOLICITUD = ?1 %4 "
                "ORDER BY E.CI_PRODUCTOR, P.D_PROVINCIA, M.D_MUNICIPIO, E.C_POLIGONO, "
                "E.C_PARCELA, E.RECINTO")
                .arg(columnas, tabla, reglamento, filtro),
            {codigo});
        return s;
    }

    // The listing with its data read.
    std::unique_ptr<ListadoParcelas> listado(bool api, int codigo) {
        const QDate hoy(2026, 3, 5);
        if (api) return std::make_unique<ListadoParcelas>(reports::LeerProductores(*conn, codigo), hoy);
        return std::make_unique<ListadoParcelas>(ListadoParcelas::Formato::PorProductor,
                                                 reports::LeerProductoresExplo(*conn, codigo), hoy);
    }

    // Read, laid out and written; gives the pages.
    int pdf(bool api, int codigo) {
        const auto l = listado(api, codigo);
        report::escribirPdf(*l, destino.filePath(QStringLiteral("listado.pdf")));
        return l->paginas();
    }

    std::size_t leer(bool api, int codigo) {
        return api ? reports::LeerProductores(*conn, codigo).productores.size()
                   : reports::LeerProductoresExplo(*conn, codigo).productores.size();
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

// Both kinds of listing at both sizes.
void tiposYTamanos(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{0, 1}, {500, 5000}})
        ->ArgNames({"api", "recintos"})
        ->Unit(benchmark::kMillisecond);
}

void BM_DatosListado(benchmark::State& state) {
    Banco& b = banco();
    const bool api = state.range(0) != 0;
    const int codigo = codigoDe(api, int(state.range(1)));
    if (b.leer(api, codigo) != kProductores) return state.SkipWithError("productores de menos");
    bench::proporcionFrenteAPasoCrudo(
        state, [&] { return b.leer(api, codigo); }, [&] { return b.crudo(api, codigo); });
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_DatosListado)->Apply(tiposYTamanos);

void BM_ListadoPdf(benchmark::State& state) {
    Banco& b = banco();
    const bool api = state.range(0) != 0;
    const int codigo = codigoDe(api, int(state.range(1)));
    int paginas = 0;
    for (auto _ : state) paginas = b.pdf(api, codigo);
    state.counters["paginas"] = paginas;
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_ListadoPdf)->Apply(tiposYTamanos);

void BM_EscalaListado(benchmark::State& state) {
    using reloj = std::chrono::steady_clock;
    Banco& b = banco();
    const bool api = state.range(0) != 0;
    double pequeno = 0, grande = 0;
    for (auto _ : state) {
        const auto t0 = reloj::now();
        benchmark::DoNotOptimize(b.pdf(api, codigoDe(api, 500)));
        const auto t1 = reloj::now();
        benchmark::DoNotOptimize(b.pdf(api, codigoDe(api, 5000)));
        const auto t2 = reloj::now();
        pequeno += std::chrono::duration<double>(t1 - t0).count();
        grande += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["escala"] = grande / pequeno;
    state.counters["objetivo"] = 11.0;
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_EscalaListado)->Arg(0)->Arg(1)->ArgName("api")->Unit(benchmark::kMillisecond);

}  // namespace

// A GUI application for the PDF's fonts; on main's stack, so it goes before the statics at exit.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
