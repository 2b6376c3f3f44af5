// Scrolling and painting a "CompareWin" window over a listing of two million lines: the cost
// must stay that of the visible rows, wherever the listing is shown.
#include "duoscan/CompareWin.h"
#include "duoscan/CompareWindow.h"

#include "platform/WindowClassRegistry.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr int kLinesPerFile = 1'000'000;

// The number makes each line unique within its file, and the prefix makes the two files differ on
// every line.
void WriteLines(const std::string& path, const char* prefix) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < kLinesPerFile; ++i)
        out << "    " << prefix << " line number " << i << " of the benchmark\n";
}

// Set by main before the benchmarks run, as they take no arguments of their own.
duoscan::CCompareWindow* g_window = nullptr;

// Paints the visible rows into an image, as an expose of the whole window would.
void PaintAll() {
    // Made once, at the size of the first call, so its allocation is not paid on each pass; the
    // window must keep its size from then on.
    static QImage image(g_window->viewport()->size(), QImage::Format_RGB32);
    g_window->viewport()->render(&image);
}

void BM_ThumbJumpAndPaint(benchmark::State& state) {
    // A fixed seed gives every run the same series of jumps.
    std::mt19937 rng(1);
    duoscan::CListingView& view = g_window->View();
    for (auto _ : state) {
        // The listing must not be empty, since the line count is the divisor here.
        view.VScroll(duoscan::SCROLL_THUMB,
                     static_cast<int64_t>(rng() % static_cast<uint32_t>(view.LineCount())));
        PaintAll();
    }
}
BENCHMARK(BM_ThumbJumpAndPaint)->Unit(benchmark::kMicrosecond);

void BM_LineDownAndPaint(benchmark::State& state) {
    duoscan::CListingView& view = g_window->View();
    // Starts in the middle, so that about a million line steps remain before the end stops the
    // scrolling.
    view.VScroll(duoscan::SCROLL_THUMB, view.LineCount() / 2);
    for (auto _ : state) {
        view.VScroll(duoscan::SCROLL_LINE_FORWARD);
        PaintAll();
    }
}
BENCHMARK(BM_LineDownAndPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The 0 keeps a platform already set in the environment. Qt reads the variable when the
    // application object is made, so this comes first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string folder = "/tmp";
    const std::string left = folder + "/duoscan-bench-left.txt";
    const std::string right = folder + "/duoscan-bench-right.txt";
    const std::string listing = folder + "/duoscan-bench-listing.txt";
    WriteLines(left, "left");
    WriteLines(right, "right");

    QWidget parent;
    parent.resize(800, 600);
    g_window = static_cast<duoscan::CCompareWindow*>(
        platform::CreateWindowOfClass(COMPAREWIN_CLASS_NAME, &parent, 5005));
    g_window->setGeometry(0, 0, 800, 600);
    parent.show();
    // The request only points into the three strings, which outlive the call.
    CompareRequest request{left.c_str(), right.c_str(), listing.c_str()};
    // The comparison must have succeeded before anything is timed; any answer but 1 ends the run.
    if (platform::SendMessage(g_window, CMPWM_COMPARE, reinterpret_cast<platform::WPARAM>(&request)) != 1)
        return 1;
    std::printf("listing lines: %lld\n", static_cast<long long>(g_window->View().LineCount()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& path : {left, right, listing}) std::remove(path.c_str());
    return 0;
}
