// 20,000 parcel-like rows inserted inside one transaction: through the data-access object's
// Nuevo (buffer written column by column, new Id each) against one raw prepared statement.
// The counter "ratio" is Nuevo's time over the raw insert's; the target is 2 or less.

#include "app/cClaseDatosDAO.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace pi;

namespace {

// Rows written in each pass of each method.
constexpr int kFilas = 20000;
// Passed by name to campo and Nuevo; it must match the CREATE TABLE below.
const QString kTabla = QStringLiteral("PRUEBA_PARCELAS");

// One row's values, in the order of kColumnas.
struct Parcela {
    qint64 solicitud;
    int provincia, municipio, poligono, parcela, recinto;
    double superficie;
    QString paraje;
    QDate alta;
    QString regadio;
};

// Rows built once and outside the timing: row 1234 gives municipality 35, polygon 35, parcel 236,
// enclosure 2, surface 34.25, place " Paraje 34 ", 139 days after the base date, and "N" since
// 1234 is even.
std::vector<Parcela> parcelas() {
    std::vector<Parcela> v;
    v.reserve(kFilas);
    for (int i = 0; i < kFilas; ++i)
        v.push_back({1234, 41, 1 + i % 100, 1 + i % 50, 1 + i % 999, 1 + i % 9, 0.25 + i % 40,
                     QStringLiteral(" Paraje %1 ").arg(i % 300), QDate(2024, 1, 1).addDays(i % 365),
                     i % 2 ? QStringLiteral("S") : QStringLiteral("N")});
    return v;
}

// In the same order as valores, so index c pairs a name with its value; Id is not listed, since
// Nuevo assigns it.
const QStringList kColumnas = {QStringLiteral("CI_SOLICITUD"), QStringLiteral("C_PROVINCIA"),
                               QStringLiteral("C_MUNICIPIO"),  QStringLiteral("N_POLIGONO"),
                               QStringLiteral("N_PARCELA"),    QStringLiteral("N_RECINTO"),
                               QStringLiteral("N_SUPERFICIE"), QStringLiteral("D_PARAJE"),
                               QStringLiteral("F_ALTA"),       QStringLiteral("T_REGADIO")};

// This order fixes both the column names paired in kColumnas and the raw statement's parameters
// from 2 on.
QVariantList valores(const Parcela& p) {
    return {p.solicitud, p.provincia,  p.municipio, p.poligono, p.parcela,
            p.recinto,   p.superficie, p.paraje,    p.alta,     p.regadio};
}

double segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

void BM_NuevoFrenteAInsercionDirecta(benchmark::State& state) {
    QTemporaryDir dir;
    auto conn =
        db::Connection::create(dir.filePath(QStringLiteral("bench.mdb")), QStringLiteral("clave"));
    conn->exec(QStringLiteral(
        "CREATE TABLE PRUEBA_PARCELAS (Id INTEGER PRIMARY KEY, CI_SOLICITUD INTEGER, C_PROVINCIA "
        "INTEGER, C_MUNICIPIO INTEGER, N_POLIGONO INTEGER, N_PARCELA INTEGER, N_RECINTO INTEGER, "
        "N_SUPERFICIE REAL, D_PARAJE TEXT, F_ALTA DATE, T_REGADIO TEXT)"));
    const std::vector<Parcela> filas = parcelas();
    cClaseDatosDAO dao;
    dao.Conexion(conn.get());
    double totalNuevo = 0, totalDirecto = 0;

    for (auto _ : state) {
        // Raw: one prepared statement, the same rows and ascending Ids.
        {
            const auto t0 = std::chrono::steady_clock::now();
            db::Transaction t(*conn);
            db::Statement st = conn->prepare(
                QStringLiteral("INSERT INTO PRUEBA_PARCELAS (Id, CI_SOLICITUD, C_PROVINCIA, "
                               "C_MUNICIPIO, N_POLIGONO, "
                               "N_PARCELA, N_RECINTO, N_SUPERFICIE, D_PARAJE, F_ALTA, T_REGADIO) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // Ids are incremented before binding, so they run 200, 300, … up to 2,000,100 for the
            // 20,000th row.
            qint64 id = 100;
            for (const Parcela& p : filas) {
                st.bind(1, id += 100);
                const QVariantList v = valores(p);
                // Parameter 1 is the Id, so value c goes to parameter c + 2.
                for (int c = 0; c < v.size(); ++c) st.bind(c + 2, v[c]);
                st.run();
                st.reset();
            }
            t.commit();
            totalDirecto += segundos(t0);
        }
        // The table is emptied after each pass, outside the timed blocks, so both passes write
        // into an empty table and the Ids never collide.
        conn->exec(QStringLiteral("DELETE FROM PRUEBA_PARCELAS"));

        // Through the data-access object.
        {
            const auto t0 = std::chrono::steady_clock::now();
            db::Transaction t(*conn);
            for (const Parcela& p : filas) {
                const QVariantList v = valores(p);
                // Each value is set on the object's buffer by column name, then Nuevo writes the
                // row as a new record.
                for (int c = 0; c < v.size(); ++c) dao.campo(kTabla, kColumnas[c], v[c]);
                dao.Nuevo(kTabla, false);
            }
            t.commit();
            const double s = segundos(t0);
            totalNuevo += s;
            // Only Nuevo's time is reported as the iteration time; the raw insert's goes into the
            // counters only.
            state.SetIterationTime(s);
        }
        conn->exec(QStringLiteral("DELETE FROM PRUEBA_PARCELAS"));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["directo_ms"] = 1000 * totalDirecto / n;
    state.counters["nuevo_ms"] = 1000 * totalNuevo / n;
    // Both totals cover the same iterations, so this equals the ratio of the averages: 60 ms
    // against 30 ms gives 2.
    state.counters["ratio"] = totalNuevo / totalDirecto;
}

// With manual timing the library repeats iterations until the measured time totals at least 2
// seconds.
BENCHMARK(BM_NuevoFrenteAInsercionDirecta)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
