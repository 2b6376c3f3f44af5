// A user tool run from the Tools menu: `cat` of a 50 MB text file into "Tool Results" (mode 0) and
// into a new document (mode 1), in MB/s, with the longest time the window went without handling
// its events; and the time from choosing a tool to its first output in either place.
//
//   QT_QPA_PLATFORM=offscreen tool_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/EditorApp.h"
#include "app/FrameCustomizer.h"
#include "app/MainFrame.h"
#include "common/Registry.h"
#include "framework/DocTemplate.h"
#include "panes/OutputBar.h"
#include "panes/ProcessOutputView.h"
#include "text/core/MFCScintilla.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"
#include "text/document/TextTemplate.h"

namespace {

// 52,428,800 bytes is exactly 655,360 lines of 80. BM_ToolOutput compares sizes for equality, so a
// new line length must still divide this total.
constexpr qint64 kOutputBytes = 50LL * 1024 * 1024;
constexpr int kLineLength = 80;
constexpr int kStallTickMs = 5;
constexpr double kMegabyte = 1024.0 * 1024.0;

// A shown main frame on settings of its own, with text documents.
class BenchFrame {
public:
    // The settings folder is redirected first, so that what follows works on the temporary folder.
    // The template must exist before its factories are set, and the frame before LoadFrame.
    BenchFrame() {
        common::SetRegistryFolder(m_dir.path());
        theApp.CreateDocTemplates();
        SetTextDocumentFactories(*theApp.GetTextTemplate());
        m_frame = std::make_unique<CMainFrame>();
        theApp.SetMainFrame(m_frame.get());
        m_frame->LoadFrame(128);
        m_frame->RestoreFrameState();
        QApplication::processEvents();
    }
    CMainFrame& Frame() { return *m_frame; }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Command 53000 becomes a tool that runs the program in the mode.
    void SetTool(const QString& program, const QString& arguments, std::int32_t mode) {
        // The list is replaced by this one entry, so a benchmark drops the tool of the one before
        // it. ApplyChange then puts the new list into effect.
        m_frame->GetCustomizer().GetCustomization().Tools().SetTools(
            {{0, "Bench", arguments, program, {}, mode}});
        m_frame->GetCustomizer().ApplyChange(CCustomizeHost::Change::UserTools);
    }

private:
    // Declared before the frame and therefore destroyed after it, so the settings folder still
    // exists while the frame closes.
    QTemporaryDir m_dir;
    std::unique_ptr<CMainFrame> m_frame;
};

// Built on the first call, not at program start, because its widgets need a QApplication to exist.
// Both benchmarks then use the same frame.
BenchFrame& Shared() {
    static BenchFrame frame;
    return frame;
}

QString OutputFile() {
    static const QString path = [] {
        const QString file = Shared().Path("output.txt");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        // 79 characters and the line feed make the 80 bytes of kLineLength.
        QByteArray line(kLineLength - 1, 'x');
        line += '\n';
        for (qint64 written = 0; written < kOutputBytes; written += line.size()) out.write(line);
        return file;
    }();
    return path;
}

// The longest gap between the ticks of a short timer: how long the window went without its events.
class StallWatch {
public:
    StallWatch() {
        m_timer.setInterval(kStallTickMs);
        // restart() returns the time since the previous tick and begins the next gap. A responsive
        // window gives about 5 ms; a handler that blocks for 200 ms gives about 200. The
        // connection ends with m_timer, so the captured pointer cannot outlive the object.
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 LongestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// Handles pending events in passes of up to 5 ms and checks the condition between them. It has no
// time limit: a condition that stays true keeps it running.
void WaitWhile(const std::function<bool()>& condition) {
    while (condition()) QCoreApplication::processEvents(QEventLoop::AllEvents, kStallTickMs);
}

qint64 OutputSize(CMainFrame& frame, std::int32_t mode) {
    if (mode == TOOL_OUTPUT_DOCKED_WINDOW) return frame.GetOutputPane()->GetToolOutput()->GetLength();
    auto* doc = qobject_cast<CQuireDoc*>(frame.GetActiveDocument());
    // Without a text document the size is 0, which lets BM_TimeToFirstOutput wait through the time
    // before the new document exists.
    return doc ? doc->GetFirstTextView()->GetScintilla().GetLength() : 0;
}

void BM_ToolOutput(benchmark::State& state) {
    const auto mode = static_cast<std::int32_t>(state.range(0));
    CMainFrame& frame = Shared().Frame();
    // The path is quoted so that a space in it does not split the argument.
    Shared().SetTool("cat", "\"" + OutputFile() + "\"", mode);
    qint64 longestStall = 0;
    for (auto _ : state) {
        StallWatch watch;
        QElapsedTimer timer;
        timer.start();
        frame.ExecuteCommand(res::ID_USER_TOOL_FIRST);
        // Relies on the tool counting as running once the command returns. If it did not, the wait
        // would end at once and the size check below would report the output as incomplete.
        WaitWhile([&] { return frame.IsToolRunning(); });
        // Manual timing takes this value in seconds, so the size check and the clearing below are
        // not counted.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        longestStall = std::max(longestStall, watch.LongestMs());
        if (OutputSize(frame, mode) != kOutputBytes) state.SkipWithError("output incomplete");
        // Both places are emptied whatever the mode, so output left from one round cannot count in
        // the next.
        theApp.CloseAllDocuments();
        frame.GetOutputPane()->GetToolOutput()->Clear();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * kOutputBytes);
    // kIsRate divides the total by the measured time: three rounds of 0.5 s give 150 MB / 1.5 s =
    // 100 MB/s.
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(kOutputBytes) * state.iterations() / kMegabyte, benchmark::Counter::kIsRate);
    state.counters["longest_stall_ms"] = static_cast<double>(longestStall);
}
BENCHMARK(BM_ToolOutput)
    ->ArgName("mode")
    ->Arg(TOOL_OUTPUT_DOCKED_WINDOW)
    ->Arg(TOOL_OUTPUT_NEW_DOCUMENT)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TimeToFirstOutput(benchmark::State& state) {
    const auto mode = static_cast<std::int32_t>(state.range(0));
    CMainFrame& frame = Shared().Frame();
    // One byte is enough, since the wait below ends as soon as the size is no longer 0.
    Shared().SetTool("printf", "x", mode);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        frame.ExecuteCommand(res::ID_USER_TOOL_FIRST);
        WaitWhile([&] { return OutputSize(frame, mode) == 0; });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        // The time is already recorded; this lets the tool finish before its document is closed
        // and the next round starts it again.
        WaitWhile([&] { return frame.IsToolRunning(); });
        theApp.CloseAllDocuments();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TimeToFirstOutput)
    ->ArgName("mode")
    ->Arg(TOOL_OUTPUT_DOCKED_WINDOW)
    ->Arg(TOOL_OUTPUT_NEW_DOCUMENT)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
