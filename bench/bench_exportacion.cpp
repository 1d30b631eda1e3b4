// The export of large requests (100,000 parcels over 1, 10 and 50 activities; 200 handling
// activities of 20 operators and brands each), written and silent, against a raw pass over the
// same rows (a bare step loop over each table the export reads) plus a raw write of the same
// bytes put on the disk, in the same run. Counters: "proporcion", the statements of a run
// ("sentencias"; for ten activities also at 1,000 parcels) and "VmHWM_MB". The editors' check
// of rows past what the file numbers, and the export's check of parcels naming rows the
// request has not, against the raw pass alone.
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"
#include "PrincipalQt.h"
#include "SolicitudExportacion.h"
#include "app/Globales.h"
#include "common/MarcaSN.h"
#include "export/Exportacion.h"
#include "export/ServiciosAusentes.h"
#include "export/ParcelasSinFila.h"
#include "platform/core/EscrituraEntera.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace pi;

struct Banco {
    bench::SolicitudExportacion solicitudes;
    QTemporaryDir destino;
    int sentencias = 0;

    Banco() {
        gBaseDatos = solicitudes.carpeta.abrir();
        gAccesoDatos = std::make_unique<cClaseDatosDAO>();
        gAccesoDatos->Conexion(gBaseDatos.get());
    }
    ~Banco() {
        gAccesoDatos.reset();
        gBaseDatos.reset();
    }
    static int contar(unsigned, void* n, void*, void*) {
        ++*static_cast<int*>(n);
        return 0;
    }
    // The statements one run of the request sends.
    int sentenciasDe(int codigo, const QString& clase) {
        sentencias = 0;
        sqlite3_trace_v2(gBaseDatos->handle(), SQLITE_TRACE_STMT, &contar, &sentencias);
        GeneraFichero(codigo, QStringLiteral("x"), true, false, clase);
        sqlite3_trace_v2(gBaseDatos->handle(), 0, nullptr, nullptr);
        return sentencias;
    }
    // Every row the run reads, table by table, in the raw loop.
    qint64 crudo(int codigo) {
        sqlite3* bd = gBaseDatos->handle();
        qint64 s = 0;
        const char* const tablas[][2] = {
            {"SOLICITUDES", "CI_SOLICITUD"},
            {"SOL_SERVICIOS_TECNICOS", "CI_SOLICITUD"},
            {"SOL_UHCS", "CI_SOLICITUD"},
            {"SOL_PRODUCTORES_API", "CI_SOLICITUD"},
            {"SOL_ACTIVIDADES", "CI_SOLICITUD"},
            {"SOL_ACTIVIDADES_M", "CI_SOLICITUD"},
            {"SOL_EXPLOTACIONES_AGRARIAS", "CI_SOLICITUD"},
            {"SOL_OPER_MANIPULADORES", "CI_SOLICITUD_PARA"},
            {"SOL_OPER_MANIPULADORES_M", "CI_SOLICITUD_PARA"},
            {"SOL_OPER_PROVEEDORES", "CI_SOLICITUD_DE"},
            {"SOL_MARCAS_COMERCIALES_M", "CI_SOLICITUD"},
        };
        for (const auto& t : tablas)
            s += bench::pasoCrudo(bd,
                                  QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                      .arg(QLatin1String(t[0]), QLatin1String(t[1])),
                                  {codigo});
        return s;
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

// The file's name as the export gives it from the stored request.
QString nombreDe(int codigo, const QString& clase) {
    const QVariant tApi = gBaseDatos->scalar(
        QStringLiteral("SELECT T_API FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), {codigo});
    return sNombreFicheroExportacion(1, tApi.toString(), clase,
                                     QStringLiteral("B%1").arg(codigo, 8, 10, QLatin1Char('0')));
}

void exportar(benchmark::State& state, int codigo, const QString& clase, bool silencioso) {
    Banco& b = banco();
    const QString carpeta = b.destino.path();
    if (!GeneraFichero(codigo, carpeta, false, false, clase)) {
        state.SkipWithError("the export failed");
        return;
    }
    QFile escrito(QDir(carpeta).filePath(nombreDe(codigo, clase)));
    if (!escrito.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no file where the export names it");
        return;
    }
    const QByteArray bytes = escrito.readAll();
    const QString copia = QDir(carpeta).filePath(QStringLiteral("crudo.txt"));
    bench::proporcionFrenteAPasoCrudo(
        state,
        [&] { return GeneraFichero(codigo, carpeta, silencioso, false, clase); },
        [&] {
            const qint64 s = b.crudo(codigo);
            QFile f(copia);
            f.open(QIODevice::WriteOnly);
            f.write(bytes);
            // The written export is on the disk before it is told done: so is the raw copy.
            asegurarEnDisco(f, copia, nullptr);
            asegurarCarpetaEnDisco(carpeta, nullptr);
            return s;
        });
    state.counters["objetivo"] = 3.0;
    state.counters["sentencias"] = b.sentenciasDe(codigo, clase);
    if (codigo == 10) state.counters["sentencias_1000"] = b.sentenciasDe(1000, clase);
    state.counters["bytes"] = double(bytes.size());
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}

void BM_ExportarParcelas(benchmark::State& state) {
    exportar(state, int(state.range(0)), QStringLiteral("O"), state.range(1) != 0);
}
BENCHMARK(BM_ExportarParcelas)
    ->ArgsProduct({{1, 10, 50}, {0, 1}})
    ->ArgNames({"actividades", "silencioso"})
    ->Unit(benchmark::kMillisecond);

void BM_ExportarManipulacion(benchmark::State& state) {
    exportar(state, 200, QStringLiteral("M"), state.range(0) != 0);
}
BENCHMARK(BM_ExportarManipulacion)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("silencioso")
    ->Unit(benchmark::kMillisecond);

// The check the editors make before the export or the print (rows of a kind past what the
// file numbers) against the same raw pass over the request: it reads the keys' indexes, each
// no further than one number past its field, never the request's rows.
void BM_FilasDeMas(benchmark::State& state) {
    Banco& b = banco();
    const int codigo = int(state.range(0));
    bench::proporcionFrenteAPasoCrudo(
        state, [&] { return filasDeMasParaExportar(codigo).has_value(); },
        [&] { return b.crudo(codigo); });
    state.counters["objetivo"] = 0.25;
}
BENCHMARK(BM_FilasDeMas)->Arg(10)->Arg(200)->ArgName("solicitud")->Unit(benchmark::kMillisecond);

// A search the editors make before the export or the print, on the request of the benchmark's
// argument (200 of kind "M", any other of kind "O"), against the raw pass over it.
template <class Buscar>
void buscarFrenteAlCrudo(benchmark::State& state, Buscar&& buscar, double objetivo) {
    Banco& b = banco();
    const int codigo = int(state.range(0));
    const QString clase = codigo == 200 ? QStringLiteral("M") : QStringLiteral("O");
    bench::proporcionFrenteAPasoCrudo(
        state, [&] { return buscar(*gBaseDatos, codigo, clase).size(); },
        [&] { return b.crudo(codigo); });
    state.counters["objetivo"] = objetivo;
}

// The rows naming a technical service the request does not hold: the numbers named are walked
// along the indexes, never the rows.
void BM_ServiciosAusentes(benchmark::State& state) {
    buscarFrenteAlCrudo(state, filasConServicioAusente, 0.25);
}
BENCHMARK(BM_ServiciosAusentes)
    ->Arg(10)
    ->Arg(200)
    ->ArgName("solicitud")
    ->Unit(benchmark::kMillisecond);

// The rows that hang from no activity of the request: the rows of each table the activities
// hang are counted along its index, once in all and once per activity's key; the rows
// themselves are not read.
void BM_FilasSinActividad(benchmark::State& state) {
    buscarFrenteAlCrudo(state, filasSinActividad, 0.5);
}
BENCHMARK(BM_FilasSinActividad)
    ->Arg(10)
    ->Arg(200)
    ->ArgName("solicitud")
    ->Unit(benchmark::kMillisecond);

// The rows of a section the operator editor does not show for the request, by its API mark as
// its box shows it: one seek along each table's index says whether there are any.
void BM_FilasSinVentana(benchmark::State& state) {
    buscarFrenteAlCrudo(
        state,
        [](db::Connection& bd, qint64 codigo, const QString& clase) {
            const bool api = marcadoSN(bd.scalar(
                QStringLiteral("SELECT T_API FROM SOLICITUDES WHERE CI_SOLICITUD = ?"), {codigo}));
            return filasSinVentana(bd, codigo, {1, clase, api});
        },
        0.05);
}
BENCHMARK(BM_FilasSinVentana)
    ->Arg(10)
    ->Arg(200)
    ->ArgName("solicitud")
    ->Unit(benchmark::kMillisecond);

// The check the export makes before asking anything (parcels naming a producer, UHC or service
// the request has not), against the same raw pass: one pass over the parcels, probing the
// indexes of the rows they name.
void BM_ParcelasSinFila(benchmark::State& state) {
    Banco& b = banco();
    const int codigo = int(state.range(0));
    bench::proporcionFrenteAPasoCrudo(
        state,
        [&] {
            return parcelasSinFilaNombrada(*gBaseDatos, codigo, QStringLiteral("O")).has_value();
        },
        [&] { return b.crudo(codigo); });
    state.counters["objetivo"] = 1.5;
}
BENCHMARK(BM_ParcelasSinFila)->Arg(10)->ArgName("solicitud")->Unit(benchmark::kMillisecond);

}  // namespace

PI_BENCH_MAIN_QT()
