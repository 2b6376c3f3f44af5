// Times single editing operations on large texts in an offscreen editor. The component's own brace
// match is timed beside ours for reference.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "text/editing/AutoIndent.h"
#include "text/editing/BraceHighlight.h"
#include "text/editing/LineComments.h"

namespace {

using Sci = QsciScintillaBase;
using Position = CMFCScintilla::Position;

// 10 * 1,048,576 = 10,485,760 bytes. The text builders append whole lines until they reach a
// limit, so a text can exceed it by part of a line.
constexpr size_t kTenMegabytes = 10u << 20;
constexpr size_t kOneMegabyte = 1u << 20;
constexpr int kCommentLines = 100000;

// Returns an editor that is not yet shown; a benchmark that measures painting has to show it. The
// undo buffer is emptied after the fill, so an Undo in a benchmark loop can take back the
// benchmark's own edits but not the loaded text.
std::unique_ptr<CMFCScintilla> MakeEditor(const std::string& text) {
    auto editor = std::make_unique<CMFCScintilla>();
    editor->resize(800, 600);
    editor->PrepareEditor();
    editor->SetEolMode(Sci::SC_EOL_LF);
    editor->SetTabWidth(4);
    editor->SetLexerLanguage("cpp");
    editor->AddText(text.data(), static_cast<Position>(text.size()));
    editor->EmptyUndoBuffer();
    return editor;
}

// An opening brace with no partner, then 10 MB of code whose braces all pair up.
std::string UnmatchedBraceText() {
    std::string text = "{\n";
    // Brackets opened on this line also close on it, so nothing pairs with the brace at position 0
    // and a search from there has to run to the end of the text.
    const std::string line = "    if (a[i] > 0) { total += f(a[i], \"x\"); } // note\n";
    while (text.size() < kTenMegabytes) text += line;
    return text;
}

void BM_HighlightBraces10MB(benchmark::State& state) {
    auto editor = MakeEditor(UnmatchedBraceText());
    // With styled:1 the colouring happens here, ahead of the loop, so the two variants differ in
    // the state of the text and not in the work that is timed.
    if (state.range(0)) editor->Colourise();
    // Position 1 is just behind the unmatched brace, which makes it the brace next to the caret.
    editor->SetSel(1, 1);
    for (auto _ : state) editing::HighlightBraces(*editor);
}
BENCHMARK(BM_HighlightBraces10MB)->ArgName("styled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ComponentBraceMatch10MB(benchmark::State& state) {
    auto editor = MakeEditor(UnmatchedBraceText());
    // Position 0 is the same unmatched brace as in the benchmark above. DoNotOptimize keeps the
    // result in use.
    for (auto _ : state) benchmark::DoNotOptimize(editor->Call(Sci::SCI_BRACEMATCH, 0));
}
BENCHMARK(BM_ComponentBraceMatch10MB)->Unit(benchmark::kMillisecond);

// An edit near the top before each update: the component's gap sits there, inside the scanned text.
void BM_EditThenHighlightBraces10MB(benchmark::State& state) {
    auto editor = MakeEditor(UnmatchedBraceText());
    editor->SetSel(1, 1);
    // The first line takes 2 bytes, so position 40 is offset 38 of the first code line, between
    // the opening quote and the x of the string. The insertion changes no brace.
    constexpr Position kEditAt = 40;
    for (auto _ : state) {
        editor->CallPtr(Sci::SCI_INSERTTEXT, kEditAt, "x");
        editing::HighlightBraces(*editor);
        // Puts the text back, so the rounds scan the same content. Both edits count towards the
        // time.
        editor->Call(Sci::SCI_DELETERANGE, kEditAt, 1);
    }
}
BENCHMARK(BM_EditThenHighlightBraces10MB)->Unit(benchmark::kMillisecond);

// One Enter key at the end of a 1 MB line in a shown editor, with the repaint that follows it.
void BM_EnterAfter1MBLine(benchmark::State& state) {
    std::string line = "    int values[] = {";
    while (line.size() < kOneMegabyte) line += "1234567, ";
    auto editor = MakeEditor(line + "\n}\n");
    if (state.range(0)) {
        // The editor is also the context object, so the connection ends with it. The lambda refers
        // to the local unique_ptr, which is why it may not outlive this function.
        QObject::connect(editor.get(), &Sci::SCN_CHARADDED, editor.get(),
                         [&editor](int ch) { editing::AutoIndent(*editor, true, ch); });
    }
    editor->show();
    QCoreApplication::processEvents();
    // Can be read once because the undo steps at the end of a round restore the text and with it
    // this position.
    const Position lineEnd = editor->GetLineEndPosition(0);
    for (auto _ : state) {
        state.PauseTiming();
        editor->SetSel(lineEnd, lineEnd);
        // repaint() draws at once instead of queueing, so drawing caused by moving the caret back
        // is done before the clock resumes.
        editor->viewport()->repaint();
        state.ResumeTiming();
        editor->Call(Sci::SCI_NEWLINE);
        editor->viewport()->repaint();
        state.PauseTiming();
        // The line break and an indentation added after it may be separate undo steps, so two are
        // taken back. A surplus Undo finds nothing, since MakeEditor emptied the buffer.
        editor->Undo();
        editor->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterAfter1MBLine)
    ->ArgName("autoindent")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Auto-indentation alone on the line after a 1 MB line that ends with an opening brace.
void BM_AutoIndentAfter1MBLine(benchmark::State& state) {
    // The brace stands at offset 19 and about a megabyte of numbers follows it on the same line.
    std::string line = "    int values[] = {";
    while (line.size() < kOneMegabyte) line += "1234567, ";
    auto editor = MakeEditor(line + "\n}\n");
    const Position lineEnd = editor->GetLineEndPosition(0);
    editor->SetSel(lineEnd, lineEnd);
    editor->Call(Sci::SCI_NEWLINE);
    for (auto _ : state) {
        editing::AutoIndent(*editor, true, '\n');
        state.PauseTiming();
        // Removes the indentation just added, so the next call starts again from an unindented
        // line.
        editor->SetLineIndentation(1, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoIndentAfter1MBLine)->Unit(benchmark::kMillisecond);

void BM_CommentLines100k(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < kCommentLines; ++i)
        text += "    value_" + std::to_string(i) + " = compute(value, 42);\n";
    auto editor = MakeEditor(text);
    const bool uncomment = state.range(0) != 0;
    // Uncommenting needs commented text to start from. Emptying the undo buffer makes that the
    // base state, so the Undo in the loop returns to commented lines and not to the bare ones.
    if (uncomment) {
        editor->SelectAll();
        editing::CommentLines(*editor, "//");
        editor->EmptyUndoBuffer();
    }
    for (auto _ : state) {
        editor->SelectAll();
        if (uncomment) {
            editing::UncommentLines(*editor, "//");
        } else {
            editing::CommentLines(*editor, "//");
        }
        state.PauseTiming();
        // A single Undo restores the text, which relies on the change to all 100,000 lines being
        // one undo step.
        editor->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommentLines100k)->ArgName("uncomment")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. It
    // replaces a value set by the caller.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
