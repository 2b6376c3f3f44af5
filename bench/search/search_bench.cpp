// Times the editor's bulk search operations on texts of 10 MB and 100 MB held in a real editing
// component, as the text view drives it. Building the text is not timed.
//
//   QT_QPA_PLATFORM=offscreen search_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "search/TextViewSearch.h"
#include "text/core/MFCScintilla.h"

namespace {

// Measures single search and edit operations on generated text, keeping the building of that text
// out of the figures. MakeEditor fills an editor with lines of equal length, a CTextViewSearch
// works on that editor, and Timed hands the duration of one call to the benchmark library. Sizes
// registers the benchmarks for both text sizes with manual timing, without which Timed's figure
// would not be the one reported. Most results also go into counters, so a fast run that did
// nothing can be told from a real one.
constexpr int64_t kMegabyte = 1000 * 1000;
constexpr int kLineLength = 100;
// Every line holds one "needle"; every tenth line also holds one "marker".
constexpr int kMarkerEvery = 10;
// Appears once, after the last generated line, so a search for it has to cross the whole text.
constexpr const char* kTail = "unique-end-of-text";

// One line of exactly kLineLength bytes with trailing blanks before its line end.
std::string Line(int64_t index) {
    std::string line = "line " + std::to_string(index) + " lorem ipsum dolor sit amet needle consectetur";
    if (index % kMarkerEvery == 0) line += " marker";
    // Even a six-digit index with the marker takes only 64 bytes, so this pads to 96 and cuts
    // nothing. The four bytes added next, two blanks, a tab and the line end, make 100.
    line.resize(kLineLength - 4, '.');
    return line + "  \t\n";
}

std::unique_ptr<CMFCScintilla> MakeEditor(int64_t megabytes) {
    auto editor = std::make_unique<CMFCScintilla>();
    editor->PrepareEditor();
    // 10 MB gives 100,000 lines, hence 100,000 needles and 10,000 markers. The tail adds one more
    // line without a line end.
    const int64_t lines = megabytes * kMegabyte / kLineLength;
    // Reserves the full text at once, so the buffer need not grow during filling; the 64 spare
    // bytes leave room for the 18 of kTail.
    editor->Allocate(static_cast<CMFCScintilla::Position>(megabytes * kMegabyte + 64));
    std::string chunk;
    for (int64_t i = 0; i < lines; ++i) {
        chunk += Line(i);
        // Lines are gathered into chunks of about 1 MiB (10,486 lines) to keep the number of
        // AddText calls low. The second condition lets the last, partly filled chunk through.
        if (chunk.size() < (1 << 20) && i + 1 < lines) continue;
        editor->AddText(chunk.data(), static_cast<CMFCScintilla::Position>(chunk.size()));
        chunk.clear();
    }
    editor->AddText(kTail);
    // Forgets the filling itself, so that the undo history starts with the measured operation.
    // BM_ReplaceAllUndo depends on this when it asks CanUndo.
    editor->EmptyUndoBuffer();
    editor->SetSel(0, 0);
    return editor;
}

// Call it once per iteration. The operation passes its result out through captured references,
// since its return value is dropped.
template <typename Operation>
void Timed(benchmark::State& state, Operation operation) {
    const auto start = std::chrono::steady_clock::now();
    operation();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void BM_ReplaceAll(benchmark::State& state) {
    for (auto _ : state) {
        auto editor = MakeEditor(state.range(0));
        CTextViewSearch search(editor.get());
        search.SetSearchFlags(SearchOptions{.matchCase = true});
        CTextViewSearch::Position count = 0;
        Timed(state, [&] { count = search.ReplaceAll("needle", "pin", false, false); });
        state.counters["replacements"] = static_cast<double>(count);
    }
}

void BM_ReplaceAllUndo(benchmark::State& state) {
    for (auto _ : state) {
        auto editor = MakeEditor(state.range(0));
        CTextViewSearch search(editor.get());
        search.SetSearchFlags(SearchOptions{.matchCase = true});
        search.ReplaceAll("needle", "pin", false, false);
        Timed(state, [&] { editor->Undo(); });
        // Reports 1 when a single Undo emptied the history, which shows that the whole replacement
        // was one undo step.
        state.counters["undone"] = editor->CanUndo() ? 0 : 1;
    }
}

void BM_TrimTrailingSpaces(benchmark::State& state) {
    for (auto _ : state) {
        auto editor = MakeEditor(state.range(0));
        CTextViewSearch search(editor.get());
        const auto before = editor->GetLength();
        Timed(state, [&] { search.TrimTrailingSpaces(); });
        state.counters["lines"] = static_cast<double>(editor->GetLineCount());
        // Three blanks end each generated line, so a 10 MB text has 300,000 bytes to lose.
        state.counters["removed"] = static_cast<double>(before - editor->GetLength());
    }
}

// Searching leaves the text unchanged, so one editor serves all iterations, unlike the editing
// benchmarks, which need a fresh one each time.
void FindAtTheEnd(benchmark::State& state, bool matchCase) {
    auto editor = MakeEditor(state.range(0));
    CTextViewSearch search(editor.get());
    for (auto _ : state) {
        // Puts the selection back at the top, leaving the whole text ahead of the search.
        editor->SetSel(0, 0);
        search.SetSearchFlags(SearchOptions{.matchCase = matchCase});
        CTextViewSearch::Position found = CTextViewSearch::NOT_FOUND;
        Timed(state, [&] { found = search.FindText(kTail, false, true); });
        if (found == CTextViewSearch::NOT_FOUND) state.SkipWithError("not found");
    }
}

void BM_FindNextIgnoringCase(benchmark::State& state) {
    FindAtTheEnd(state, false);
}
void BM_FindNextMatchCase(benchmark::State& state) {
    FindAtTheEnd(state, true);
}

void BM_BookmarkAll(benchmark::State& state) {
    for (auto _ : state) {
        auto editor = MakeEditor(state.range(0));
        CTextViewSearch search(editor.get());
        search.SetSearchFlags(SearchOptions{.matchCase = true});
        Timed(state, [&] { search.BookmarkAll("marker"); });
        const auto next = editor->Call(QsciScintillaBase::SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK);
        state.counters["first marked line"] = static_cast<double>(next);
    }
}

constexpr int64_t kSizes[] = {10, 100};

void Sizes(benchmark::internal::Benchmark* b) {
    for (int64_t megabytes : kSizes) b->Arg(megabytes);
    b->ArgName("MB")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReplaceAll)->Apply(Sizes);
BENCHMARK(BM_ReplaceAllUndo)->Apply(Sizes);
BENCHMARK(BM_TrimTrailingSpaces)->Apply(Sizes);
BENCHMARK(BM_FindNextIgnoringCase)->Apply(Sizes);
BENCHMARK(BM_FindNextMatchCase)->Apply(Sizes);
BENCHMARK(BM_BookmarkAll)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    // Has to precede the QApplication, which picks its platform plugin while being constructed. A
    // value already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
