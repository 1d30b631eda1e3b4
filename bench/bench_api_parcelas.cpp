// A grouping's parcels file of 10,000 and 100,000 rows (5,000 producers, 200 UHC names)
// imported into the recognition request editor's parcels and saved by its save of the parcels
// section, against a raw pass in the same run: the file read and split at its tabs, and the
// same rows (and the 200 UHCs) written by bare prepared inserts in one transaction.
#include "InteraccionQuieta.h"
#include "EditorEnMemoria.h"
#include "PrincipalQt.h"
#include "api/CargaSolicitudes.h"
#include "api/EstadoSolicitudes.h"
#include "api/GuardarSolicitudApi.h"
#include "api/TablaSolicitudes.h"
#include "app/Globales.h"
#include "common/DatosRejilla.h"
#include "platform/core/Contexto.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BaseAbierta.h"
#include "support/VistaSolicitudesPrueba.h"
#include "templates/ImportarParcelas.h"
#include "templates/Plantillas.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <map>
#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// These producers are stored for request 1. The file's identifiers cycle through the same 5,000
// numbers, so every row names a stored producer.
constexpr int kProductores = 5000;
constexpr int kUHCs = 200;

// The number 10,000,000 + i has eight digits, and the letter is the character at index n % 23 of
// the string. The file and the stored producers therefore get the same text for the same i.
QString nif(int i) {
    const int n = 10000000 + i;
    return QString::number(n) + QLatin1Char("TRWAGMYFPDXBNJZSQVHLCKE"[n % 23]);
}

// Request 1, a grouping with its producers stored and loaded by the editor's loader.
struct Banco {
    // A save past the file's 9999 numbers says so; the measured run goes on.
    bench::InteraccionQuietaInstalada interaccion;
    test::BaseAbierta base{nullptr};
    QTemporaryDir dir;
    std::unique_ptr<EstadoSolicitudes> estado;
    test::VistaSolicitudesPrueba vista;
    // Keyed by section number. A std::map keeps each grid at the same address while others are
    // added, which the pointers handed to ponControles rely on.
    std::map<int, RejillaMatriz> rejillas;
    std::map<int, QString> ficheros;

    Banco() {
        db::Transaction t(*gBaseDatos);
        gBaseDatos->exec(QStringLiteral(
            "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD) VALUES (1, '2')"));
        auto st = gBaseDatos->prepare(QStringLiteral(
            "INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, CI_PRODUCTOR, C_TIPO_PERSONA, "
            "T_CIFNIF, T_NOMBRE) VALUES (1, ?, 'F', ?, ?)"));
        for (int i = 0; i < kProductores; ++i) {
            st.reset();
            st.bindAll({i + 1, nif(i), QStringLiteral("Productor %1").arg(i)});
            st.run();
        }
        t.commit();
        vista.textos[QStringLiteral("fpCodigo")] = QStringLiteral("1");
    }

    // A file of `filas` parcels in the template's layout, Windows-1252 with CR LF.
    const QString& fichero(int filas) {
        // A reference into the cache. An empty path means this size has not been written yet, so
        // each size's file is written once per run.
        QString& ruta = ficheros[filas];
        if (!ruta.isEmpty()) return ruta;
        ruta = dir.filePath(QStringLiteral("pa%1.txt").arg(filas));
        QStringList lineas = cabeceraPlantilla(*tipoPlantilla(2));
        // Row i holds 04, 014, polygon i % 999 + 1, parcel i % 99999 + 1, a surface of (i % 9 +
        // 1),5 in HAS., producer nif(i % 5000) and i % 7 + 1. Row 0 reads 1, 1, "1,5" and 1.
        for (int i = 0; i < filas; ++i)
            lineas << QStringLiteral("04\t014\t%1\t%2\t%3,5\tHAS.\t%4\t%5")
                          .arg(i % 999 + 1)
                          .arg(i % 99999 + 1)
                          .arg(i % 9 + 1)
                          .arg(nif(i % kProductores))
                          .arg(i % 7 + 1);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // A CR LF ends the last line too; crudo splits at LF, trims the CR and drops the empty
        // piece that follows.
        f.write(lineas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        return ruta;
    }

    // The editor showing request 1 as loaded, with no parcels and no UHCs stored.
    void abrir() {
        // Drops what the previous iteration's save or raw pass stored, so every import starts with
        // no parcels and no UHCs.
        gBaseDatos->exec(QStringLiteral("DELETE FROM SOL_PARCELAS_API; DELETE FROM SOL_UHCS"));
        estado = std::make_unique<EstadoSolicitudes>(2);
        // The old grids pointed into the replaced state's data, so they are rebuilt for the new
        // one.
        rejillas.clear();
        for (const FilaSolicitudes& f : tablaSolicitudes()) {
            // Only producers, UHCs and parcels get a grid and are loaded. The producers loaded
            // here are what the import matches the file's identifiers against.
            if (f.numero != RejillaProductores && f.numero != RejillaUHC &&
                f.numero != RejillaParcelas)
                continue;
            RejillaMatriz& r = rejillas[f.numero];
            for (const QString& k : f.claves) r.anadirColumna(k);
            r.ponDatos(&estado->datos(f.numero).datos);
            estado->ponControles(f.numero, &r, nullptr);
            CargarSeccion(*estado, vista, f.numero);
        }
    }

    // The import, the UHC each parcel is given in the editor, and the save of the parcels.
    bool importarYGuardar(int filas) {
        DatosRejilla& parcelas = estado->datos(RejillaParcelas).datos;
        if (!bImportarParcelas(parcelas, fichero(filas), estado->datos(RejillaProductores).datos,
                               nullptr))
            return false;
        // Parcel f is given "UHC" with f % 200 + 1, so 200 names repeat: rows 0 and 200 both get
        // "UHC 1".
        const int cUHC = parcelas.columna(QStringLiteral("UHC"));
        for (int f = 0; f < parcelas.lNumFilas; ++f)
            parcelas.matriz(cUHC, f) = QStringLiteral("UHC %1").arg(f % kUHCs + 1);
        // The grid's row count follows the imported rows, and the section is marked changed so
        // that its save writes them.
        rejillas[RejillaParcelas].ponNumFilas(parcelas.lNumFilas);
        estado->datos(RejillaParcelas).bCambio = true;
        // Succeeds only if the save reports success and the section still holds as many rows as
        // the file.
        return GuardarSolicitudApi(*estado, vista).bGuardar(RejillaParcelas) &&
               estado->datos(RejillaParcelas).datos.lNumFilas == filas;
    }

    // The file read and split, the UHCs and parcels inserted by bare statements.
    void crudo(int filas) {
        gBaseDatos->exec(QStringLiteral("DELETE FROM SOL_PARCELAS_API; DELETE FROM SOL_UHCS"));
        QFile f(fichero(filas));
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> lineas = f.readAll().split('\n');
        sqlite3* bd = gBaseDatos->handle();
        sqlite3_exec(bd, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* uhc = nullptr;
        sqlite3_prepare_v2(bd,
                           "INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES (1, ?, ?)",
                           -1, &uhc, nullptr);
        for (int u = 1; u <= kUHCs; ++u) {
            const QByteArray nombre = "UHC " + QByteArray::number(u);
            sqlite3_bind_int64(uhc, 1, u);
            sqlite3_bind_text(uhc, 2, nombre.constData(), int(nombre.size()), SQLITE_STATIC);
            sqlite3_step(uhc);
            sqlite3_reset(uhc);
        }
        sqlite3_finalize(uhc);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bd,
                           "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, "
                           "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, "
                           "CI_PRODUCTOR, CI_UHC) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &st, nullptr);
        qint64 clave = 0;
        // Reading starts at the fourth line. A line of fewer than eight fields, such as the empty
        // one after the final CR LF, is skipped and takes no key.
        for (int i = 3; i < lineas.size(); ++i) {
            const QList<QByteArray> c = lineas[i].trimmed().split('\t');
            if (c.size() < 8) continue;
            ++clave;
            sqlite3_bind_int64(st, 1, clave);
            sqlite3_bind_int64(st, 2, c[0].toLongLong());
            sqlite3_bind_int64(st, 3, c[1].toLongLong());
            sqlite3_bind_int64(st, 4, c[2].toLongLong());
            sqlite3_bind_int64(st, 5, c[3].toLongLong());
            // Field 7, the last one, goes to RECINTO as text. The surface's decimal comma becomes
            // a point, so "3,5" is stored as 3.5.
            sqlite3_bind_text(st, 6, c[7].constData(), int(c[7].size()), SQLITE_STATIC);
            sqlite3_bind_double(st, 7, QByteArray(c[4]).replace(',', '.').toDouble());
            sqlite3_bind_text(st, 8, c[5].constData(), int(c[5].size()), SQLITE_STATIC);
            // Producer and UHC come from the key, not from the line: key 1 gives producer 2 and
            // UHC 2.
            sqlite3_bind_int64(st, 9, clave % kProductores + 1);
            sqlite3_bind_int64(st, 10, clave % kUHCs + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr);
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

using reloj = std::chrono::steady_clock;
double segundos(reloj::time_point desde) {
    return std::chrono::duration<double>(reloj::now() - desde).count();
}

// Each iteration reopens the editor without timing it, then times the import and save and the raw
// pass in turn. proporcion is the summed measured time over the summed raw time, read against the
// target of 3.0.
void BM_ProporcionImportarYGuardarParcelasFrenteAPasoCrudo(benchmark::State& state) {
    Banco& b = banco();
    const int filas = int(state.range(0));
    // Writes the file before the loop, so neither side's timing includes writing it.
    b.fichero(filas);
    double medido = 0, crudo = 0;
    for (auto _ : state) {
        b.abrir();
        auto t = reloj::now();
        if (!b.importarYGuardar(filas)) state.SkipWithError("no se importó o no se guardó");
        medido += segundos(t);
        t = reloj::now();
        b.crudo(filas);
        crudo += segundos(t);
    }
    // The counters are per-iteration averages: two iterations totalling 3 s of measured time give
    // a medido_ms of 1500.
    const double n = static_cast<double>(state.iterations());
    state.counters["medido_ms"] = 1000 * medido / n;
    state.counters["crudo_ms"] = 1000 * crudo / n;
    state.counters["proporcion"] = medido / crudo;
    state.counters["objetivo"] = 3.0;
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_ProporcionImportarYGuardarParcelasFrenteAPasoCrudo)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

PI_BENCH_MAIN_QT()
