// The main of the benchmarks that drive widgets: a QApplication (run them with
// QT_QPA_PLATFORM=offscreen), then every benchmark chosen on the command line.
#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
