#pragma once
// Measurements shared by the text benchmarks.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <fstream>
#include <string>

#include "text/core/MFCScintilla.h"

namespace bench {

inline constexpr int kKeystrokeRepeats = 20;

// The process's peak resident memory so far.
inline long PeakMemoryKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

inline void SendKey(QWidget& editor, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &press);
}

// Typing one character and deleting it again, each with the repaint and notifications it causes;
// milliseconds per key, after a first visit that lays out and draws the place.
inline double KeystrokeMs(CMFCScintilla& editor, CMFCScintilla::Position at) {
    editor.GotoPos(at);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    for (int i = 0; i <= kKeystrokeRepeats; ++i) {
        if (i == 1) timer.start();
        SendKey(editor, Qt::Key_X, QStringLiteral("x"));
        QCoreApplication::processEvents();
        SendKey(editor, Qt::Key_Backspace);
        QCoreApplication::processEvents();
    }
    return timer.nsecsElapsed() / (2e6 * kKeystrokeRepeats);
}

}  // namespace bench
