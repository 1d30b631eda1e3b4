// Migration of a previous database (version 2.0.2, so every producer's municipality is looked
// up) holding 10,000 producers and 100,000 parcels into a new installation's database: the
// whole protocol, file steps included. The counter "filas_por_segundo" is request rows copied
// per second. BM_FinDuranteMigracion sends a SIGTERM halfway through the same migration:
// "proporcion" is the time from the signal to the migration's return over the time of the whole
// migration, read against "objetivo".

#include "PrincipalQt.h"
#include "app/cMigracion.h"
#include "platform/core/Contexto.h"
#include "platform/core/FinPorSenal.h"
#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

using namespace pi;

namespace {

// Each producer and parcel row is spread over the requests by i % kSolicitudes; the three counts
// sum to the 110,010 rows behind "filas_por_segundo".
constexpr int kSolicitudes = 10;
constexpr int kProductores = 10000;
constexpr int kParcelas = 100000;
constexpr int kMunicipios = 200;
// The key of the build's program folder, which the default database is keyed with.
QString clave() {
    return test::CarpetaTemporal::clave();
}

// Says yes to the question and accepts the final report.
class InteraccionSi : public Interaccion {
  public:
    // Answers Si to any yes/no question and Aceptar to everything else, so the migration never
    // waits on a dialog.
    Respuesta mensajeSistema(const QString&, const QString&, Botones b, Icono) override {
        return b == Botones::SiNo || b == Botones::SiNoSinEscape ? Respuesta::Si
                                                                 : Respuesta::Aceptar;
    }
    QString mensaje(const QString& texto, const QString&) override {
        // qFatal ends the process, so any message the migration shows stops the bench outright
        // rather than letting a failed run be timed.
        qFatal("migración fallida: %s", qPrintable(texto));
    }
    void informeError(const InformeError&) override {}
    QString elegirFicheroAbrir(const DialogoFichero&) override { return {}; }
    QString elegirFicheroGuardar(const DialogoFichero&) override { return {}; }
    QString elegirCarpeta(const QString&, const QString&) override { return {}; }
    bool abrirDocumento(const QString&) override { return false; }
    bool abrirAyuda(const QString&, int) override { return false; }
    void pitido() override {}
};

// Marks the copy as version 2.0.2 and replaces its municipalities with 200 rows of province 41, so
// the data below refers only to these rows.
void llenar(const QString& ruta) {
    auto c = db::Connection::open(ruta, clave());
    db::Transaction t(*c);
    c->execute(QStringLiteral("UPDATE VERSIONES SET VERSION_EXE = '2.0.2'"));
    c->execute(QStringLiteral("DELETE FROM MUNICIPIOS"));  // the bench's own, not the sample set
    db::Statement m = c->prepare(QStringLiteral("INSERT INTO MUNICIPIOS VALUES (41, ?, ?, ?)"));
    for (int i = 1; i <= kMunicipios; ++i) {
        // Reset before binding, so each pass reuses the one prepared statement.
        m.reset();
        m.bindAll({i, 900 + i, QStringLiteral("Municipio %1").arg(i)});
        m.run();
    }
    db::Statement s = c->prepare(QStringLiteral(
        "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, T_CIFNIF_TIT, "
        "T_NOMBRE_TIT, F_SOLICITUD) VALUES (?, '1', 'O', ?, ?, '2019-04-02')"));
    for (int i = 1; i <= kSolicitudes; ++i) {
        s.reset();
        s.bindAll({i, QStringLiteral("B%1").arg(i, 8, 10, QLatin1Char('0')),
                   QStringLiteral("Agrícola %1").arg(i)});
        s.run();
    }
    db::Statement p = c->prepare(QStringLiteral(
        "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, T_CIFNIF, "
        "T_NOMBRE, T_APE1, T_APE2, T_DOMICILIO, C_PROVINCIA, C_MUNICIPIO, T_CODPOS, T_TELEFONO, "
        "L_ROTACION) VALUES (?, ?, 'F', ?, ?, 'Pérez', 'Gómez', 'C/ Mayor 1', 41, ?, '41001', "
        "'600000000', 0)"));
    for (int i = 1; i <= kProductores; ++i) {
        p.reset();
        // Request 1 + i % 10 gives each request 1,000 producers; the municipality value 1 + i %
        // 220 runs from 1 to 220, twenty past the 200 rows inserted (i = 219 gives 220).
        p.bindAll({1 + i % kSolicitudes, i, QStringLiteral("%1Z").arg(i, 8, 10, QLatin1Char('0')),
                   QStringLiteral("Productor %1").arg(i), 1 + i % (kMunicipios + 20)});
        p.run();
    }
    db::Statement e = c->prepare(QStringLiteral(
        "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
        "CI_EXPLOTACION, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, "
        "C_NORDENCE, C_IDPARCELA, C_PARCELAAG, TIPO_SUPERFICIE, C_VARIEDAD, CI_PRODUCTOR, "
        "N_SUPERFICIE, C_UNIDAD, CI_SERTEC, CI_UHC, CI_UNIAGRO) VALUES (?, 23, '120', ?, 41, ?, "
        "?, ?, ?, 0, ?, ?, ?, 'R', 7, ?, ?, 'HAS.', 1, 1, 1)"));
    for (int i = 1; i <= kParcelas; ++i) {
        e.reset();
        // Municipality 901 + i % 200 stays within the 901..1100 values given above (i = 200 gives
        // 901); C_NORDENCE is i / 3, so three consecutive parcels share one (i = 3, 4, 5 give 1);
        // producer 1 + i % 10000 covers every producer; surface 0.25 + i % 40 runs from 0.25 to
        // 39.25.
        e.bindAll({1 + i % kSolicitudes, i, 901 + i % kMunicipios, 1 + i % 50, 1 + i % 999,
                   QString::number(1 + i % 9), QString::number(i / 3),
                   QStringLiteral("ID%1").arg(i),
                   QStringLiteral("41%1").arg(i, 18, 10, QLatin1Char('0')), 1 + i % kProductores,
                   0.25 + i % 40});
        e.run();
    }
    // All rows go in one transaction, so the database is either fully filled or left untouched.
    t.commit();
}

void escribir(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    // Truncate makes each write replace the whole file instead of appending to it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("no se puede escribir %s", qPrintable(ruta));
    f.write(contenido);
}

// A program folder with a new installation waiting over the filled previous database, for as
// many runs as wanted.
class Instalacion {
  public:
    // The order matters: the default database is copied and made owner-writable before llenar
    // fills it, and the key is written before the fresh PI_NEW.MDB is laid beside it. Only then
    // are the folder and the yes-saying interaction installed, keeping the previous interaction.
    Instalacion() {
        QFile::copy(QStringLiteral(PI_DEFAULT_DB), anterior_);
        QFile::setPermissions(anterior_, QFile::ReadOwner | QFile::WriteOwner);
        llenar(anterior_);
        QDir().mkpath(carpeta_);
        if (const QString fallo = escribirClaveBaseDatos(carpeta_, clave()); !fallo.isEmpty())
            qFatal("%s", qPrintable(fallo));
        QFile::copy(QStringLiteral(PI_DEFAULT_DB), carpeta_ + QStringLiteral("/PI_NEW.MDB"));
        fijarCarpetaPrograma(carpeta_);
        previa_ = fijarInteraccion(std::make_unique<InteraccionSi>());
    }
    ~Instalacion() {
        // Puts back the interaction saved by the constructor and clears the program folder.
        fijarInteraccion(std::move(previa_));
        fijarCarpetaPrograma(QString());
    }

    // The previous database in use and the flag pending, as the installation leaves them.
    void preparar() {
        // Every database but PI_NEW.MDB is deleted, so a previous run's output cannot carry into
        // the next one.
        for (const QString& f :
             QDir(carpeta_).entryList({QStringLiteral("*.MDB"), QStringLiteral("*.mdb")}))
            if (f != QStringLiteral("PI_NEW.MDB")) QFile::remove(carpeta_ + QLatin1Char('/') + f);
        QFile::copy(anterior_, carpeta_ + QStringLiteral("/pi.mdb"));
        escribir(carpeta_ + QStringLiteral("/VPIFLAG.TXT"), "instalado\r\n");
    }

  private:
    // dir_ is declared before anterior_ and carpeta_ because their initializers call
    // dir_.filePath; moving it below them would use it unconstructed.
    QTemporaryDir dir_;
    QString anterior_ = dir_.filePath(QStringLiteral("anterior.mdb"));
    QString carpeta_ = dir_.filePath(QStringLiteral("programa"));
    std::unique_ptr<Interaccion> previa_;
};

void BM_Migracion(benchmark::State& state) {
    Instalacion instalacion;
    for (auto _ : state) {
        // Restoring the files is kept out of the timed span.
        state.PauseTiming();
        instalacion.preparar();
        state.ResumeTiming();

        if (!cMigracion().EjecutarMigracion()) state.SkipWithError("la migración falló");
    }
    // kIsIterationInvariantRate multiplies the count by the iterations and divides by the elapsed
    // time, e.g. 110,010 rows in 5.5 s gives 20,002 rows per second.
    state.counters["filas_por_segundo"] = benchmark::Counter(
        kSolicitudes + kProductores + kParcelas, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Migracion)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Once only: the end asked for stays noted for the rest of the process.
void BM_FinDuranteMigracion(benchmark::State& state) {
    using reloj = std::chrono::steady_clock;
    Instalacion instalacion;
    // Per the note above, a handled end stays recorded for the rest of the process, which is why
    // this runs a single iteration.
    TerminarConSigterm();
    for (auto _ : state) {
        instalacion.preparar();
        // The first, uninterrupted migration measures the full duration that sets when the signal
        // is sent.
        const auto inicio = reloj::now();
        if (!cMigracion().EjecutarMigracion()) state.SkipWithError("la migración falló");
        const auto completa = reloj::now() - inicio;

        instalacion.preparar();
        // Atomic because the signal thread writes it while this thread runs the migration; it is
        // read only after join.
        std::atomic<reloj::time_point> enviada{};
        std::thread senal([&] {
            // Halfway through: a full run of 8 s sends the signal at 4 s.
            std::this_thread::sleep_for(completa / 2);
            enviada = reloj::now();
            ::kill(::getpid(), SIGTERM);
        });
        // An interrupted migration must return false; true means the signal did not stop it.
        const bool terminada = cMigracion().EjecutarMigracion();
        const auto fin = reloj::now();
        senal.join();
        if (terminada) state.SkipWithError("la migración no se detuvo");
        // A return 0.4 s after the signal in an 8 s migration gives 0.05, under the 0.1 target.
        state.counters["proporcion"] = std::chrono::duration<double>(fin - enviada.load()) /
                                       std::chrono::duration<double>(completa);
        state.counters["objetivo"] = 0.1;
    }
}
// Real time is used because the signal comes from a second thread and the wait spans the whole
// migration.
BENCHMARK(BM_FinDuranteMigracion)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

PI_BENCH_MAIN_QT()
