// The Code Library on a large template folder, and a large template going into a large document.
//
//   QT_QPA_PLATFORM=offscreen library_bench [--benchmark_filter=...]
//
// BM_ListTemplateFolder: reading the 500 folders of 20 templates each from disk (no tree).
// BM_FillCodeLibrary: filling the shown pane from them, the view updated (goal: under 300 ms).
// BM_InsertTemplate: a template inserted in the middle of a 100 MB document and the view updated
// (goal: under 50 ms); "read" includes reading the 1 MB file, which Add To Document cuts to its
// first 250,000 bytes; "whole" inserts the whole megabyte; "selection" replaces a selected line
// through the template's placeholder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "panes/SolutionBarTemplateTree.h"
#include "panes/TemplateFolder.h"
#include "text/editing/Snippet.h"

namespace {

constexpr int kFolders = 500;
constexpr int kTemplatesPerFolder = 20;
constexpr size_t kHundredMegabytes = 100u << 20;
constexpr int kTemplateBytes = 1 << 20;

// The library is written once per run.
const QString& LibraryFolder() {
    static QTemporaryDir dir;
    static const bool written = [] {
        const QByteArray text = "for (int i = 0; i < n; ++i) {\n    <%REPLACE%>\n}\n";
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = dir.path() + QStringLiteral("/Category %1").arg(f, 3, 10, QChar(u'0'));
            QDir().mkpath(folder);
            for (int t = 0; t < kTemplatesPerFolder; ++t) {
                QFile file(folder + QStringLiteral("/Template %1").arg(t));
                if (file.open(QIODevice::WriteOnly)) file.write(text);
            }
        }
        return true;
    }();
    (void)written;
    static const QString path = dir.path();
    return path;
}

void BM_ListTemplateFolder(benchmark::State& state) {
    const QString root = LibraryFolder();
    for (auto _ : state) {
        size_t entries = 0;
        for (const TemplateEntry& folder : CTemplateFolder::List(root))
            entries += 1 + CTemplateFolder::List(folder.path).size();
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ListTemplateFolder)->Unit(benchmark::kMillisecond);

void BM_FillCodeLibrary(benchmark::State& state) {
    const CTemplateFolder folder(LibraryFolder());
    CSolutionBarTemplateTree tree;
    tree.resize(300, 800);
    tree.show();
    QApplication::processEvents();
    for (auto _ : state) {
        tree.Fill(nullptr, folder, true);
        QApplication::processEvents();
    }
    state.counters["items"] =
        static_cast<double>(tree.GetRootItem()->childCount() * (1 + kTemplatesPerFolder));
}
BENCHMARK(BM_FillCodeLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

struct LargeDocument {
    CMFCScintilla editor;
    LargeDocument() {
        editor.resize(1000, 700);
        editor.PrepareEditor();
        const std::string line = "    total += values[index] * weight; // a line of about sixty bytes\n";
        std::string piece;
        while (piece.size() < (1u << 20)) piece += line;
        editor.Allocate(static_cast<CMFCScintilla::Position>(kHundredMegabytes + (2u << 20)));
        for (size_t done = 0; done < kHundredMegabytes; done += piece.size())
            editor.AddText(piece.data(), static_cast<CMFCScintilla::Position>(piece.size()));
        editor.EmptyUndoBuffer();
        editor.show();
        QApplication::processEvents();
    }
};

LargeDocument& Document() {
    static LargeDocument document;
    return document;
}

QByteArray TemplateText() {
    QByteArray text = "// begin <%REPLACE%>\n";
    const QByteArray line = "    result = transform(input, options); // one line of the template\n";
    while (text.size() < kTemplateBytes) text += line;
    text.truncate(kTemplateBytes);
    return text;
}

enum InsertKind { kRead = 0, kWhole = 1, kSelection = 2 };

void BM_InsertTemplate(benchmark::State& state) {
    const auto kind = static_cast<InsertKind>(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/big");
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) file.write(TemplateText());
    }
    const QByteArray whole = TemplateText();
    CMFCScintilla& editor = Document().editor;
    const CMFCScintilla::Position middle = editor.GetLength() / 2;
    const CMFCScintilla::Position lineStart = editor.PositionFromLine(editor.LineFromPosition(middle));
    const CMFCScintilla::Position before = editor.GetLength();
    for (auto _ : state) {
        if (kind == kSelection)
            editor.SetSel(lineStart, editor.GetLineEndPosition(editor.LineFromPosition(middle)));
        else
            editor.SetSel(middle, middle);
        const QByteArray text = kind == kRead ? CSolutionBarTemplateTree::ReadTemplateFile(path) : whole;
        editing::InsertSnippet(editor, text);
        QApplication::processEvents();
        state.PauseTiming();
        editor.Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (editor.GetLength() != before) state.SkipWithError("the undo did not restore the document");
}
BENCHMARK(BM_InsertTemplate)
    ->ArgName("read|whole|selection")
    ->Arg(kRead)
    ->Arg(kWhole)
    ->Arg(kSelection)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
