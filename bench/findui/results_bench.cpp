// Times hits travelling from a worker thread through the engine's receiver into the "Find Results"
// list, until the list shows the end of the search: the cost a search with many hits adds to the
// user-interface thread.
//
//   QT_QPA_PLATFORM=offscreen results_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <string>
#include <thread>

#include "findui/FindInFilesCallback.h"
#include "panes/FindInFilesResults.h"

namespace {

void BM_HitsIntoTheList(benchmark::State& state) {
    const auto hits = static_cast<int>(state.range(0));
    CFindInFilesResults list;
    list.resize(800, 300);
    list.show();
    CFindInFilesCallback callback;
    bool finished = false;
    QObject::connect(&callback, &CFindInFilesCallback::textReported, &list, &CFindInFilesResults::AddLine);
    QObject::connect(&callback, &CFindInFilesCallback::matchReported, &list, &CFindInFilesResults::AddMatch);
    QObject::connect(&callback, &CFindInFilesCallback::searchFinished, [&] { finished = true; });
    const std::u16string line = u"    int needle = compute(needle, other); // a typical source line\r\n";
    for (auto _ : state) {
        list.clear();
        finished = false;
        std::thread worker([&] {
            callback.OnText(u"Find all \"needle\"");
            for (int i = 0; i < hits; ++i)
                callback.OnMatch(u"/home/user/project/src/module/file.cpp", 0, i + 1, 8, line.c_str());
            callback.OnText(u"Total found");
            callback.OnFinished();
        });
        while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
    }
    state.SetItemsProcessed(state.iterations() * hits);
}
BENCHMARK(BM_HitsIntoTheList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
