// Figures of the hex component on one file, driven by its window messages and keys as the program
// drives it: open, jump to the end and paint, search an absent 8-byte pattern down and up, insert
// at offset 0 and undo, 100,000 scattered edits followed by paint, search and save, and save
// throughput. Usage: hex_bench FILE WORK_DIR (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "nibblestone/NibblestoneWin.h"
#include "nibblestone/NibblestoneWnd.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty. Of 3 values it
// gives the second smallest; of 20, index 10, which is the upper of the two middle ones.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Walks the status file word by word. A word that is not the wanted key has the rest of its line
// thrown away, with key serving as the buffer. The value is in kB, and 0 means that it was not
// found.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long value = 0;
        if (key == "VmHWM:" && status >> value) return value;
        std::getline(status, key);
    }
    return 0;
}

// Holds the one window that all measurements share, so edits, position and mode carry over from
// one report to the next.
class Bench {
public:
    Bench() {
        m_window.resize(900, 700);
        m_window.show();
        // Taken after show(), when the viewport has its final size, and reused by every Paint so
        // that no allocation is timed.
        m_image = QImage(m_window.viewport()->size(), QImage::Format_RGB32);
    }

    platform::LRESULT Send(platform::UINT message, platform::WPARAM w = 0, platform::LPARAM l = 0) {
        return platform::SendMessage(&m_window, message, w, l);
    }
    void Paint() {
        QPainter painter(&m_image);
        m_window.viewport()->render(&painter);
    }
    void Key(int key, const QString& text = {}) {
        // sendEvent hands the key over directly, so its effect is complete when Key returns and
        // can be timed without running the event loop.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&m_window, &press);
    }
    bool Open(const std::string& path) {
        // Sent before every open, also when main opens the file a second time.
        Send(HXWM_INIT, 1);
        return Send(HXWM_OPENFILE, reinterpret_cast<platform::WPARAM>(path.c_str())) != 0;
    }
    // Seconds for one search of the whole data; true in found when something was found.
    double Search(bool up, bool matchCase, bool& found) {
        static const std::uint8_t absent[] = {0x5A, 0x17, 0xC3, 0x9E, 0x01, 0xF0, 0x6B, 0x2D};
        // The window is given only the addresses of the pattern and the request, so both stay in
        // scope until the search has returned.
        const HexSearchPattern pattern{absent, sizeof absent, up, matchCase};
        Send(HXWM_SETSEARCH, reinterpret_cast<platform::WPARAM>(&pattern));
        std::uint32_t offset = 0;
        // A search up starts at the end of the data and a search down at 0, so that either one
        // crosses everything. The length is asked for before the clock starts.
        const HexFindRequest request{&offset, up ? static_cast<std::uint32_t>(Send(HXWM_GETLENGTH)) : 0u, up};
        const auto start = Clock::now();
        found = Send(HXWM_FINDNEXT, reinterpret_cast<platform::WPARAM>(&request)) != 0;
        return Seconds(start);
    }
    double JumpAndPaint(std::uint32_t offset) {
        const auto start = Clock::now();
        Send(HXWM_SETPOS, offset);
        Send(HXWM_SCROLLTO, offset);
        Paint();
        return Seconds(start);
    }
    const nibblestone::CHexBuffer& Buffer() const { return m_window.Buffer(); }

private:
    nibblestone::CNibblestoneWnd m_window;
    QImage m_image;
};

// Runs the four pairs of case and direction three times each and prints the middle time. A hit is
// marked because the search then stopped early, and its speed no longer stands for the whole data.
void ReportSearch(Bench& bench, double gigabytes) {
    for (const bool matchCase : {true, false}) {
        for (const bool up : {false, true}) {
            bool found = false;
            std::vector<double> times;
            for (int i = 0; i < 3; ++i) times.push_back(bench.Search(up, matchCase, found));
            const double t = Median(times);
            std::printf("search %-4s %-11s %8.3f s  %6.2f GB/s%s\n", up ? "up" : "down",
                        matchCase ? "exact" : "either case", t, gigabytes / t, found ? "  (found!)" : "");
        }
    }
}

void ReportInsertAtStart(Bench& bench) {
    std::vector<double> times;
    bench.Send(HXWM_SETPOS, 0);
    // Pairs with the key press after the loop, which puts the window back in the mode it had.
    bench.Key(Qt::Key_Insert);
    for (int i = 0; i < 20; ++i) {
        const auto start = Clock::now();
        bench.Send(HXWM_SETPOS, 0);
        bench.Key(Qt::Key_4, QStringLiteral("4"));
        // Each pass takes back its own edit, so all 20 start from the same data. The time covers
        // the positioning, the key and the undo.
        bench.Send(HXWM_UNDO);
        times.push_back(Seconds(start));
    }
    bench.Key(Qt::Key_Insert);
    std::printf("insert at 0 + undo  %8.1f us (median of 20)\n", Median(times) * 1e6);
}

void ReportScatteredEdits(Bench& bench, std::uint32_t length, const std::string& workDir, double megabytes) {
    std::mt19937 random(42);
    // The length must be at least 1, as 0 - 1 would wrap to 4294967295. The fixed seed above
    // repeats the same offsets on every run.
    std::uniform_int_distribution<std::uint32_t> offset(0, length - 1);
    const auto start = Clock::now();
    for (int i = 0; i < 100000; ++i) {
        // Edits 0, 10, 20 and so on, 10,000 in all, are typed between two presses of Insert; the
        // other 90,000 are typed in the mode the window was in.
        if (i % 10 == 0) bench.Key(Qt::Key_Insert);
        bench.Send(HXWM_SETPOS, offset(random));
        bench.Key(Qt::Key_7, QStringLiteral("7"));
        if (i % 10 == 0) bench.Key(Qt::Key_Insert);
    }
    std::printf("100,000 scattered edits %8.3f s  (%zu pieces)\n", Seconds(start),
                bench.Buffer().PieceCount());
    std::vector<double> paints;
    for (int i = 0; i < 10; ++i) paints.push_back(bench.JumpAndPaint(offset(random)));
    std::printf("  then jump and paint %8.2f ms (median of 10)\n", Median(paints) * 1e3);
    bool found = false;
    // One exact-case pass over the edited data, to be set against the "down exact" figure taken
    // before the edits.
    const double down = bench.Search(false, true, found);
    std::printf("  then search down    %8.3f s  %6.2f GB/s\n", down, megabytes / 1024 / down);
    const std::string saved = workDir + "/hex-bench-edited.bin";
    const auto saving = Clock::now();
    const bool ok = bench.Send(HXWM_SAVEFILE, reinterpret_cast<platform::WPARAM>(saved.c_str())) != 0;
    const double t = Seconds(saving);
    std::printf("  then save           %8.3f s  %6.0f MB/s%s\n", t, megabytes / t, ok ? "" : "  FAILED");
    // Removed outside the timed part, whether or not the save succeeded.
    std::remove(saved.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: hex_bench FILE WORK_DIR\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string workDir = argv[2];
    // Holds a widget, so it has to come after the application object.
    Bench bench;
    const auto opening = Clock::now();
    if (!bench.Open(path)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    std::printf("open                %8.2f ms\n", Seconds(opening) * 1e3);
    const auto length = static_cast<std::uint32_t>(bench.Send(HXWM_GETLENGTH));
    // Counted in units of 1,048,576 bytes, and a GB is 1024 of these; the speeds below use the
    // same units.
    const double megabytes = length / 1048576.0;
    std::printf("file                %8.0f MB\n", megabytes);
    std::vector<double> jumps;
    // Even passes go to the last byte and odd ones to the first, so each jump after the first
    // crosses the whole file.
    for (int i = 0; i < 20; ++i) jumps.push_back(bench.JumpAndPaint(i % 2 ? 0 : length - 1));
    std::printf("jump to end + paint %8.2f ms (median of 20, alternating with the start)\n",
                Median(jumps) * 1e3);
    ReportSearch(bench, megabytes / 1024);
    ReportInsertAtStart(bench);

    const std::string copy = workDir + "/hex-bench-save.bin";
    // One typed digit first, so that the save has an edit to write out.
    bench.Send(HXWM_SETPOS, 0);
    bench.Key(Qt::Key_4, QStringLiteral("4"));
    const auto saving = Clock::now();
    const bool saved = bench.Send(HXWM_SAVEFILE, reinterpret_cast<platform::WPARAM>(copy.c_str())) != 0;
    const double t = Seconds(saving);
    std::printf("save (fsync'd)      %8.3f s  %6.0f MB/s%s\n", t, megabytes / t, saved ? "" : "  FAILED");
    std::remove(copy.c_str());

    // Opens the file afresh, without the digit typed for the save, so the length read at the start
    // holds again for the scattered edits.
    bench.Open(path);
    ReportScatteredEdits(bench, length, workDir, megabytes);
    // Printed last, so that the peak takes in everything measured before it.
    std::printf("cache holds         %8zu KB; peak resident %ld MB\n", bench.Buffer().CachedBytes() / 1024,
                PeakKb() / 1024);
    return 0;
}
