// The parcel editor's duplicate-enclosure test over an activity of 50,000 parcels, as its
// accept runs it: the parcel is compared with every row (none matches, so each run reads them
// all).
#include "common/DatosRejilla.h"
#include "detail/Explotacion.h"
#include "operator/CargaSecciones.h"

#include <benchmark/benchmark.h>

using namespace pi;

namespace {

constexpr int kFilas = 50000;

// The parcels grid's columns, its rows loaded as the database gives them (numbers for the
// codes), each a different enclosure.
const DatosRejilla& parcelas() {
    static const DatosRejilla datos = [] {
        DatosRejilla d;
        d.claves = clavesRejilla(QStringLiteral("jgrExplotaciones"));
        d.lNumColumnas = int(d.claves.size());
        for (int i = 0; i < kFilas; ++i) {
            QVariantList fila;
            for (const QString& k : d.claves) {
                if (k == QLatin1String("C_PROVINCIA"))
                    fila << 41;
                else if (k == QLatin1String("C_MUNICIPIO"))
                    fila << 905;
                else if (k == QLatin1String("C_POLIGONO"))
                    fila << i / 1000 + 1;
                else if (k == QLatin1String("C_PARCELA"))
                    fila << i % 1000 + 1;
                else if (k == QLatin1String("RECINTO"))
                    fila << QStringLiteral("1");
                else if (k == QLatin1String("C_DIGOPC"))
                    fila << QStringLiteral("0");
                else
                    fila << QVariant();
            }
            AgregarFilaMatriz(fila, d);
        }
        return d;
    }();
    return datos;
}

void BM_PruebaDuplicado(benchmark::State& state) {
    const DatosRejilla& d = parcelas();
    ValoresExplotacion v;
    v.modo = 1;
    v.codProvincia = QStringLiteral("41");
    v.codMunicipio = QStringLiteral("905");
    v.poligono = QStringLiteral("1");
    v.parcela = QStringLiteral("1");
    v.recinto = QStringLiteral("2");  // no row has enclosure 2
    v.subrecinto = QStringLiteral("0");
    for (auto _ : state) benchmark::DoNotOptimize(ComprobarDuplicado(v, d, 0));
    state.counters["filas"] = kFilas;
}
BENCHMARK(BM_PruebaDuplicado)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
