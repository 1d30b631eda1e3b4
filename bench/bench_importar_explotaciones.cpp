// Importing a filled agricultural parcels template of 10,000 and 100,000 rows into an API
// request of 500 producers, 20 services and 200 UHCs (one row in twenty a greenhouse crop with
// cycles), then storing it with the parcels save, against a raw pass over the same file in the
// same run: read, TAB split, one prepared insert per row in one transaction.
#include "EditorEnMemoria.h"
#include "EditorMemoria.h"
#include "PrincipalQt.h"
#include "app/Globales.h"
#include "operator/CargaSecciones.h"
#include "operator/EstadoEditor.h"
#include "operator/GuardarSolicitud.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "support/BaseAbierta.h"
#include "templates/ImportarExplotaciones.h"
#include "templates/Plantillas.h"

#include <QFile>
#include <QStringTokenizer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <ctime>
#include <map>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

// The file's rows cycle through these counts by i % count, so every producer, service and UHC they
// name exists in the request.
constexpr int kProductores = 500;
constexpr int kServicios = 20;
constexpr int kUHCs = 200;

// The NIF is eight zero-padded digits plus the table letter at n % 23. For example, 10000001 % 23
// = 15, so the letter is the one at index 15.
QString nif(int n) {
    static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')) + QLatin1Char(kLetras[n % 23]);
}

// 25 columns are filled from 23 placeholders. Request 1 and regulation 10 are literals.
// Placeholder 1 is the product, 2 is the row counter and 3..23 hold the file's other fields, all
// bound as text.
const char* const kInsertar =
    "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
    "CI_EXPLOTACION, T_CIFNIF_CRUDO, C_NORDENCE, C_IDPARCELA, C_PROVINCIA, C_MUNICIPIO, "
    "C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, N_SUPERFICIE, C_UNIDAD, TIPO_SUPERFICIE, "
    "T_SERTEC_CRUDO, C_VARIEDAD, C_CICLO1, C_VARCICLO1, C_CICLO2, C_VARCICLO2, C_CICLO3, "
    "C_VARCICLO3, T_UHC_CRUDO) VALUES (1, 10, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?)";

// The process's CPU time: the machine is shared, and a pass that waits for the processor
// would count another program's work as its own.
double cpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The editor references point into parcelas and must stay declared after it. productores and
// servicios are the request's producer and service lists in grid form, and ficheros caches one
// template path per row count.
struct Banco {
    test::BaseAbierta base{nullptr};
    bench::ParcelasSinVentana parcelas;
    EstadoEditor& estado = parcelas.estado;
    RejillaMatriz& rejilla = parcelas.rejilla;
    std::unique_ptr<GuardarSolicitud>& guardar = parcelas.guardar;
    DatosRejilla productores, servicios;
    QTemporaryDir dir;
    std::map<int, QString> ficheros;

    // One transaction replaces the catalogue tables and sets up request 1 as an API request with
    // activities 23/'120' and 10/'300'. It also adds the three raw text columns the bare insert
    // writes, then the producers, services and UHCs.
    Banco() {
        db::Connection& bd = base.bd();
        {
            db::Transaction t(bd);
            bd.exec(QStringLiteral(
                "DELETE FROM PROVINCIAS; DELETE FROM MUNICIPIOS; DELETE FROM PRODUCTOS; "
                "DELETE FROM VARIEDADES; DELETE FROM UNIDADES_MEDIDA; DELETE FROM REGLAMENTOS;"
                "INSERT INTO PROVINCIAS VALUES (41, 'Norvia', 'S');"
                "INSERT INTO MUNICIPIOS VALUES (41, 5, 905, 'Villaverde'), "
                "(41, 12, 912, 'Alcolar');"
                "INSERT INTO REGLAMENTOS VALUES (23, 'Invernadero', 2, 0, 0, 0), "
                "(10, 'Olivar', 1, 100, 5, 20);"
                "INSERT INTO PRODUCTOS VALUES (1, '120', 'Tomate', 'Kg', 23, 'A', 1, 0), "
                "(2, '300', 'Aceituna', 'Kg', 10, 'A', 0, 1);"
                "INSERT INTO VARIEDADES VALUES ('120', 23, 7, 'Raf'), ('120', 23, 8, 'Cherry'), "
                "('300', 10, 4, 'Picual');"
                "INSERT INTO UNIDADES_MEDIDA VALUES (1, 'HAS.', 'Hectáreas'), "
                "(2, 'M2.', 'Metros cuadrados');"
                "INSERT INTO SOLICITUDES (CI_SOLICITUD, C_TIPO_SOLICITUD, T_TIPO_ACTIVIDAD, "
                "T_API) VALUES (1, '1', 'O', 'S');"
                "INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, C_PRODUCTO, "
                "N_CANTIDAD) VALUES (1, 23, '120', 1), (1, 10, '300', 1);"
                // The raw pass stores the typed names as they come.
                "ALTER TABLE SOL_EXPLOTACIONES_AGRARIAS ADD COLUMN T_CIFNIF_CRUDO TEXT;"
                "ALTER TABLE SOL_EXPLOTACIONES_AGRARIAS ADD COLUMN T_SERTEC_CRUDO TEXT;"
                "ALTER TABLE SOL_EXPLOTACIONES_AGRARIAS ADD COLUMN T_UHC_CRUDO TEXT;"));
            // Producer p gets NIF nif(10000000 + p). Row i of the file uses p = i % 500 + 1, so
            // every row's NIF matches a producer.
            for (int p = 1; p <= kProductores; ++p)
                bd.execute(QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, "
                                          "CI_PRODUCTOR, T_CIFNIF, T_NOMBRE, T_APE1, L_ROTACION) "
                                          "VALUES (1, ?, ?, 'Productor', ?, 0)"),
                           {p, nif(10000000 + p), QString::number(p)});
            // Service s gets nif(20000000 + s), the value in field 13 of a row whose i % 20 + 1
            // equals s.
            for (int s = 1; s <= kServicios; ++s)
                bd.execute(QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, "
                                          "CI_SERTEC, T_TITULACION, T_DNINIF_ST, T_NOMBRE_ST) "
                                          "VALUES (1, ?, 'Ingeniero', ?, 'Ana')"),
                           {s, nif(20000000 + s)});
            for (int u = 1; u <= kUHCs; ++u)
                bd.execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) "
                                          "VALUES (1, ?, ?)"),
                           {u, QStringLiteral("UHC %1").arg(u)});
            t.commit();
        }
        // Both lists are read once, in code order. importarYGuardar passes these copies to every
        // import.
        productores = leer(QStringLiteral(
            "SELECT CI_PRODUCTOR, T_NOMBRE, T_APE1, T_APE2, T_CIFNIF, L_ROTACION FROM "
            "SOL_PRODUCTORES_API WHERE CI_SOLICITUD = 1 ORDER BY CI_PRODUCTOR"));
        servicios = leer(QStringLiteral(
            "SELECT CI_SERTEC, T_TITULACION, T_DNINIF_ST, T_APELLIDO1_ST, T_APELLIDO2_ST, "
            "T_NOMBRE_ST FROM SOL_SERVICIOS_TECNICOS WHERE CI_SOLICITUD = 1 ORDER BY CI_SERTEC"));
    }

    // The query snapshot's column names, column count and rows are copied into a fresh grid.
    static DatosRejilla leer(const QString& sql) {
        const Instantanea i = gAccesoDatos->LeerLista(sql);
        DatosRejilla d;
        d.claves = i.columnas();
        d.lNumColumnas = i.numColumnas();
        for (const QVariantList& f : i.filas()) AgregarFilaMatriz(f, d);
        return d;
    }

    // A template of `filas` distinct enclosures, written once per size.
    const QString& fichero(int filas) {
        // operator[] inserts an empty path for a size not seen before; an empty path therefore
        // means the file has not been written yet.
        QString& ruta = ficheros[filas];
        if (!ruta.isEmpty()) return ruta;
        ruta = dir.filePath(QStringLiteral("parcelas%1.txt").arg(filas));
        // The header lines of template type 3 are joined with CRLF. crudo skips the first three
        // lines of this file.
        QByteArray texto = cabeceraPlantilla(*tipoPlantilla(3))
                               .join(QStringLiteral("\r\n"))
                               .toLatin1() +
                           "\r\n";
        // The enclosure keys (1 + i % 999, 1 + i / 999) differ for every i. Worked example, i =
        // 40: it is a greenhouse row, with NIF nif(10000041), municipality "912", polygon 41,
        // parcel 1, surface "1,5", type "R", service nif(20000001), product 120 with cycles, and
        // "UHC 41".
        for (int i = 0; i < filas; ++i) {
            const bool invernadero = i % 20 == 0;
            const QStringList v = {
                nif(10000000 + 1 + i % kProductores),
                QString::number(i + 1),
                QStringLiteral("PA%1").arg(i),
                QStringLiteral("41"),
                i % 2 ? QStringLiteral("905") : QStringLiteral("912"),
                QString::number(1 + i % 999),
                QString::number(1 + i / 999),
                QStringLiteral("1"),
                QStringLiteral("1"),
                i % 3 ? QStringLiteral("1,5") : QStringLiteral("12.500000"),
                QStringLiteral("HAS."),
                i % 2 ? QStringLiteral("S") : QStringLiteral("R"),
                nif(20000000 + 1 + i % kServicios),
                invernadero ? QStringLiteral("120") : QStringLiteral("300"),
                invernadero ? QStringLiteral("7") : QStringLiteral("4"),
                invernadero ? QStringLiteral("120") : QString(),
                invernadero ? QStringLiteral("8") : QString(),
                invernadero ? QStringLiteral("120") : QString(),
                invernadero ? QStringLiteral("7") : QString(),
                QString(),
                QString(),
                QStringLiteral("UHC %1").arg(1 + i % kUHCs)};
            texto += v.join(QLatin1Char('\t')).toLatin1() + "\r\n";
        }
        QFile f(ruta);
        // The path is returned even when the write could not open the file.
        if (f.open(QIODevice::WriteOnly)) f.write(texto);
        return ruta;
    }

    void borrar() { gBaseDatos->exec(QStringLiteral("DELETE FROM SOL_EXPLOTACIONES_AGRARIAS")); }

    // The import into the selected activity's empty grid, then the section's save.
    bool importarYGuardar(const QString& ruta, double& lectura) {
        // lectura adds the CPU time from here until the import returns, so it covers the import
        // without the save. A failed import returns before lectura is updated.
        const double inicio = cpu();
        DatosSeccion& d = estado.datos(RejillaExplotaciones);
        // The section is reset to empty, with the grid's current keys, so each import fills an
        // empty grid.
        d = DatosSeccion();
        d.datos.claves = rejilla.claves();
        d.datos.lNumColumnas = int(d.datos.claves.size());
        ImportacionExplotaciones c;
        c.explotaciones = &d.datos;
        c.ruta = ruta;
        c.productores = &productores;
        c.servicios = &servicios;
        c.filasServicios = servicios.lNumFilas;
        c.codProducto = estado.lblCodProd;
        c.codReglamento = estado.lblCodReg;
        c.codigoSolicitud = 1;
        c.api = true;
        if (!bImportarExplotacionesAgrarias(c)) return false;
        lectura += cpu() - inicio;
        d.bCambio = true;
        // The grid's row count must match the imported rows before the save.
        rejilla.ponNumFilas(d.datos.lNumFilas);
        return guardar->bGuardar(RejillaExplotaciones);
    }

    // Read, split at TABs and insert each line's fields as text, in one transaction.
    static qint64 crudo(const QString& ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        const QString texto = QString::fromLatin1(f.readAll());
        sqlite3* bd = gBaseDatos->handle();
        sqlite3_exec(bd, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(bd, kInsertar, -1, &st, nullptr);
        qint64 filas = 0;
        int linea = 0;
        for (const QStringView l : QStringTokenizer(texto, u"\r\n")) {
            // The first three lines and any empty line are skipped, so filas counts data rows
            // only.
            if (++linea <= 3 || l.isEmpty()) continue;
            int campo = 0;
            // The key runs 1, 2, 3 … across the file and is bound at placeholder 2.
            sqlite3_bind_int64(st, 2, ++filas);
            for (const QStringView v : l.tokenize(u'\t')) {
                const QByteArray b = v.toLatin1();
                // Field 14, the product, goes first; the others in file order after the key.
                const int posicion = campo == 13 ? 1 : campo < 13 ? campo + 3 : campo + 2;
                // SQLITE_TRANSIENT makes SQLite copy the text, because b is destroyed after each
                // field.
                sqlite3_bind_text(st, posicion, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                ++campo;
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr);
        return filas;
    }
};

// A function-local static builds Banco, with its seeded database, once per process.
Banco& banco() {
    static Banco b;
    return b;
}


// Seconds per iteration of the import and save, by size, for the ten-times ratio.
std::map<int, double>& tiempos() {
    static std::map<int, double> t;
    return t;
}

void BM_ImportarYGuardarParcelasFrenteAPasoCrudo(benchmark::State& state) {
    Banco& b = banco();
    // The size comes from the registered Arg: first 10000, then 100000.
    const int filas = int(state.range(0));
    // Each size's file is written once, outside the timed loop.
    const QString& ruta = b.fichero(filas);
    double medido = 0, crudo = 0, lectura = 0;
    for (auto _ : state) {
        b.borrar();
        double t = cpu();
        if (!b.importarYGuardar(ruta, lectura)) state.SkipWithError("no se importó");
        medido += cpu() - t;
        b.borrar();
        t = cpu();
        // DoNotOptimize keeps the row count the raw pass returns.
        benchmark::DoNotOptimize(Banco::crudo(ruta));
        crudo += cpu() - t;
    }
    const double n = double(state.iterations());
    // This run's seconds per iteration are stored for the next size. The 100,000-row run finds the
    // 10,000-row entry because that size is registered first; the 10,000-row run finds no 1,000
    // entry and reports no scale. For example, 2 s and 21 s give 10.5.
    tiempos()[filas] = medido / n;
    state.counters["importado_ms"] = 1000 * medido / n;
    state.counters["lectura_ms"] = 1000 * lectura / n;
    state.counters["crudo_ms"] = 1000 * crudo / n;
    state.counters["proporcion"] = medido / crudo;
    state.counters["objetivo"] = 3.0;
    // Ten times the rows in at most eleven times the time.
    if (tiempos().count(filas / 10))
        state.counters["escala_x10"] = tiempos()[filas] / tiempos()[filas / 10];
    // VmHWM is the process's peak resident memory so far, so the 100,000-row figure can never be
    // lower than the 10,000-row one.
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
// Two sizes, each run for two fixed iterations.
BENCHMARK(BM_ImportarYGuardarParcelasFrenteAPasoCrudo)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

PI_BENCH_MAIN_QT()
