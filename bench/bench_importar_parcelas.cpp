// A grouping's parcels template of 10,000 and of 100,000 valid rows, whose CIF/NIFs run over
// 5,000 producers, imported into an empty parcels grid's data; against a raw pass over the
// same file in the same run (read, decoded, each line split into its TAB-separated fields,
// no checks). "escala" is the 100,000-row time over the 10,000-row time: a linear import stays
// near 10.
#include "PrincipalQt.h"
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "support/BaseAbierta.h"
#include "templates/ImportarParcelas.h"
#include "templates/Plantillas.h"

#include <QFile>
#include <QStringTokenizer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

using namespace pi;

namespace {

// Row i of the file uses producer i % 5000, so 100,000 rows name each producer 20 times.
constexpr int kProductores = 5000;

QString nif(int n) {
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1%2").arg(n, 8, 10, QLatin1Char('0')).arg(QLatin1Char(letras[n % 23]));
}

// The producers grid has 17 columns, but each of its 5,000 rows is given five values: code i + 1,
// name, two surnames and nif(10000000 + i). This is the NIF the file's rows use.
struct Entorno {
    test::BaseAbierta base{nullptr};
    QTemporaryDir dir;
    DatosRejilla productores;
    std::map<int, QString> ficheros;

    Entorno() {
        productores.lNumColumnas = 17;
        for (int i = 0; i < kProductores; ++i)
            AgregarFilaMatriz({i + 1, QStringLiteral("NOMBRE %1").arg(i), QStringLiteral("APE"),
                               QStringLiteral("APE"), nif(10000000 + i)},
                              productores);
    }

    // A template of `filas` valid parcels over the region's municipalities, its surfaces in
    // the typed and in the download's forms.
    const QString& fichero(int filas) {
        auto f = ficheros.find(filas);
        if (f != ficheros.end()) return f->second;
        // The rows cycle through the municipalities that have a cadastral code in the provinces
        // flagged L_PERT_BRENOVIA = 'S'.
        const Instantanea m = accesoDatosAbierto().LeerLista(QStringLiteral(
            "SELECT M.C_PROVINCIA, M.C_CATASTRAL FROM MUNICIPIOS M JOIN PROVINCIAS P "
            "ON P.C_PROVINCIA = M.C_PROVINCIA WHERE P.L_PERT_BRENOVIA = 'S' "
            "AND M.C_CATASTRAL IS NOT NULL"));
        const QStringList superficies = {QStringLiteral("12,5"), QStringLiteral("150000.0000"),
                                         QStringLiteral("5.000"), QStringLiteral("3")};
        QString texto = cabeceraPlantilla(*tipoPlantilla(2)).join(QStringLiteral("\r\n"));
        for (int i = 0; i < filas; ++i) {
            const QVariantList& mun = m.filas()[size_t(i) % m.filas().size()];
            // Worked example, i = 5: two-digit province, three-digit cadastral code, polygon 6,
            // parcel 6, surface "150000.0000" (5 % 4 = 1), "HAS." because i is odd, nif(10000005),
            // and 6 in the last field.
            texto += QStringLiteral("\r\n%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8")
                         .arg(mun[0].toInt(), 2, 10, QLatin1Char('0'))
                         .arg(mun[1].toInt(), 3, 10, QLatin1Char('0'))
                         .arg(i % 999 + 1)
                         .arg(i % 99999 + 1)
                         .arg(superficies[i % superficies.size()])
                         .arg(i % 2 ? QStringLiteral("HAS.") : QStringLiteral("M2."))
                         .arg(nif(10000000 + i % kProductores))
                         .arg(i % 9 + 1);
        }
        texto += QStringLiteral("\r\n");
        const QString ruta = dir.filePath(QStringLiteral("parcelas%1.txt").arg(filas));
        QFile out(ruta);
        out.open(QIODevice::WriteOnly);
        out.write(texto.toLatin1());
        // The reference returned points into the map, and std::map nodes keep their address when
        // more sizes are added.
        return ficheros.emplace(filas, ruta).first->second;
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

// The result is -1 when the import fails or yields a row count other than filas.
qint64 importar(const QString& ruta, int filas) {
    DatosRejilla parcelas;
    parcelas.lNumColumnas = 20;
    if (!bImportarParcelas(parcelas, ruta, entorno().productores, nullptr) ||
        parcelas.lNumFilas != filas)
        return -1;
    return parcelas.lNumFilas;
}

// Read, decode, split each line into its fields: what any reader of the file must do.
qint64 pasoCrudo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString texto = QString::fromLatin1(f.readAll());
    qint64 suma = 0;
    for (const QStringView linea : QStringTokenizer(texto, u"\r\n"))
        for (const QString& campo : linea.toString().split(QLatin1Char('\t'))) suma += campo.size();
    return suma;
}

// The 10,000-row run sets this value and the 100,000-row run reads it; this relies on the
// registered order of the Args.
double segundos10000 = 0;

void BM_ImportarParcelas(benchmark::State& state) {
    const int filas = int(state.range(0));
    const QString ruta = entorno().fichero(filas);
    // One untimed import checks the file before any timing; a failure skips the benchmark.
    if (importar(ruta, filas) != filas) {
        state.SkipWithError("la importación falló");
        return;
    }
    using reloj = std::chrono::steady_clock;
    double medidoS = 0;
    // medidoS adds only the time of the import lambda, so escala ignores the raw pass.
    bench::proporcionFrenteAPasoCrudo(
        state,
        [&] {
            const auto t0 = reloj::now();
            const qint64 r = importar(ruta, filas);
            medidoS += std::chrono::duration<double>(reloj::now() - t0).count();
            return r;
        },
        [&] { return pasoCrudo(ruta); });
    state.counters["objetivo"] = 4.0;
    // Example: 0.2 s per 10,000-row iteration and 2.1 s per 100,000-row iteration give escala
    // 10.5, which is under objetivo_escala 11.
    const double porIteracion = medidoS / double(state.iterations());
    if (filas == 10000) segundos10000 = porIteracion;
    if (filas == 100000 && segundos10000 > 0) {
        state.counters["escala"] = porIteracion / segundos10000;
        state.counters["objetivo_escala"] = 11.0;
    }
    // Items processed count rows, so the report shows rows per second for each size.
    state.SetItemsProcessed(state.iterations() * filas);
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}
BENCHMARK(BM_ImportarParcelas)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

PI_BENCH_MAIN_QT()
