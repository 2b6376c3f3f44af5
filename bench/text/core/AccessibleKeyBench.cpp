// Loads a file into an editing component the way a text document does and reports the CPU time of
// a keystroke (typing a character and deleting it, each with its repaint) and of a caret move at the
// end, with whatever screen reader the accessibility bus announces: run_accessible_key_bench.sh runs it
// with none, with one on at start and with one started once the file is loaded (--reader-later: says
// "ready" on standard output, then waits for the reader before it measures).
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "bench/text/EditorBenchSupport.h"
#include "codec/EncodingDetector.h"
#include "platform/ScreenReader.h"
#include "text/core/ChunkFile.h"
#include "text/core/MFCScintilla.h"
#include "text/core/TextFileLoader.h"

namespace {

using bench::SendKey;

constexpr int kRepeats = 50;

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// CPU milliseconds per key of the keys step sends, after a first round that lays out the place.
template <typename Step>
double CpuMsPerKey(int keysPerStep, Step step) {
    step(0);
    QCoreApplication::processEvents();
    const double start = CpuMs();
    for (int i = 1; i <= kRepeats; ++i) step(i);
    return (CpuMs() - start) / (kRepeats * keysPerStep);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool readerLater = argc > 2 && std::strcmp(argv[2], "--reader-later") == 0;
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_accessible_key_bench FILE [--reader-later]\n");
        return 2;
    }
    CEncodingDetector detector;
    detector.Detect(argv[1]);
    auto [encoding, bomLength] = detector.GetResult();
    CMFCScintilla editor;
    editor.resize(1000, 700);
    editor.PrepareEditor();
    CChunkFile file;
    if (!LoadTextFile(file, argv[1], encoding, bomLength, editor).ok()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    QElapsedTimer wait;
    wait.start();
    while (!(editor.windowHandle() && editor.windowHandle()->isExposed()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    platform::CScreenReader& reader = platform::CScreenReader::Instance();
    if (readerLater) {
        std::printf("ready\n");
        std::fflush(stdout);
        wait.restart();
        while (!reader.IsOn() && wait.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    } else {
        // The status is read once the event loop runs.
        wait.restart();
        while (wait.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // A screen reader reads the focused editor's caret and line before the user types.
    if (reader.IsOn()) {
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&editor)->textInterface();
        int start = 0;
        int end = 0;
        text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
    }
    editor.GotoPos(editor.GetLength());
    const CMFCScintilla::Position length = editor.GetLength();
    bool typed = true;
    const double keyMs = CpuMsPerKey(2, [&](int) {
        SendKey(editor, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
        typed = typed && editor.GetLength() == length + 1;
        SendKey(editor, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    });
    const double moveMs = CpuMsPerKey(1, [&](int i) {
        SendKey(editor, i % 2 ? Qt::Key_Left : Qt::Key_Right);
        QCoreApplication::processEvents();
    });
    if (!typed) std::fprintf(stderr, "the keys typed nothing\n");
    const char* label = !reader.IsOn() ? "without a screen reader:"
                        : readerLater  ? "with a screen reader started later:"
                                       : "with a screen reader:";
    const bool index = editor.Call(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) != 0;
    std::printf("%-36s %10lld bytes  key at end %.3f ms CPU, caret move at end %.3f ms CPU, line index %s\n",
                label, static_cast<long long>(editor.GetLength()), keyMs, moveMs, index ? "held" : "none");
    return 0;
}
