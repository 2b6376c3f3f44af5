// Times a tool's output travelling from the child through the reader thread into the "Tool
// Results" view, until the view has the end of the run: `seq 1 N` writes about 7 bytes a line.
// BM_GigabyteIntoToolResults lets `yes` write 1 GB and reports the program's peak resident memory
// over the run (peak_rss_mb) beside the peer's (`yes | head -c 1G | cat > /dev/null` under /usr/bin/time),
// and what the view keeps (kept_mb).
//
//   QT_QPA_PLATFORM=offscreen tool_output_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "panes/ProcessOutputView.h"

namespace {

void BM_SeqIntoToolResults(benchmark::State& state) {
    CProcessOutputView view;
    view.resize(800, 300);
    view.show();
    bool finished = false;
    QObject::connect(&view, &CProcessOutputView::processFinished, [&] { finished = true; });
    for (auto _ : state) {
        view.Clear();
        finished = false;
        view.Open({"seq", {"1", QString::number(state.range(0))}, {}});
        while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.SetBytesProcessed(state.iterations() * view.GetLength());
}
BENCHMARK(BM_SeqIntoToolResults)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr double kMegabyte = 1024.0 * 1024.0;
const QString kGigabyteOfYes = QStringLiteral("yes | head -c 1073741824");

// The peak resident memory of a process since its start or the last reset, in MB.
double PeakResidentMegabytes(const QString& pid = QStringLiteral("self")) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB"))
                                              .match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : -1;
}

// Makes the peak start again from the present.
void ResetPeakResident() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void BM_GigabyteIntoToolResults(benchmark::State& state) {
    CProcessOutputView view;
    view.resize(800, 300);
    view.show();
    bool finished = false;
    QObject::connect(&view, &CProcessOutputView::processFinished, [&] { finished = true; });
    double peak = 0;
    for (auto _ : state) {
        view.Clear();
        QCoreApplication::processEvents();
        ResetPeakResident();
        finished = false;
        view.Open({"sh", {"-c", kGigabyteOfYes}, {}});
        while (!finished) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        peak = std::max(peak, PeakResidentMegabytes());
    }
    state.counters["peak_rss_mb"] = peak;
    state.counters["kept_mb"] = static_cast<double>(view.GetLength()) / kMegabyte;
    state.SetBytesProcessed(state.iterations() * (qint64{1} << 30));
}
BENCHMARK(BM_GigabyteIntoToolResults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The peer: the same gigabyte through a pipe into cat, which keeps nothing; /usr/bin/time reports
// the largest of the pipeline's processes (-1 without it).
void BM_GigabyteIntoCat(benchmark::State& state) {
    double peak = -1;
    for (auto _ : state) {
        QProcess timer;
        timer.start(QStringLiteral("/usr/bin/time"),
                    {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("sh"), QStringLiteral("-c"),
                     kGigabyteOfYes + QStringLiteral(" | cat > /dev/null")});
        if (!timer.waitForStarted()) break;
        timer.waitForFinished(-1);
        bool ok = false;
        const double kilobytes = timer.readAllStandardError().trimmed().toDouble(&ok);
        if (ok) peak = std::max(peak, kilobytes / 1024.0);
    }
    state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(BM_GigabyteIntoCat)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
