// The parcel-code step before an export on a grouping of producers with n and 10 n enclosures
// (n = 2,000; 500 producers; two enclosures per agricultural parcel; 5 % of the codes shared
// by two producers). Each phase is timed from the loading of its progress window to its
// unloading: the computation (read, rank, write in one transaction) and the duplicate check.
// The counters "ratio_calculo" and "ratio_validacion" are the 10 n time over the n time, from
// the fastest pass of each (the least disturbed by other work on the machine); the "cpu_"
// ones the same for the thread's processor time. The target is about 11 or less.

#include "InteraccionQuieta.h"
#include "app/Trabajando.h"
#include "app/cClaseDatosDAO.h"
#include "operator/CodigoParcela.h"
#include "platform/core/Interaccion.h"
#include "platform/db/Database.h"
#include "support/Soporte.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

using namespace pi;

namespace {

constexpr int kN = 2000;
constexpr int kProductores = 500;
using Reloj = std::chrono::steady_clock;

// A grouping's request (code 1) with `recintos` enclosures.
struct Agrupacion {
    test::CarpetaTemporal carpeta;
    std::unique_ptr<db::Connection> conn;
    std::unique_ptr<cClaseDatosDAO> dao;

    explicit Agrupacion(int recintos) {
        conn = carpeta.abrir();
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

double segundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Each progress window's lifetime, in load order: elapsed and processor seconds.
struct Fases {
    std::vector<double> segundos;
    std::vector<double> cpu;
};

class TrabajandoCronometrado : public Trabajando {
  public:
    explicit TrabajandoCronometrado(Fases& f)
        : f_(f), desde_(Reloj::now()), desdeCpu_(segundosCpu()) {}
    ~TrabajandoCronometrado() override {
        f_.segundos.push_back(std::chrono::duration<double>(Reloj::now() - desde_).count());
        f_.cpu.push_back(segundosCpu() - desdeCpu_);
    }

  private:
    Fases& f_;
    Reloj::time_point desde_;
    double desdeCpu_;
};

struct EditorQuieto : EditorCodParcela {
    void habilitar(bool) override {}
};

// Reads the warning and declines the folder.
using bench::InteraccionQuieta;

// The two phases' times of one pass; every code is written anew.
Fases pasada(Agrupacion& a) {
    a.conn->exec(QStringLiteral("UPDATE SOL_EXPLOTACIONES_AGRARIAS SET C_PARCELAAG = NULL"));
    Fases fases;
    EditorQuieto editor;
    CodigosParcela p(*a.conn, *a.dao, 1, true, editor,
                     [&] { return std::make_unique<TrabajandoCronometrado>(fases); });
    const bool correcto = p.bCalcularCodParcela();
    if (correcto || fases.segundos.size() != 2) fases.segundos.clear();
    return fases;
}

// The fastest time seen of each phase (calculo, validacion) at each size (n, 10 n).
struct Minimos {
    double t[2][2] = {{kInf, kInf}, {kInf, kInf}};
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    void anotar(int tamano, const std::vector<double>& fases) {
        for (int f = 0; f < 2; ++f) t[f][tamano] = std::min(t[f][tamano], fases[size_t(f)]);
    }
    double ratio(int fase) const { return t[fase][1] / t[fase][0]; }
};

void BM_CodigosParcelaAgrupacion(benchmark::State& state) {
    auto interaccionAnterior = fijarInteraccion(std::make_unique<InteraccionQuieta>());
    Agrupacion pequena(kN);
    Agrupacion grande(10 * kN);
    Minimos reloj, cpu;
    for (auto _ : state) {
        const Fases p = pasada(pequena);
        const Fases g = pasada(grande);
        if (p.segundos.empty() || g.segundos.empty()) {
            state.SkipWithError("the shared codes were not found");
            break;
        }
        reloj.anotar(0, p.segundos);
        reloj.anotar(1, g.segundos);
        cpu.anotar(0, p.cpu);
        cpu.anotar(1, g.cpu);
        state.SetIterationTime(p.segundos[0] + p.segundos[1] + g.segundos[0] + g.segundos[1]);
    }
    fijarInteraccion(std::move(interaccionAnterior));
    if (state.iterations() == 0) return;
    state.counters["calculo_n_ms"] = 1000 * reloj.t[0][0];
    state.counters["calculo_10n_ms"] = 1000 * reloj.t[0][1];
    state.counters["validacion_n_ms"] = 1000 * reloj.t[1][0];
    state.counters["validacion_10n_ms"] = 1000 * reloj.t[1][1];
    state.counters["ratio_calculo"] = reloj.ratio(0);
    state.counters["ratio_validacion"] = reloj.ratio(1);
    state.counters["cpu_ratio_calculo"] = cpu.ratio(0);
    state.counters["cpu_ratio_validacion"] = cpu.ratio(1);
}
BENCHMARK(BM_CodigosParcelaAgrupacion)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
