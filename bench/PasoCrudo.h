#pragma once

// The floor the grid loads are measured against: a bare sqlite3_step loop over a statement,
// touching every value in its own type and keeping nothing.
#include <QString>
#include <QVariantList>

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>

namespace pi::bench {

inline qint64 pasoCrudo(sqlite3* bd, const QString& sql, const QVariantList& valores) {
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    sqlite3_prepare_v2(bd, texto.constData(), int(texto.size()), &st, nullptr);
    for (int i = 0; i < valores.size(); ++i) {
        if (valores[i].typeId() == QMetaType::QString) {
            const QByteArray v = valores[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(st, i + 1, valores[i].toLongLong());
        }
    }
    const int columnas = sqlite3_column_count(st);
    qint64 suma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columnas; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER:
                    suma += sqlite3_column_int64(st, c);
                    break;
                case SQLITE_FLOAT:
                    suma += qint64(sqlite3_column_double(st, c));
                    break;
                case SQLITE_TEXT:
                    suma += sqlite3_column_bytes(st, c) + *sqlite3_column_text(st, c);
                    break;
                default:
                    break;
            }
        }
    }
    sqlite3_finalize(st);
    return suma;
}

// Runs `medido` and `crudo` in turn on each iteration, each timed on its own, so the ratio
// "proporcion" comes from the same conditions; "objetivo" is the target it is read against.
template <class Medido, class Crudo>
void proporcionFrenteAPasoCrudo(benchmark::State& state, Medido&& medido, Crudo&& crudo) {
    using reloj = std::chrono::steady_clock;
    double medidoS = 0, crudoS = 0;
    for (auto _ : state) {
        auto t0 = reloj::now();
        benchmark::DoNotOptimize(medido());
        auto t1 = reloj::now();
        benchmark::DoNotOptimize(crudo());
        auto t2 = reloj::now();
        medidoS += std::chrono::duration<double>(t1 - t0).count();
        crudoS += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["proporcion"] = medidoS / crudoS;
    state.counters["objetivo"] = 2.0;
}

}  // namespace pi::bench
