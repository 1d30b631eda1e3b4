// Compaction of a 50 MB database (a fifth of its rows deleted) through CompactarBaseDatos at
// exit (copy into a work file, open check, rename, reopening) against a plain VACUUM of the
// same file on an open connection. The counter "ratio" is the compaction's time over
// VACUUM's; the target is 1.5 or less.

#include "app/BaseDatos.h"
#include "app/Globales.h"
#include "platform/core/Contexto.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace pi;

namespace {

// The same key creates the model, opens the VACUUM copy and is written into the program folder by
// escribirClaveBaseDatos, so all three open with one key.
const QString kClave = QStringLiteral("clave-de-prueba");
// 50 × 1024 × 1024 = 52,428,800 bytes, the size the model grows to before its deletions.
constexpr qint64 kTamano = 50LL * 1024 * 1024;

// Seconds elapsed since `desde` on the monotonic clock, so wall-clock changes do not skew a
// measurement.
double segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// Rows of about 250 bytes until the file reaches 50 MB, then every fifth row deleted.
void crearModelo(const QString& ruta) {
    auto c = db::Connection::create(ruta, kClave);
    c->exec(QStringLiteral(
        "CREATE TABLE SOL_EXPLOTACIONES_AGRARIAS (Id INTEGER PRIMARY KEY, CI_SOLICITUD "
        "INTEGER, C_PROVINCIA INTEGER, C_MUNICIPIO INTEGER, C_POLIGONO INTEGER, C_PARCELA "
        "INTEGER, RECINTO TEXT, C_PARCELAAG TEXT, N_SUPERFICIE REAL, D_OBSERVACIONES TEXT);"
        "CREATE INDEX EXPL_SOLICITUD ON SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_PARCELAAG)"));
    qint64 id = 0;
    // The size is read only between committed batches of 20,000 rows, so the file ends up to one
    // batch past 50 MB.
    while (QFileInfo(ruta).size() < kTamano) {
        db::Transaction t(*c);
        db::Statement st = c->prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < 20000; ++i, ++id) {
            // Each row is about 250 bytes mostly through its text: the observation "Paraje 7 "
            // repeated 12 times gives 108 characters, and C_PARCELAAG is "41" followed by the Id
            // padded to 12 digits (Id 7 gives "41000000000007"); id / 1000 puts 1,000 rows in each
            // request.
            st.bindAll({id, id / 1000, 41, id % 105, id % 60, id % 999, QString::number(id % 9),
                        QStringLiteral("41%1").arg(id, 12, 10, QLatin1Char('0')), 0.25 + (id % 40),
                        QStringLiteral("Paraje %1 ").arg(id).repeated(12)});
            st.run();
            st.reset();
        }
        t.commit();
    }
    // Ids divisible by 5 are deleted, a fifth of the rows, leaving free space inside the file for
    // both compactions to reclaim.
    c->exec(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS WHERE Id % 5 = 0"));
}

void BM_CompactarFrenteAVacuum(benchmark::State& state) {
    QTemporaryDir dir;
    const QString modelo = dir.filePath(QStringLiteral("modelo.mdb"));
    crearModelo(modelo);
    fijarCarpetaPrograma(dir.path());
    // A non-empty reason means the key could not be written; the benchmark is skipped before any
    // timing.
    if (const QString motivo = escribirClaveBaseDatos(dir.path(), kClave); !motivo.isEmpty()) {
        state.SkipWithError(motivo.toStdString().c_str());
        return;
    }
    const QString piMdb = dir.filePath(QStringLiteral("pi.mdb"));
    const QString vacuum = dir.filePath(QStringLiteral("vacuum.mdb"));
    double totalCompactar = 0, totalVacuum = 0;

    for (auto _ : state) {
        // Both copies restart from the untouched model each iteration, so neither timing sees a
        // file already compacted by an earlier pass; the copying and opening stay outside the
        // measured time.
        state.PauseTiming();
        QFile::remove(piMdb);
        QFile::remove(vacuum);
        QFile::copy(modelo, piMdb);
        QFile::copy(modelo, vacuum);
        AbreBD();
        auto c = db::Connection::open(vacuum, kClave);
        state.ResumeTiming();

        auto t0 = std::chrono::steady_clock::now();
        c->exec(QStringLiteral("VACUUM"));
        totalVacuum += segundos(t0);

        t0 = std::chrono::steady_clock::now();
        CompactarBaseDatos(true);
        const double s = segundos(t0);
        totalCompactar += s;
        // Only the compaction's time is reported as the iteration time (manual timing); VACUUM's
        // goes into the counters only.
        state.SetIterationTime(s);
        // The program's database is closed here so the next iteration can delete and recopy its
        // file.
        CerrarBaseDatos();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["mb"] = static_cast<double>(QFileInfo(modelo).size()) / (1024 * 1024);
    state.counters["vacuum_ms"] = 1000 * totalVacuum / n;
    // Averages over the iterations: with 3 iterations totalling 0.9 s, compactar_ms is 300.
    state.counters["compactar_ms"] = 1000 * totalCompactar / n;
    // Both totals cover the same iterations, so the ratio of totals equals the ratio of the
    // averages.
    state.counters["ratio"] = totalCompactar / totalVacuum;
    // The program folder is cleared before the temporary directory holding it is removed at the
    // end of this function.
    fijarCarpetaPrograma(QString());
}

// Fixed at three iterations, since each one copies the 50 MB model twice.
BENCHMARK(BM_CompactarFrenteAVacuum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
