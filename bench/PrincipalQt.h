#pragma once

// The main of a benchmark that needs a Qt application: it lives on main's stack, so the
// database a benchmark keeps in a function-local static goes before it at exit.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#define PI_BENCH_MAIN_QT()                   \
    int main(int argc, char** argv) {        \
        QCoreApplication app(argc, argv);    \
        benchmark::Initialize(&argc, argv);  \
        benchmark::RunSpecifiedBenchmarks(); \
        benchmark::Shutdown();               \
        return 0;                            \
    }
