// The whole validation before a print of a grouping's production request, at 2,000 and at
// 20,000 parcels: the time ratio and the statements each run sends to the database.
#include "InteraccionQuieta.h"
#include "app/Globales.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "operator/CargaSecciones.h"
#include "operator/ComprobarSolicitud.h"
#include "operator/EstadoEditor.h"
#include "operator/VistaEditor.h"
#include "platform/core/Interaccion.h"
#include "platform/rejilla/RejillaMatriz.h"
#include "EditorMemoria.h"
#include "support/BaseAbierta.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <array>
#include <chrono>
#include <limits>

namespace {

using namespace pi;
using namespace pi::numero_rejilla;

// Request 1 has 2,000 parcels and request 2 ten times as many, 20,000.
constexpr int kPequena = 2000;
// Both requests have 500 producers, and the parcels are spread over them in turn.
constexpr int kProductores = 500;

// The editor's view as ComprobarSolicitud reads it: only fpCodigo has text, the request code that
// validar sets; three checks read as marked, and every setter does nothing.
class Vista : public VistaEditor {
  public:
    QString nombre() const override { return QStringLiteral("frmRegistroOperador"); }
    QString nombreControlActivo() const override { return {}; }
    QString texto(const QString& c) const override {
        return c == QLatin1String("fpCodigo") ? codigo : QString();
    }
    void ponTexto(const QString&, const QString&) override {}
    QString etiqueta(const QString&) const override { return {}; }
    bool esEntero(const QString&) const override { return false; }
    void darFoco(const QString&) override {}
    bool marcado(const QString& c) const override {
        return c == QLatin1String("chkSRAPI") || c == QLatin1String("Option1") ||
               c == QLatin1String("OptUHC");
    }
    void ponMarcado(const QString&, bool) override {}
    void LimpiaForm(int) override {}
    void ConfigurarPestanasActividad() override {}
    void TratarCheck() override {}
    void ponColorPestanaActividades(unsigned) override {}
    void ponDirector(const QString&) override {}
    void ponDocumentosVisibles(bool) override {}
    QString codigo;
};

// The parcel-code step answers success without running, and every other window call does nothing.
struct Ventana : VentanaComprobacion {
    void ponPestanas(int, int) override {}
    bool bCalcularCodParcela() override { return true; }
    void MostrarProductoresSinAsignar(const Instantanea&) override {}
    void MostrarDocumentosParaCorregir() override {}
};

// Generation and export succeed without output; Imprimir only counts its calls, so validar can
// tell that the validation reached the print.
struct Salida : SalidaSolicitud {
    bool GeneraFichero(qint64, const QString&, bool, bool, const QString&,
                       const AntesDeLaSalida&) override {
        return true;
    }
    bool ProcesoExportacion(qint64, const QString&, int, bool, const QString&,
                            const AntesDeLaSalida&) override {
        return true;
    }
    void Imprimir() override { ++impresos; }
    int impresos = 0;
};

// Any message means a rule refused: the run is not the one measured.
using bench::InteraccionQuieta;

// Trace callback for SQLITE_TRACE_STMT: the last argument is the statement's SQL text and
// `contador` points at Banco::sentencias; SQLite requires a return of 0.
int contarSentencia(unsigned, void* contador, void*, void* sql) {
    // Trigger bodies are reported as comments: only the program's own statements count.
    if (!QByteArray(static_cast<const char*>(sql)).startsWith("--")) ++*static_cast<int*>(contador);
    return 0;
}

// Requests 1 (2,000 parcels) and 2 (20,000) of one grouping each: one director with a
// course, one olive activity, 500 producers and a UHC for every ten parcels, all valid (their
// codes those of the default code tables).
struct Banco {
    test::BaseAbierta base{nullptr};
    EstadoEditor estado;
    // One grid per section, handed to the editor state by ponRejillas.
    std::array<RejillaMatriz, 12> rejillas;
    Vista vista;
    // Written by the trace callback; validar sets it to zero before each run.
    int sentencias = 0;

    Banco() {
        db::Connection& bd = base.bd();
        db::Transaction t(bd);
        // With these limits both requests fit under them: request 2 has 20,000 parcels of 1.5, a
        // surface of 30,000, and 2,000 UHCs.
        bd.exec(
            QStringLiteral("UPDATE REGLAMENTOS SET N_SUP_MAX = 1000000, N_UHCS_MAX = 100000, "
                           "N_PARCELAS_MAX = 100000 WHERE C_REGLAMENTO = 10"));
        // Both requests are inserted in the one transaction and committed once.
        for (int codigo : {1, 2}) llenar(bd, codigo, codigo == 1 ? kPequena : 10 * kPequena);
        t.commit();

        bench::ponRejillas(estado, rejillas);
        estado.sTipoActividad = QStringLiteral("O");
        estado.lMinProductores = 5;
        // The grids hold the in-memory sections: one technical service, one activity row
        // (regulation 10, product 1001, amount 10), 500 producers and 2 UHCs; every other column
        // is left null.
        filas(RejillaServTecnicos, 1, {});
        filas(RejillaActividades, 1,
              {{"C_REGLAMENTO", 10}, {"C_PRODUCTO", QStringLiteral("1001")}, {"N_CANTIDAD", 10}});
        filas(RejillaProductores, kProductores, {});
        filas(RejillaUHC, 2, {});
        // The trace is installed only after the inserts above, so they are not counted; the
        // destructor removes it before the callback's counter is destroyed.
        sqlite3_trace_v2(bd.handle(), SQLITE_TRACE_STMT, &contarSentencia, &sentencias);
    }
    ~Banco() { sqlite3_trace_v2(base.bd().handle(), 0, nullptr, nullptr); }

    static void llenar(db::Connection& bd, int codigo, int parcelas) {
        bd.execute(
            QStringLiteral("INSERT INTO SOL_SERVICIOS_TECNICOS (CI_SOLICITUD, CI_SERTEC, "
                           "T_DNINIF_ST, T_NOMBRE_ST, DIRECTOR) VALUES (?, 1, '1H', 'Ana', 1)"),
            {codigo});
        bd.execute(QStringLiteral("INSERT INTO SOL_TITULOS_SSTT (CI_SOLICITUD, CI_SERTEC, C_CURSO) "
                                  "VALUES (?, 1, '101')"),
                   {codigo});
        bd.execute(QStringLiteral("INSERT INTO SOL_ACTIVIDADES (CI_SOLICITUD, C_REGLAMENTO, "
                                  "C_PRODUCTO, N_CANTIDAD) VALUES (?, 10, '1001', 10)"),
                   {codigo});
        for (int p = 1; p <= kProductores; ++p)
            bd.execute(QStringLiteral("INSERT INTO SOL_PRODUCTORES_API (CI_SOLICITUD, "
                                      "CI_PRODUCTOR, T_CIFNIF, T_NOMBRE) VALUES (?, ?, ?, 'P')"),
                       {codigo, p, QStringLiteral("%1A").arg(p)});
        // 200 UHCs for request 1 and 2,000 for request 2; this must be at least 1, since it is the
        // divisor of the modulus below.
        const int uhcs = parcelas / 10;
        for (int u = 1; u <= uhcs; ++u)
            bd.execute(QStringLiteral("INSERT INTO SOL_UHCS (CI_SOLICITUD, CI_UHC, D_UHC) VALUES "
                                      "(?, ?, ?)"),
                       {codigo, u, QStringLiteral("UHC %1").arg(u)});
        auto st = bd.prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, C_REGLAMENTO, "
            "C_PRODUCTO, CI_SERTEC, CI_PRODUCTOR, CI_UHC, N_SUPERFICIE, C_UNIDAD, C_PARCELAAG) "
            "VALUES (?, ?, 10, '1001', 1, ?, ?, 1.5, 'HAS.', ?)"));
        for (int i = 1; i <= parcelas; ++i) {
            // Producer i % 500 + 1 falls in 1..500, and C_PARCELAAG is i / 2 padded to 20 digits,
            // so parcels 2 and 3 share one code, as do 4 and 5, while parcel 1 has code 0 alone.
            st.bindAll({codigo, i, i % kProductores + 1, i % uhcs + 1,
                        QStringLiteral("%1").arg(i / 2, 20, 10, QLatin1Char('0'))});
            st.run();
            st.reset();
        }
    }

    // Rebuilds a section's grid data from nothing: keys and column count come from the grid, and
    // each of `n` rows gets, column by column, the value in `valores` whose key matches, or a null
    // value.
    void filas(int numero, int n, const std::map<const char*, QVariant>& valores) {
        Seccion* s = estado.seccion(numero);
        DatosRejilla& d = s->estado->datos;
        RejillaMatriz& r = *static_cast<RejillaMatriz*>(s->jgr);
        d.claves = r.claves();
        d.lNumColumnas = r.numColumnas();
        // The matrix and the row count are cleared first, since AgregarFilaMatriz appends to them.
        d.matriz = MatrizRejilla();
        d.lNumFilas = 0;
        for (int f = 0; f < n; ++f) {
            QVariantList fila;
            for (const QString& k : d.claves) {
                QVariant v;
                for (const auto& [clave, valor] : valores)
                    if (k == QLatin1String(clave)) v = valor;
                fila << v;
            }
            AgregarFilaMatriz(fila, d);
        }
        // The grid's row count is set to match the data just built.
        r.ponNumFilas(d.lNumFilas);
    }

    // Seconds and statements of one validation of the request.
    std::pair<double, int> validar(int codigo, bool& correcto) {
        vista.codigo = QString::number(codigo);
        Ventana ventana;
        Salida salida;
        sentencias = 0;
        const auto t0 = std::chrono::steady_clock::now();
        // A run counts as correct only when the validation returns true and it led to exactly one
        // print.
        correcto =
            ComprobarSolicitud(false, estado, vista, ventana, salida) && salida.impresos == 1;
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                sentencias};
    }
};

void BM_ComprobarSolicitud2000Frente20000(benchmark::State& state) {
    auto quieta = std::make_unique<InteraccionQuieta>();
    // The raw pointer is kept to read the message count after ownership has passed to
    // fijarInteraccion.
    InteraccionQuieta* mensajes = quieta.get();
    auto anterior = fijarInteraccion(std::move(quieta));
    {
        // The inner scope destroys the bench, and with it the trace, before the previous
        // interaction is restored.
        Banco b;
        double minimo[2] = {std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::infinity()};
        int sentencias[2] = {0, 0};
        for (auto _ : state) {
            // Each iteration validates request 1, then request 2; after SkipWithError the library
            // ends the outer loop at its next check, and break keeps request 2 from being
            // measured.
            for (int k = 0; k < 2; ++k) {
                bool correcto = false;
                const auto [segundos, n] = b.validar(k + 1, correcto);
                if (!correcto || mensajes->mensajes > 0) {
                    state.SkipWithError("a rule refused the valid request");
                    break;
                }
                // The fastest time of each size is kept, while the statement count is the one from
                // the latest run.
                minimo[k] = std::min(minimo[k], segundos);
                sentencias[k] = n;
            }
        }
        if (state.iterations() > 0) {
            state.counters["ms_2000"] = 1000 * minimo[0];
            state.counters["ms_20000"] = 1000 * minimo[1];
            // With 40 ms for 2,000 parcels and 400 ms for 20,000, this gives 10.
            state.counters["razon_tiempo"] = minimo[1] / minimo[0];
            state.counters["sentencias_2000"] = sentencias[0];
            state.counters["sentencias_20000"] = sentencias[1];
        }
    }
    fijarInteraccion(std::move(anterior));
}
BENCHMARK(BM_ComprobarSolicitud2000Frente20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
