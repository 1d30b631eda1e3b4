#pragma once

// The main of a benchmark that needs a Qt application: it lives on main's stack, so the
// database a benchmark keeps in a function-local static goes before it at exit.
#include <QApplication>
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

// The same for a benchmark that shows windows: a QApplication, on the offscreen platform unless
// told another.
#define PI_BENCH_MAIN_VENTANAS()                                          \
    int main(int argc, char** argv) {                                     \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))               \
            qputenv("QT_QPA_PLATFORM", "offscreen");                      \
        QApplication app(argc, argv);                                     \
        benchmark::Initialize(&argc, argv);                               \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                              \
        benchmark::Shutdown();                                            \
        return 0;                                                         \
    }
