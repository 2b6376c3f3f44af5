// Loads a file into an editing component the way a text document does and reports the time taken,
// the peak memory, the cost of a keystroke and of a caret move at the end and in the middle, and the
// save time. With --stay it keeps the window open after loading, so that loadidle.py can time it
// beside a peer editor.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/text/EditorBenchSupport.h"
#include "codec/EncodingDetector.h"
#include "text/core/ChunkFile.h"
#include "text/core/MFCScintilla.h"
#include "text/core/TextFileLoader.h"
#include "text/core/TextFileWriter.h"

namespace {

using bench::KeystrokeMs;
using bench::PeakMemoryKb;
using bench::SendKey;

constexpr int kRepeats = bench::kKeystrokeRepeats;

// A caret move by one character with its repaint; milliseconds per move.
double CaretMoveMs(CMFCScintilla& editor, CMFCScintilla::Position at) {
    editor.GotoPos(at);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    for (int i = 0; i <= kRepeats; ++i) {
        if (i == 1) timer.start();
        SendKey(editor, i % 2 ? Qt::Key_Right : Qt::Key_Left);
        QCoreApplication::processEvents();
    }
    return timer.nsecsElapsed() / (1e6 * kRepeats);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: text_load_bench FILE [--stay] [--save COPY]\n");
        return 2;
    }
    const char* path = argv[1];
    bool stay = false;
    const char* savePath = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stay") == 0) stay = true;
        if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc) savePath = argv[++i];
    }

    QElapsedTimer timer;
    timer.start();
    CEncodingDetector detector;
    detector.Detect(path);
    auto [encoding, bomLength] = detector.GetResult();
    CMFCScintilla editor;
    editor.resize(1000, 700);
    editor.PrepareEditor();
    editor.SetLineNumberMargin(1, CMFCScintilla::MARGIN_LINE_NUMBERS);
    CChunkFile file;
    TextLoadResult loaded = LoadTextFile(file, path, encoding, bomLength, editor);
    if (!loaded.ok()) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    double loadMs = timer.nsecsElapsed() / 1e6;
    editor.show();
    if (stay) return app.exec();
    QCoreApplication::processEvents();
    double shownMs = timer.nsecsElapsed() / 1e6;

    const CMFCScintilla::Position end = editor.GetLength();
    std::printf("file %s: %lld bytes, encoding %d\n", path, static_cast<long long>(loaded.fileBytes),
                encoding);
    std::printf("load %.1f ms, shown %.1f ms, peak memory %.1f MB\n", loadMs, shownMs,
                PeakMemoryKb() / 1024.0);
    std::printf("keystroke at end %.3f ms, in the middle %.3f ms\n", KeystrokeMs(editor, end),
                KeystrokeMs(editor, end / 2));
    std::printf("caret move at end %.3f ms, in the middle %.3f ms\n", CaretMoveMs(editor, end - 2),
                CaretMoveMs(editor, end / 2));
    if (savePath) {
        timer.restart();
        TextSaveResult saved = CTextFileWriter::Save(editor, savePath, encoding, loaded.byteOrderMark);
        std::printf("save %s in %.1f ms\n", saved.ok ? "done" : "FAILED", timer.nsecsElapsed() / 1e6);
    }
    return 0;
}
