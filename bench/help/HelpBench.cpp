// What a user waits for in the help: F1 (a new help window on a context's page), the first search
// (the word index is built from every page then), a later search, and the keyword index.
#include "common/Registry.h"
#include "help/HelpPages.h"
#include "help/HelpWindow.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

constexpr help::UINT kFindInFilesContext = 0x2008C;

void BM_NewWindowOnAContext(benchmark::State& state) {
    QTemporaryDir settings;
    common::SetRegistryFolder(settings.path());
    for (auto _ : state) {
        CHelpWindow window;
        benchmark::DoNotOptimize(window.DisplayContext(kFindInFilesContext));
    }
    common::SetRegistryFolder({});
}
BENCHMARK(BM_NewWindowOnAContext)->Unit(benchmark::kMillisecond);

void BM_FirstSearch(benchmark::State& state) {
    for (auto _ : state) {
        help::CHelpPages pages;
        benchmark::DoNotOptimize(pages.Search(QStringLiteral("regular expression")));
    }
}
BENCHMARK(BM_FirstSearch)->Unit(benchmark::kMillisecond);

void BM_LaterSearch(benchmark::State& state) {
    help::CHelpPages pages;
    pages.Search(QStringLiteral("warm"));
    for (auto _ : state) benchmark::DoNotOptimize(pages.Search(QStringLiteral("regular expression")));
}
BENCHMARK(BM_LaterSearch)->Unit(benchmark::kMicrosecond);

void BM_KeywordIndex(benchmark::State& state) {
    const help::CHelpPages pages;
    for (auto _ : state) benchmark::DoNotOptimize(pages.Index());
}
BENCHMARK(BM_KeywordIndex)->Unit(benchmark::kMillisecond);

}  // namespace
