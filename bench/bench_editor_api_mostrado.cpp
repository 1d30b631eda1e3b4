// The recognition request editor shown at 1366 × 768 on a grouping with 20,000 parcels, with
// its parcels' page in view, as the user works in it: opening it, "Guardar" after one parcel
// changed with "Modificar", an import of 2 rows, an import of 20,000 rows into the emptied
// grid and "Guardar" of those, each against a raw SQLCipher pass in the same run.
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"
#include "PrincipalQt.h"
#include "api/AgrupacionGrande.h"
#include "api/SolicitudesApi.h"
#include "app/ConsultasRecreadas.h"
#include "platform/core/Interaccion.h"
#include "platform/widgets/BarraHerramientas.h"
#include "support/BaseAbierta.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace pi;
using namespace pi::numero_rejilla;

namespace {

constexpr int kParcelas = 20000;
constexpr qint64 kSolicitud = 3;  // a grouping (type 2) of the sample database
using test::kProductoresGrupo;

// The user at the window: yes to every question, the chosen file in the open dialog; what the
// program says is kept, so a step that did not end as it should is told.
class Usuario : public Interaccion {
  public:
    Respuesta mensajeSistema(const QString&, const QString& texto, Botones, Icono) override {
        dichos << texto;
        return Respuesta::Si;
    }
    QString mensaje(const QString& texto, const QString&) override {
        dichos << texto;
        return QStringLiteral("S");
    }
    void informeError(const InformeError& informe) override {
        dichos << QStringLiteral("Error: ") + informe.descripcion;
    }
    QString elegirFicheroAbrir(const DialogoFichero&) override { return fichero; }
    QString elegirFicheroGuardar(const DialogoFichero&) override { return {}; }
    QString elegirCarpeta(const QString&, const QString&) override { return {}; }
    bool abrirDocumento(const QString&) override { return true; }
    bool abrirAyuda(const QString&, int) override { return true; }
    void pitido() override {}

    bool dijo(const QString& texto) const {
        return std::ranges::any_of(dichos, [&](const QString& d) { return d.contains(texto); });
    }
    QStringList dichos;
    QString fichero;
};

const QString kGuardado = QStringLiteral("Los datos se han guardado correctamente.");
const QString kImportado =
    QStringLiteral("La importación de los datos se ha realizado correctamente.");

struct Banco {
    test::BaseAbierta base;
    Usuario* usuario = nullptr;
    std::unique_ptr<Interaccion> anterior;
    QTemporaryDir dir;
    test::AbridorGuion abridor;
    std::unique_ptr<frmSolicitudes> editor;

    Banco() {
        base.bd().exec(QString::fromUtf8(test::kMasSolicitudes));
        base.bd().exec(QString::fromUtf8(test::kCabecerasValidas));
        auto u = std::make_unique<Usuario>();
        usuario = u.get();
        anterior = fijarInteraccion(std::move(u));
        test::agrupacionGrande(base.bd(), kParcelas);
        gBaseDatos->exec(
            QStringLiteral("CREATE TABLE MODELO_PARCELAS AS SELECT * FROM SOL_PARCELAS_API WHERE "
                           "CI_SOLICITUD = 3"));
    }
    ~Banco() {
        editor.reset();
        fijarInteraccion(std::move(anterior));
        gTipoSolicitud = 0;
    }

    // A template of `filas` new parcels of the request's producers.
    QString fichero(int filas) {
        const QString ruta = dir.filePath(QStringLiteral("pa%1.txt").arg(filas));
        if (QFile::exists(ruta)) return ruta;
        QStringList lineas;
        for (int i = 0; i < filas; ++i)
            lineas << QStringLiteral("41\t905\t%1\t%2\t%3,5\tHAS.\t%4\t%5")
                          .arg(i % 999 + 1)
                          .arg(i + 1)
                          .arg(i % 9 + 1)
                          .arg(test::nifValido(i % kProductoresGrupo))
                          .arg(i % 7 + 1);
        test::plantillaParcelas(ruta, lineas);
        return ruta;
    }

    // The request's parcels as they were stored at the start.
    void reponer() {
        db::Transaction t(*gBaseDatos);
        gBaseDatos->exec(
            QStringLiteral("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 3;"
                           "INSERT INTO SOL_PARCELAS_API SELECT * FROM MODELO_PARCELAS;"));
        t.commit();
    }

    RejillaTabla& parcelas() { return *editor->seccion(RejillaParcelas)->rejilla(); }
    void herramienta(int seccion, const char* clave) {
        editor->seccion(seccion)->barra()->herramienta(QString::fromLatin1(clave))->trigger();
    }
    void guardar() { editor->comandos().tlbSolicitantes_ToolClick(QStringLiteral("ID_Guardar")); }
    // What the window shows once the step is over.
    void pintar() {
        QApplication::processEvents();
        editor->grab();
    }

    void abrir() {
        editor = test::editorAgrupacionMostrado(abridor);
        pintar();
    }
    void cerrar() {
        editor->estado().datos(RejillaParcelas).bCambio = false;
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // "Modificar" on parcel 10,000, its surface changed in the detail editor.
    void modificar() {
        parcelas().ponFilaActual(kParcelas / 2);
        abridor.prepara(QStringLiteral("frmMostrarParcelas"),
                        {{{QStringLiteral("Superficie"), QStringLiteral("2,5")}}});
        herramienta(RejillaParcelas, "ID_Modificar");
    }
    void importar(int filas) {
        usuario->fichero = fichero(filas);
        herramienta(RejillaParcelas, "ID_Importar");
        pintar();
    }
};

Banco& banco() {
    static Banco b;
    return b;
}

// The rows the grid shows, read by a bare sqlite3_step loop over its own query.
qint64 leerCrudo() {
    return bench::pasoCrudo(gBaseDatos->handle(),
                            textoConsultaRecreada(QString::fromLatin1(kParcelasPorSolicitud)),
                            {kSolicitud});
}

// A bare prepared statement stepped once per parcel in one transaction, `poner` binding the
// values of each.
void pasoPorParcela(const char* sql, const std::function<void(sqlite3_stmt*, int)>& poner) {
    sqlite3* bd = gBaseDatos->handle();
    sqlite3_exec(bd, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(bd, sql, -1, &st, nullptr);
    for (int i = 0; i < kParcelas; ++i) {
        poner(st, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(bd, "COMMIT", nullptr, nullptr, nullptr);
}

// Every parcel of the request updated.
void actualizarCrudo() {
    pasoPorParcela(
        "UPDATE SOL_PARCELAS_API SET N_SUPERFICIE = ?, C_UNIDAD = ? "
        "WHERE CI_SOLICITUD = 3 AND CI_PARCELA = ?",
        [](sqlite3_stmt* st, int i) {
            sqlite3_bind_double(st, 1, 1 + i % 9 * 0.25);
            sqlite3_bind_text(st, 2, "HAS.", 4, SQLITE_STATIC);
            sqlite3_bind_int64(st, 3, i + 1);
        });
}

// 20,000 parcels of another request inserted (and taken out untimed).
void insertarCrudo() {
    pasoPorParcela(
        "INSERT INTO SOL_PARCELAS_API (CI_SOLICITUD, CI_PARCELA, C_PROVINCIA, "
        "C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, N_SUPERFICIE, C_UNIDAD, "
        "CI_PRODUCTOR) VALUES (99, ?, 41, 905, ?, ?, ?, ?, 'HAS.', ?)",
        [](sqlite3_stmt* st, int i) {
            const QByteArray recinto = QByteArray::number(i % 7 + 1);
            sqlite3_bind_int64(st, 1, i + 1);
            sqlite3_bind_int64(st, 2, i % 999 + 1);
            sqlite3_bind_int64(st, 3, i + 1);
            sqlite3_bind_text(st, 4, recinto.constData(), int(recinto.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 5, i % 9 + 1.5);
            sqlite3_bind_int64(st, 6, 1000 + i % kProductoresGrupo);
        });
}

using reloj = std::chrono::steady_clock;
double segundos(reloj::time_point desde) {
    return std::chrono::duration<double>(reloj::now() - desde).count();
}

// Each step's time and its raw pass's, summed over the iterations.
struct Paso {
    const char* nombre;
    double objetivo;
    double medido = 0;
    double crudo = 0;
};

void BM_EditorApiMostradoFrenteAPasoCrudo(benchmark::State& state) {
    Banco& b = banco();
    b.fichero(2);
    b.fichero(kParcelas);
    Paso abrir{"abrir", 4}, guardarUna{"guardar_una", 2}, importar2{"importar_2", 1},
        importarTodas{"importar_20000", 2}, guardarTodas{"guardar_20000", 3};
    auto medir = [](Paso& p, auto&& medido, auto&& crudo) {
        auto t = reloj::now();
        medido();
        p.medido += segundos(t);
        t = reloj::now();
        crudo();
        p.crudo += segundos(t);
    };
    for (auto _ : state) {
        b.reponer();
        b.usuario->dichos.clear();
        medir(
            abrir, [&] { b.abrir(); }, [] { benchmark::DoNotOptimize(leerCrudo()); });
        if (b.parcelas().numFilas() != kParcelas)
            state.SkipWithError("no se abrieron las parcelas");

        b.modificar();
        medir(
            guardarUna, [&] { b.guardar(), b.pintar(); }, actualizarCrudo);
        if (!b.usuario->dijo(kGuardado)) state.SkipWithError("no se guardó la parcela");

        b.usuario->dichos.clear();
        medir(
            importar2, [&] { b.importar(2); }, [] { benchmark::DoNotOptimize(leerCrudo()); });
        if (!b.usuario->dijo(kImportado) || b.parcelas().numFilas() != kParcelas + 2)
            state.SkipWithError("no se importaron las 2 filas");

        // Stored, so the whole grid can be emptied.
        b.guardar();
        b.herramienta(RejillaParcelas, "ID_BORRARTODO");
        b.pintar();
        if (b.parcelas().numFilas() != 0) state.SkipWithError("no se vació la rejilla");

        b.usuario->dichos.clear();
        medir(
            importarTodas, [&] { b.importar(kParcelas); }, insertarCrudo);
        gBaseDatos->exec(QStringLiteral("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 99"));
        if (!b.usuario->dijo(kImportado) || b.parcelas().numFilas() != kParcelas)
            state.SkipWithError("no se importaron las 20.000 filas");

        b.usuario->dichos.clear();
        medir(
            guardarTodas, [&] { b.guardar(), b.pintar(); }, insertarCrudo);
        gBaseDatos->exec(QStringLiteral("DELETE FROM SOL_PARCELAS_API WHERE CI_SOLICITUD = 99"));
        if (!b.usuario->dijo(kGuardado)) {
            for (const QString& d : b.usuario->dichos) std::fprintf(stderr, "%s\n", qPrintable(d));
            state.SkipWithError("no se guardaron las 20.000 parcelas");
        }
        b.cerrar();
    }
    const double n = static_cast<double>(state.iterations());
    for (const Paso* p : {&abrir, &guardarUna, &importar2, &importarTodas, &guardarTodas}) {
        const std::string nombre = p->nombre;
        state.counters[nombre + "_ms"] = 1000 * p->medido / n;
        state.counters[nombre + "_crudo_ms"] = 1000 * p->crudo / n;
        state.counters["proporcion_" + nombre] = p->medido / p->crudo;
        state.counters["objetivo_" + nombre] = p->objetivo;
    }
    // The worst step against its own target.
    double peor = 0;
    for (const Paso* p : {&abrir, &guardarUna, &importar2, &importarTodas, &guardarTodas})
        peor = std::max(peor, p->medido / p->crudo / p->objetivo);
    state.counters["proporcion"] = peor;
    state.counters["objetivo"] = 1;
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_EditorApiMostradoFrenteAPasoCrudo)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

PI_BENCH_MAIN_VENTANAS()
