// The code picker over a list of 20,000 municipalities, opened as F4 opens it (read, measured
// for its columns' widths, laid out and shown) and closed, against a raw step loop over the
// same query in the same run: "proporcion"; its peak memory "VmHWM_MB".
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"
#include "PrincipalQt.h"
#include "app/Globales.h"
#include "common/ui/frmLookUp.h"
#include "platform/db/ConsultasGuardadas.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace pi;

constexpr int kMunicipios = 20000;
const QString kConsulta = QStringLiteral("lookTodos los municipios2");

struct Banco {
    test::CarpetaTemporal carpeta;
    QString sql;

    Banco() {
        gBaseDatos = carpeta.abrir();
        db::Transaction t(*gBaseDatos);
        gBaseDatos->exec(QStringLiteral("DELETE FROM MUNICIPIOS"));
        auto st = gBaseDatos->prepare(QStringLiteral("INSERT INTO MUNICIPIOS VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < kMunicipios; ++i) {
            st.bindAll({i / 1000 + 1, i % 1000 + 1, i % 1000 + 1,
                        QStringLiteral("Villanueva de la Sierra del Río número %1").arg(i)});
            st.step();
            st.reset();
        }
        t.commit();
        sql = db::textoConsulta(*gBaseDatos, kConsulta);
    }
    ~Banco() { gBaseDatos.reset(); }
};

Banco& banco() {
    static Banco b;
    return b;
}

// Opens the picker from a code field and closes it as soon as it is shown.
qint64 abrirYCerrar() {
    QLineEdit codigo, nombre;
    QTimer cierre;
    cierre.setInterval(0);
    QObject::connect(&cierre, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    cierre.start();
    BuscarCodigo(&codigo, &nombre, kConsulta);
    return 1;
}

void BM_BuscadorAbiertoFrenteAPasoCrudo(benchmark::State& state) {
    Banco& b = banco();
    bench::proporcionFrenteAPasoCrudo(
        state, abrirYCerrar, [&] { return bench::pasoCrudo(gBaseDatos->handle(), b.sql, {}); });
    state.counters["filas"] = kMunicipios;
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_BuscadorAbiertoFrenteAPasoCrudo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

PI_BENCH_MAIN_VENTANAS()
