// Loading the parcels grid of an activity and the list of all parcels of a request that has
// tens of thousands of enclosures.
#include "platform/db/ConsultasGuardadas.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kParcelas = 20000;

struct Solicitud {
    QTemporaryDir dir;
    std::unique_ptr<pi::db::Connection> conn;

    Solicitud() {
        const QString ruta = dir.filePath(QStringLiteral("pi.mdb"));
        QFile::copy(QStringLiteral(PI_DEFAULT_DB), ruta);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        conn = pi::db::Connection::open(ruta, QStringLiteral(PI_DB_KEY_FOR_TESTS));
        pi::db::Transaction t(*conn);
        // Code rows of its own in place of the sample the build loads.
        conn->exec(QStringLiteral(
            "DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM UNIDADES_MEDIDA;"
            "INSERT INTO PROVINCIAS VALUES (41, 'Norvia', 'S');"
            "INSERT INTO UNIDADES_MEDIDA VALUES (1, 'HAS.', 'Hectáreas');"
            "INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, T_TITULACION, "
            "T_NOMBRE_ST) "
            "VALUES (1, 1, 'Ingeniero', 'Ana');"
            "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (1, 1, 'UHC');"));
        for (int m = 1; m <= 100; ++m)
            conn->execute(QStringLiteral("INSERT INTO MUNICIPIOS VALUES (41, ?, ?, ?)"),
                          {m, 900 + m, QStringLiteral("Municipio %1").arg(m)});
        for (int p = 1; p <= 500; ++p)
            conn->execute(
                QStringLiteral(
                    "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, T_CIFNIF, "
                    "T_NOMBRE, T_APE1) VALUES (1, ?, ?, 'Productor', ?)"),
                {p, QStringLiteral("%1A").arg(p, 8, 10, QLatin1Char('0')), QString::number(p)});
        auto st =
            conn->prepare(QStringLiteral("INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, "
                                         "C_REGLAMENTO, C_PRODUCTO, CI_EXPLOTACION, "
                                         "C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, "
                                         "RECINTO, C_DIGOPC, C_PARCELAAG, TIPO_SUPERFICIE, "
                                         "CI_PRODUCTOR, N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC) "
                                         "VALUES (1, 10, '300', ?, 41, ?, ?, ?, '1', 0, "
                                         "'41901001000010000100', 'S', ?, 1.5, 'HAS.', 1, 1)"));
        for (int i = 1; i <= kParcelas; ++i) {
            st.bindAll({i, 900 + i % 100 + 1, i % 37, i, i % 500 + 1});
            st.run();
            st.reset();
        }
        t.commit();
    }
};

Solicitud& solicitud() {
    static Solicitud s;
    return s;
}

void ejecutar(benchmark::State& state, const char* consulta, const QVariantList& parametros) {
    auto& conn = *solicitud().conn;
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
