// The parcel-code step before an export on a grouping of producers with n and 10 n enclosures
// (n = 2,000; 500 producers; two enclosures per agricultural parcel; 5 % of the codes shared
// by two producers). Each phase is timed from the loading of its progress window to its
// unloading: the computation (read, rank, write in one transaction) and the duplicate check.
// The counters "ratio_calculo" and "ratio_validacion" are the 10 n time over the n time; the
// target is about 11 or less.

#include "app/Trabajando.h"
#include "app/cClaseDatosDAO.h"
#include "operator/CodigoParcela.h"
#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace pi;

namespace {

constexpr int kN = 2000;
constexpr int kProductores = 500;
using Reloj = std::chrono::steady_clock;

// A grouping's request (code 1) with `recintos` enclosures.
struct Agrupacion {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<cClaseDatosDAO> dao;

    explicit Agrupacion(int recintos) {
        const QString ruta = dir.filePath(QStringLiteral("pi.mdb"));
        QFile::copy(QStringLiteral(PI_DEFAULT_DB), ruta);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        conn = db::Connection::open(ruta, QStringLiteral(PI_DB_KEY_FOR_TESTS));
        db::Transaction t(*conn);
        conn->exec(
            QStringLiteral("INSERT INTO SOLICITUDES (CI_SOLICITUD, T_TIPO_ACTIVIDAD, "
                           "T_CIFNIF_TIT) VALUES (1, 'O', 'G11111111')"));
        auto st = conn->prepare(QStringLiteral(
            "INSERT INTO SOL_EXPLOTACIONES_AGRARIAS (CI_SOLICITUD, CI_EXPLOTACION, CI_PRODUCTOR, "
            "C_NORDENCE, C_PROVINCIA, C_MUNICIPIO, C_POLIGONO, C_PARCELA, RECINTO, C_DIGOPC, "
            "N_SUPERFICIE, C_UNIDAD) VALUES (1, ?, ?, ?, 41, 905, 7, ?, ?, NULL, ?, 'HAS.')"));
        for (int i = 0; i < recintos; ++i) {
            const int parcelaAgricola = i / 2;
            // Every twentieth parcel's largest enclosure lies where the previous parcel's does,
            // and the previous parcel belongs to another producer.
            const bool mayor = i % 2 == 0;
            const int sigpac = mayor && parcelaAgricola % 20 == 0 && parcelaAgricola > 0
                                   ? parcelaAgricola
                                   : parcelaAgricola + 1;
            st.bindAll({i + 1, parcelaAgricola % kProductores + 1,
                        QString::number(parcelaAgricola / kProductores + 1), sigpac,
                        QString::number(mayor ? 1 : 2), mayor ? 2.0 : 1.0});
            st.run();
            st.reset();
        }
        t.commit();
        dao = std::make_unique<cClaseDatosDAO>();
        dao->Conexion(conn.get());
    }
};

// Each progress window's lifetime, in load order.
struct Fases {
    std::vector<double> segundos;
};

class TrabajandoCronometrado : public Trabajando {
  public:
    explicit TrabajandoCronometrado(Fases& f) : f_(f), desde_(Reloj::now()) {}
    ~TrabajandoCronometrado() override {
        f_.segundos.push_back(std::chrono::duration<double>(Reloj::now() - desde_).count());
    }

  private:
    Fases& f_;
    Reloj::time_point desde_;
};

struct EditorQuieto : EditorCodParcela {
    void habilitar(bool) override {}
};

// Reads the warning and declines the folder.
class InteraccionQuieta : public Interaccion {
  public:
    Respuesta mensajeSistema(const QString&, const QString&, Botones, Icono) override {
        return Respuesta::No;
    }
    QString mensaje(const QString&, const QString&) override { return {}; }
    void informeError(const InformeError&) override {}
    QString elegirFicheroAbrir(const DialogoFichero&) override { return {}; }
    QString elegirFicheroGuardar(const DialogoFichero&) override { return {}; }
    QString elegirCarpeta(const QString&, const QString&) override { return {}; }
    bool abrirDocumento(const QString&) override { return false; }
    bool abrirAyuda(const QString&, int) override { return false; }
    void pitido() override {}
};

// The two phases' times of one pass; every code is written anew.
Fases pasada(Agrupacion& a) {
    a.conn->exec(QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_PARCELAAG = NULL"));
    Fases fases;
    auto anterior =
        fijarFabricaTrabajando([&] { return std::make_unique<TrabajandoCronometrado>(fases); });
    EditorQuieto editor;
    CodigosParcela p(*a.conn, *a.dao, 1, true, editor);
    const bool correcto = p.bCalcularCodParcela();
    fijarFabricaTrabajando(anterior);
    if (correcto || fases.segundos.size() != 2) fases.segundos.clear();
    return fases;
}

void BM_CodigosParcelaAgrupacion(benchmark::State& state) {
    auto interaccionAnterior = fijarInteraccion(std::make_unique<InteraccionQuieta>());
    Agrupacion pequena(kN);
    Agrupacion grande(10 * kN);
    double calculo[2] = {0, 0}, validacion[2] = {0, 0};
    for (auto _ : state) {
        const Fases p = pasada(pequena);
        const Fases g = pasada(grande);
        if (p.segundos.empty() || g.segundos.empty()) {
            state.SkipWithError("the shared codes were not found");
            break;
        }
        calculo[0] += p.segundos[0];
        validacion[0] += p.segundos[1];
        calculo[1] += g.segundos[0];
        validacion[1] += g.segundos[1];
        state.SetIterationTime(p.segundos[0] + p.segundos[1] + g.segundos[0] + g.segundos[1]);
    }
    fijarInteraccion(std::move(interaccionAnterior));
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["calculo_n_ms"] = 1000 * calculo[0] / n;
    state.counters["calculo_10n_ms"] = 1000 * calculo[1] / n;
    state.counters["validacion_n_ms"] = 1000 * validacion[0] / n;
    state.counters["validacion_10n_ms"] = 1000 * validacion[1] / n;
    if (calculo[0] > 0) state.counters["ratio_calculo"] = calculo[1] / calculo[0];
    if (validacion[0] > 0) state.counters["ratio_validacion"] = validacion[1] / validacion[0];
}
BENCHMARK(BM_CodigosParcelaAgrupacion)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
