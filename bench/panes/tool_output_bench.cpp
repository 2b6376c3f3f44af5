// Times a tool's output travelling from the child through the reader thread into the "Tool
// Results" view, until the view has the end of the run: `seq 1 N` writes about 7 bytes a line.
//
//   QT_QPA_PLATFORM=offscreen tool_output_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include "panes/ProcessOutputView.h"

namespace {

void BM_SeqIntoToolResults(benchmark::State& state) {
    CProcessOutputView view;
    view.resize(800, 300);
    view.show();
    bool finished = false;
    QObject::connect(&view, &CProcessOutputView::processFinished, [&] { finished = true; });
    for (auto _ : state) {
        view.Clear();
        finished = false;
        view.Open({"seq", {"1", QString::number(state.range(0))}, {}});
        while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.SetBytesProcessed(state.iterations() * view.GetLength());
}
BENCHMARK(BM_SeqIntoToolResults)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
