// Loads 60 definition files of 9 keyword lists with 2,000 words each (generated into a temporary
// folder), and applies a definition to a 50 MB document. Run: build/bin/lexer_bench
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "text/lexer/LexerApply.h"
#include "text/lexer/LexerDefinitionList.h"

namespace {

constexpr int kFiles = 60;
constexpr int kLists = 9;
constexpr int kWordsPerList = 2000;
constexpr int kStyles = 30;
constexpr qsizetype kDocumentBytes = 50 * 1024 * 1024;

// Builds one definition as XML. File 7 gets the menu name "Language 7" and the extension ".l7";
// word 12 of list 3 is "word3x12". The words differ between lists but repeat from file to file.
QByteArray DefinitionText(int file) {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <MENU>Language " +
                      QByteArray::number(file) + "</MENU>\n  <EXTENSION>.l" + QByteArray::number(file) +
                      "</EXTENSION>\n  <LEXER>cpp</LEXER>\n  <KEYWORDS>\n";
    for (int list = 0; list < kLists; ++list) {
        text += "    <KEYWORD>";
        for (int word = 0; word < kWordsPerList; ++word)
            text += "word" + QByteArray::number(list) + "x" + QByteArray::number(word) + ' ';
        text += "</KEYWORD>\n";
    }
    text += "  </KEYWORDS>\n  <COLOURS>\n";
    for (int style = 0; style < kStyles; ++style)
        text += "    <COLOUR STYLE=\"" + QByteArray::number(style) +
                "\" HEXFORE=\"#0000FF\" HEXBACK=\"#FFFFFF\" EOLFILLED=\"False\">Style " +
                QByteArray::number(style) + "</COLOUR>\n";
    text +=
        "  </COLOURS>\n  <COMMENT><GROUPSTART>/*</GROUPSTART><GROUPEND>*/</GROUPEND><LINE>//</LINE>"
        "</COMMENT>\n</PROPERTIES>\n";
    return text;
}

// The folder is written on the first call and shared by both benchmarks. As a static it lasts
// until the program exits, when QTemporaryDir removes it.
const QTemporaryDir& DefinitionFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir dir;
        for (int file = 0; file < kFiles; ++file) {
            // The number is padded to two digits, so file 7 becomes lang07.config.
            QFile out(dir.filePath(QStringLiteral("lang%1.config").arg(file, 2, 10, QChar(u'0'))));
            // A file that cannot be opened is skipped here and shows up later, when
            // LoadSixtyDefinitions counts fewer than kFiles.
            if (out.open(QIODevice::WriteOnly)) out.write(DefinitionText(file));
        }
        return dir;
    }();
    return folder;
}

void LoadSixtyDefinitions(benchmark::State& state) {
    CLexerDefinitionList list(DefinitionFolder().path());
    for (auto _ : state) {
        list.LoadAll();
        // The same list object is loaded in each round, so the count stays at 60 only if LoadAll
        // replaces the earlier definitions instead of adding to them.
        if (list.GetCount() != kFiles) state.SkipWithError("not every definition loaded");
    }
}
BENCHMARK(LoadSixtyDefinitions)->Unit(benchmark::kMillisecond);

void ApplyToFiftyMegabytes(benchmark::State& state) {
    const QByteArray line = "int value = compute(1, 2); // comment with words\n";
    // The line has 49 bytes and the division rounds down: 52,428,800 / 49 gives 1,069,975 copies,
    // or 52,428,775 bytes.
    const QByteArray text = line.repeated(kDocumentBytes / line.size());
    CLexerDefinitionList list(DefinitionFolder().path());
    list.LoadAll();
    const CLexerDefinition definition = list.GetDefinition(0);
    QsciScintillaBase editor;
    // The message takes the length apart from the pointer, so the text is not measured by a
    // terminating zero.
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                         text.constData());
    // The editor is kept between rounds, so from the second round on the definition is applied
    // over itself.
    for (auto _ : state) ApplyLexerDefinition(editor, definition, {});
}
BENCHMARK(ApplyToFiftyMegabytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Keeps a platform named by the caller and falls back to offscreen when the variable is unset
    // or empty. It must be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
