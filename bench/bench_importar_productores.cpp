// The template imports on files of valid rows: producers (10,000 and 100,000, each CIF/NIF
// once) into an empty producers grid's data, and a grouping's parcels (10,000 and 100,000,
// their CIF/NIFs running over 5,000 producers) into an empty parcels grid's data. Each
// against a raw pass over the same file in the same run (read, decoded, each line split into
// its TAB-separated fields, no checks). "escala" is the 100,000-row import time over the
// 10,000-row one: a linear import stays near 10.
#include "PrincipalQt.h"
#include "EditorEnMemoria.h"
#include "PasoCrudo.h"

#include "app/Globales.h"
#include "app/Instantanea.h"
#include "app/cClaseDatosDAO.h"
#include "common/DatosRejilla.h"
#include "support/BaseAbierta.h"
#include "templates/ImportarParcelas.h"
#include "templates/ImportarProductores.h"
#include "templates/Plantillas.h"

#include <QFile>
#include <QStringTokenizer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>

using namespace pi;

namespace {

constexpr int kProductores = 5000;

const QStringList kClavesProductores = {
    "CI_PRODUCTOR", "T_NOMBRE",    "T_APE1",      "T_APE2",      "T_CIFNIF",    "C_TIPO_PERSONA",
    "T_DOMICILIO",  "C_PROVINCIA", "D_PROVINCIA", "C_MUNICIPIO", "D_MUNICIPIO", "T_CODPOS",
    "T_TELEFONO",   "T_FAX",       "Existe",      "Modificado",  "L_ROTACION"};

QString nif(int n) {
    static const char letras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
    return QStringLiteral("%1%2").arg(n, 8, 10, QLatin1Char('0')).arg(QLatin1Char(letras[n % 23]));
}

struct Entorno {
    test::BaseAbierta base{nullptr};
    QTemporaryDir dir;
    DatosRejilla productores;
    Instantanea municipios;  // province and cadastral code of the region's municipalities
    std::map<std::pair<int, int>, QString> ficheros;

    Entorno()
        : municipios(accesoDatosAbierto().LeerLista(QStringLiteral(
              "SELECT M.C_PROVINCIA, M.C_CATASTRAL FROM MUNICIPIOS M JOIN PROVINCIAS P "
              "ON P.C_PROVINCIA = M.C_PROVINCIA WHERE P.L_PERT_BRENOVIA = 'S' "
              "AND M.C_CATASTRAL IS NOT NULL"))) {
        productores.lNumColumnas = 17;
        for (int i = 0; i < kProductores; ++i)
            AgregarFilaMatriz({i + 1, QStringLiteral("NOMBRE %1").arg(i), QStringLiteral("APE"),
                               QStringLiteral("APE"), nif(10000000 + i)},
                              productores);
    }

    // The province and the municipality of row i, as typed in a template.
    std::pair<QString, QString> lugar(int i) const {
        const QVariantList& m = municipios.filas()[size_t(i) % municipios.filas().size()];
        return {QStringLiteral("%1").arg(m[0].toInt(), 2, 10, QLatin1Char('0')),
                QStringLiteral("%1").arg(m[1].toInt(), 3, 10, QLatin1Char('0'))};
    }

    QString filaProductor(int i) const {
        const auto [provincia, municipio] = lugar(i);
        return QStringList{
            i % 7 ? QStringLiteral("F") : QStringLiteral("J"),
            nif(20000000 + i),
            QStringLiteral("NOMBRE %1").arg(i),
            i % 7 ? QStringLiteral("PEREZ") : QString(),
            i % 7 ? QStringLiteral("GARCIA") : QString(),
            QStringLiteral("CALLE MAYOR %1").arg(i % 200 + 1),
            provincia + QStringLiteral("%1").arg(i % 999 + 1, 3, 10, QLatin1Char('0')),
            provincia,
            municipio,
            i % 3 ? QStringLiteral("961234567") : QString(),
            QString(),
            i % 2 ? QStringLiteral("S") : QStringLiteral("n")}
            .join(QLatin1Char('\t'));
    }

    // The surfaces in the typed and in the download's forms, both units, each one the export
    // file holds (the import refuses any other).
    QString filaParcela(int i) const {
        static const QStringList superficies = {QStringLiteral("12,5"), QStringLiteral("999.5000"),
                                                QStringLiteral("0.500"), QStringLiteral("3")};
        const auto [provincia, municipio] = lugar(i);
        return QStringList{provincia,
                           municipio,
                           QString::number(i % 999 + 1),
                           QString::number(i % 99999 + 1),
                           superficies[i % superficies.size()],
                           i % 2 ? QStringLiteral("HAS.") : QStringLiteral("M2."),
                           nif(10000000 + i % kProductores),
                           QString::number(i % 9 + 1)}
            .join(QLatin1Char('\t'));
    }

    // A template of that kind (1 producers, 2 parcels) holding `filas` valid rows.
    const QString& fichero(int tipo, int filas) {
        auto f = ficheros.find({tipo, filas});
        if (f != ficheros.end()) return f->second;
        QString texto = cabeceraPlantilla(*tipoPlantilla(tipo)).join(QStringLiteral("\r\n"));
        for (int i = 0; i < filas; ++i) {
            texto += QStringLiteral("\r\n");
            texto += tipo == 1 ? filaProductor(i) : filaParcela(i);
        }
        texto += QStringLiteral("\r\n");
        const QString ruta =
            dir.filePath(QStringLiteral("plantilla%1_%2.txt").arg(tipo).arg(filas));
        QFile out(ruta);
        out.open(QIODevice::WriteOnly);
        out.write(texto.toLatin1());
        return ficheros.emplace(std::pair{tipo, filas}, ruta).first->second;
    }
};

Entorno& entorno() {
    static Entorno e;
    return e;
}

// The rows imported, or -1.
qint64 importar(int tipo, const QString& ruta) {
    DatosRejilla datos;
    bool ok = false;
    if (tipo == 1) {
        datos.lNumColumnas = 17;
        datos.claves = kClavesProductores;
        ok = bImportarProductores(datos, ruta, nullptr);
    } else {
        datos.lNumColumnas = 20;
        ok = bImportarParcelas(datos, ruta, entorno().productores, nullptr);
    }
    return ok ? datos.lNumFilas : -1;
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

// Seconds per 10,000-row import of each kind, for the scale of the 100,000-row run.
std::map<int, double> segundos10000;

void medir(benchmark::State& state, int tipo) {
    const int filas = int(state.range(0));
    const QString ruta = entorno().fichero(tipo, filas);
    if (importar(tipo, ruta) != filas) {
        state.SkipWithError("la importación falló");
        return;
    }
    using reloj = std::chrono::steady_clock;
    double medidoS = 0;
    bench::proporcionFrenteAPasoCrudo(
        state,
        [&] {
            const auto t0 = reloj::now();
            const qint64 r = importar(tipo, ruta);
            medidoS += std::chrono::duration<double>(reloj::now() - t0).count();
            return r;
        },
        [&] { return pasoCrudo(ruta); });
    state.counters["objetivo"] = 4.0;
    const double porIteracion = medidoS / double(state.iterations());
    if (filas == 10000) segundos10000[tipo] = porIteracion;
    if (filas == 100000 && segundos10000[tipo] > 0) {
        state.counters["escala"] = porIteracion / segundos10000[tipo];
        state.counters["objetivo_escala"] = 11.0;
    }
    state.SetItemsProcessed(state.iterations() * filas);
    state.counters["VmHWM_MB"] = bench::memoriaMb("VmHWM:");
}

void BM_ImportarProductores(benchmark::State& state) {
    medir(state, 1);
}
BENCHMARK(BM_ImportarProductores)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ImportarParcelas(benchmark::State& state) {
    medir(state, 2);
}
BENCHMARK(BM_ImportarParcelas)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

PI_BENCH_MAIN_QT()
