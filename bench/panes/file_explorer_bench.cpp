// The File Explorer over a folder of 10,000 files and 1,000 folders: expanding it to the painted
// tree, refreshing it after 1 % of its names changed, a burst of 10,000 names made while it is
// watched (how long until the tree shows them all, and in how many refreshes), and how long stopping
// the folder watcher takes. Over folders of files alone: expanding 10,000 and 100,000, and the watched
// folder of 20,000 from which another program deletes 5,000 in a row, the selected file first.
//
//   QT_QPA_PLATFORM=offscreen file_explorer_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <atomic>
#include <thread>

#include "panes/FileSysTreeCtrl.h"
#include "panes/FolderListing.h"
#include "panes/FolderWatcher.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kFolders = 1000;
// 1 % of the 11,000 names: half of them deleted, half made.
constexpr int kChanged = (kFiles + kFolders) / 100;
constexpr int kBurst = 10000;

void MakeFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
}

// The home folder of the process holds the big folder, so the tree's Home item leads to it.
class Fixture {
public:
    Fixture() {
        m_home = QFile::encodeName(m_dir.path());
        qputenv("HOME", m_home);
        m_big = m_home + "/big";
        ::mkdir(m_big.constData(), 0755);
        for (int i = 0; i < kFolders; ++i) {
            const QByteArray folder = m_big + "/folder" + QByteArray::number(i);
            ::mkdir(folder.constData(), 0755);
            if (i % 2 == 0) MakeFile(folder + "/inside.txt");
        }
        for (int i = 0; i < kFiles; ++i) MakeFile(m_big + "/file" + QByteArray::number(i) + ".txt");
    }
    const QByteArray& Big() const { return m_big; }
    QByteArray Home() const { return m_home; }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_big;
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QByteArray& name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (CFileSysTreeCtrl::GetItemData(parent->child(i))->name == name) return parent->child(i);
    return nullptr;
}

// A shown tree with its Home item open; the item of "big", closed.
QTreeWidgetItem* PrepareTree(CFileSysTreeCtrl& tree) {
    tree.resize(400, 900);
    tree.show();
    tree.AddRootItems();
    QTreeWidgetItem* home = tree.topLevelItem(0);
    tree.expandItem(home);
    QApplication::processEvents();
    return ChildNamed(home, "big");
}

void BM_ExpandToPaintedTree(benchmark::State& state) {
    TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<CFileSysTreeCtrl>();
        QTreeWidgetItem* big = PrepareTree(*tree);
        state.ResumeTiming();
        tree->expandItem(big);
        tree->viewport()->repaint();
        state.PauseTiming();
        if (big->childCount() != kFiles + kFolders) state.SkipWithError("not every name is shown");
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kFiles + kFolders));
}
BENCHMARK(BM_ExpandToPaintedTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// A folder of files alone, made once per size.
QByteArray FolderOfFiles(int count) {
    const QByteArray folder = TheFixture().Home() + "/files" + QByteArray::number(count);
    if (::mkdir(folder.constData(), 0755) == 0) {
        for (int i = 0; i < count; ++i) MakeFile(folder + "/f" + QByteArray::number(i) + ".txt");
    }
    return folder;
}

void BM_ExpandFolderOfFiles(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const QByteArray name = "files" + QByteArray::number(count);
    FolderOfFiles(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<CFileSysTreeCtrl>();
        PrepareTree(*tree);
        QTreeWidgetItem* item = ChildNamed(tree->topLevelItem(0), name);
        tree->setCurrentItem(item);
        QApplication::processEvents();
        state.ResumeTiming();
        // As the user opens it: the selected folder, by its key.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(tree.get(), &right);
        QApplication::processEvents();
        tree->viewport()->repaint();
        state.PauseTiming();
        if (item->childCount() != count) state.SkipWithError("not every name is shown");
        tree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ExpandFolderOfFiles)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kWatchedFiles = 20000;
constexpr int kDeletedInARow = 5000;

// The time runs from the deletion until the tree shows what is left.
void BM_DeletedWithTheSelectionWhileWatched(benchmark::State& state) {
    const QByteArray home = TheFixture().Home();
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray name = "deleted" + QByteArray::number(round++);
        const QByteArray folder = home + '/' + name;
        ::mkdir(folder.constData(), 0755);
        for (int i = 0; i < kWatchedFiles; ++i) MakeFile(folder + "/f" + QByteArray::number(i) + ".txt");
        CFileSysTreeCtrl tree;
        PrepareTree(tree);
        QTreeWidgetItem* item = ChildNamed(tree.topLevelItem(0), name);
        tree.expandItem(item);
        // Natural order: f1000 ... f5999 lie in a row.
        const int first = 1000;
        tree.setCurrentItem(ChildNamed(item, "f" + QByteArray::number(first) + ".txt"));
        tree.viewport()->repaint();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = first; i < first + kDeletedInARow; ++i)
            ::unlink((folder + "/f" + QByteArray::number(i) + ".txt").constData());
        while (item->childCount() > kWatchedFiles - kDeletedInARow)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        tree.viewport()->repaint();
        state.PauseTiming();
        if (item->childCount() != kWatchedFiles - kDeletedInARow) state.SkipWithError("stale names are left");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeletedWithTheSelectionWhileWatched)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

// The floor under both: reading the folder's names and looking into each sub-folder.
void BM_ReadFolder(benchmark::State& state) {
    const QByteArray big = TheFixture().Big();
    for (auto _ : state) benchmark::DoNotOptimize(ListFolder(big));
    state.SetItemsProcessed(state.iterations() * (kFiles + kFolders));
}
BENCHMARK(BM_ReadFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each round deletes half the changed names and makes the other half; the next round swaps them,
// so the folder keeps its size.
void BM_RefreshAfterOnePercentChanged(benchmark::State& state) {
    const QByteArray big = TheFixture().Big();
    CFileSysTreeCtrl tree;
    QTreeWidgetItem* item = PrepareTree(tree);
    tree.expandItem(item);
    bool swapped = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kChanged / 2; ++i) {
            const QByteArray a = big + "/file" + QByteArray::number(i * 97) + ".txt";
            const QByteArray b = big + "/changed" + QByteArray::number(i) + ".txt";
            ::rename((swapped ? b : a).constData(), (swapped ? a : b).constData());
        }
        swapped = !swapped;
        state.ResumeTiming();
        tree.RefreshFolder(item, false);
        tree.viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * (kFiles + kFolders));
}
BENCHMARK(BM_RefreshAfterOnePercentChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// Counts the watcher's reports that reach the tree; each one that is still current is a refresh.
class ReportCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall) ++reports;
        return false;
    }
    int reports = 0;
};

// Another program makes 10,000 names in the watched folder; the time runs until the tree shows them.
void BM_BurstOfCreatesWhileWatched(benchmark::State& state) {
    const QByteArray home = TheFixture().Home();
    static int round = 0;  // a fresh folder for every round, repetitions included
    double reports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray name = "burst" + QByteArray::number(round++);
        const QByteArray folder = home + '/' + name;
        ::mkdir(folder.constData(), 0755);
        MakeFile(folder + "/seed");
        CFileSysTreeCtrl tree;
        PrepareTree(tree);
        QTreeWidgetItem* item = ChildNamed(tree.topLevelItem(0), name);
        tree.expandItem(item);
        tree.setCurrentItem(item->child(0));
        ReportCounter counter;
        tree.installEventFilter(&counter);
        state.ResumeTiming();
        std::thread maker([&] {
            for (int i = 0; i < kBurst; ++i) MakeFile(folder + "/n" + QByteArray::number(i));
        });
        while (item->childCount() < kBurst + 1)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        maker.join();
        state.PauseTiming();
        reports += counter.reports;
        tree.removeEventFilter(&counter);
        state.ResumeTiming();
    }
    state.counters["refreshes"] = benchmark::Counter(reports, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BurstOfCreatesWhileWatched)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// From the kill event to the joined thread, idle or in the middle of a burst.
void BM_WatcherStop(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    const QByteArray folder = TheFixture().Home() + "/stop";
    ::mkdir(folder.constData(), 0755);
    std::atomic<int> seen{0};
    CFolderWatcher watcher([&](std::uint64_t) { ++seen; });
    std::atomic<bool> done{false};
    std::thread maker;
    if (busy) {
        maker = std::thread([&] {
            for (int i = 0; !done; ++i) {
                const QByteArray path = folder + "/n" + QByteArray::number(i % 100);
                MakeFile(path);
                ::unlink(path.constData());
            }
        });
    }
    for (auto _ : state) {
        state.PauseTiming();
        watcher.Start(folder.toStdString(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        watcher.Acknowledge();
        state.ResumeTiming();
        watcher.Stop();
    }
    done = true;
    if (maker.joinable()) maker.join();
}
BENCHMARK(BM_WatcherStop)->Arg(0)->Arg(1)->ArgName("busy")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
