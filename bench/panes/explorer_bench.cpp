// The Project Explorer with a large workspace: 50,000 files in 1,000 folders opened from and saved
// to its .qpf file, 10,000 opened files added, a folder of 10,000 items dragged by the mouse, and
// workspaces of 10,000 and 200,000 folders and of one element with 80,000 attributes opened.
// Run: QT_QPA_PLATFORM=offscreen build/bin/explorer_bench
#include <benchmark/benchmark.h>

#include "panes/SolutionBarProjTree.h"
#include "panes/WorkspaceFile.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <memory>

namespace {

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 50;
constexpr int kAddedFiles = 10000;
constexpr int kDraggedFiles = 10000;

// Real files on disk, so path lookups cost what they cost with a user's files.
class LargeWorkspace {
public:
    // The files are made on disk first. A tree that is never shown then records them under the
    // root and writes the workspace file, and it is gone when the constructor ends, so later users
    // share only the files.
    LargeWorkspace() {
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = m_dir.filePath(QStringLiteral("src/module%1").arg(f));
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(QStringLiteral("%1/file%2.cpp").arg(folder).arg(i));
                // Opening for writing creates an empty file, and the QFile closes it at the end of
                // each pass, so 50,000 handles never pile up.
                file.open(QIODevice::WriteOnly);
            }
        }
        CSolutionBarProjTree tree;
        tree.NewWorkspace({});
        for (int f = 0; f < kFolders; ++f) {
            QTreeWidgetItem* folder = tree.AddFolder(tree.GetRootItem(), QStringLiteral("module%1").arg(f));
            for (int i = 0; i < kFilesPerFolder; ++i)
                tree.AddFile(FilePath(f, i), folder, ITEMTYPE_TEXT, ENCODING_UTF8);
        }
        tree.SaveWorkspace(WorkspacePath());
    }
    // Must give the same names as the constructor's disk loop, which spells the pattern
    // separately: FilePath(3, 7) ends in src/module3/file7.cpp.
    QString FilePath(int folder, int index) const {
        return m_dir.filePath(QStringLiteral("src/module%1/file%2.cpp").arg(folder).arg(index));
    }
    QString WorkspacePath() const { return m_dir.filePath(QStringLiteral("large.qpf")); }
    // Only forms a name in the temporary folder. Nothing is created, so callers also use it for
    // files that need not exist.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    // Removes the folder with everything in it when the workspace is destroyed.
    QTemporaryDir m_dir;
};

// Built on the first call and shared by the benchmarks. That call must come after main has made
// the QApplication, because the constructor creates a widget. Only the temporary folder is held
// afterwards, so it can be destroyed after the QApplication.
LargeWorkspace& Workspace() {
    static LargeWorkspace workspace;
    return workspace;
}

// The fixed size gives every benchmark the same number of visible rows to lay out and paint. The
// tree has no parent, so the returned pointer is its sole owner.
std::unique_ptr<CSolutionBarProjTree> ShownTree() {
    auto tree = std::make_unique<CSolutionBarProjTree>();
    tree->CreatePane(nullptr);
    tree->resize(300, 800);
    tree->show();
    return tree;
}

// Times opening the workspace file in a shown tree; closing it is not timed.
void TimeOpening(benchmark::State& state, const QString& path) {
    auto tree = ShownTree();
    for (auto _ : state) {
        // No events are processed here, so the time covers the call itself and not the painting it
        // may queue.
        tree->OpenWorkspace(path);
        state.PauseTiming();
        tree->CloseWorkspace();
        state.ResumeTiming();
    }
}

void BM_OpenWorkspace(benchmark::State& state) {
    auto tree = ShownTree();
    for (auto _ : state) {
        tree->OpenWorkspace(Workspace().WorkspacePath());
        // Runs the queued layout and painting inside the timed part, so the result is the time
        // until the tree is on screen.
        QApplication::processEvents();
        state.PauseTiming();
        tree->CloseWorkspace();
        state.ResumeTiming();
    }
    state.counters["files"] = kFolders * kFilesPerFolder;
}
BENCHMARK(BM_OpenWorkspace)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveWorkspace(benchmark::State& state) {
    auto tree = ShownTree();
    tree->OpenWorkspace(Workspace().WorkspacePath());
    // A separate target keeps large.qpf as it was for the benchmarks that open it.
    const QString path = Workspace().Path(QStringLiteral("saved.qpf"));
    for (auto _ : state) {
        // Puts each run in the same state, whatever the save before it did to the modified flag.
        tree->SetModified(true);
        benchmark::DoNotOptimize(tree->SaveWorkspace(path));
    }
}
BENCHMARK(BM_SaveWorkspace)->Unit(benchmark::kMillisecond)->Iterations(5);

// Files opened one after another join the selected folder of the large workspace.
void BM_AddFile(benchmark::State& state) {
    auto tree = ShownTree();
    tree->OpenWorkspace(Workspace().WorkspacePath());
    // Numbers the path names, so no run adds a path that an earlier one added. The tree is not
    // reset: it starts at 50,000 files and each run adds 10,000 more.
    int batch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList paths;
        for (int i = 0; i < kAddedFiles; ++i)
            paths << Workspace().Path(QStringLiteral("opened%1/file%2.txt").arg(batch).arg(i));
        ++batch;
        // The batch has already been incremented, so the three runs select children 1, 2 and 3.
        // The remainder keeps the index below the folder count.
        tree->SelectItem(tree->GetRootItem()->child(batch % kFolders));
        state.ResumeTiming();
        for (const QString& path : paths) tree->AddFile(path, ITEMTYPE_TEXT, ENCODING_AUTO);
        QApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kAddedFiles);
    // The rate is calls per timed second, and inverting it gives seconds per call. If 30,000 calls
    // took 0.6 s, the rate is 50,000 and the counter 0.00002, printed with a micro prefix as 20u.
    state.counters["us_per_AddFile"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kAddedFiles),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AddFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// Delivers the event straight to the widget and returns once it is handled. The position is in the
// widget's own coordinates. As Qt expects, button is the one that changed and buttons are those
// held afterwards: a move passes NoButton with the left button held, a release the reverse.
void Mouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A folder of 10,000 files dragged with the mouse from one folder onto another, and back.
void BM_DragFolder(benchmark::State& state) {
    auto tree = ShownTree();
    tree->NewWorkspace({});
    QTreeWidgetItem* root = tree->GetRootItem();
    QTreeWidgetItem* folders[2] = {tree->AddFolder(root, QStringLiteral("A")),
                                   tree->AddFolder(root, QStringLiteral("B"))};
    QTreeWidgetItem* big = tree->AddFolder(folders[0], QStringLiteral("big"));
    for (int i = 0; i < kDraggedFiles; ++i)
        tree->AddFile(Workspace().Path(QStringLiteral("big/file%1.cpp").arg(i)), big, ITEMTYPE_TEXT,
                      ENCODING_AUTO);
    // Index of the folder to drop on. The big folder starts in A, so the first drag goes to B.
    int to = 1;
    for (auto _ : state) {
        state.PauseTiming();
        // Left open, its 10,000 rows would push B far below the 800-pixel pane when it lies in A.
        // Both parents must be open so that its own row is visible in either.
        big->setExpanded(false);
        for (QTreeWidgetItem* folder : folders) folder->setExpanded(true);
        tree->scrollToItem(root);
        // Lets the layout settle before the row rectangles are read. They are in viewport
        // coordinates, which is why the events go to the viewport.
        QApplication::processEvents();
        QWidget* viewport = tree->viewport();
        const QPoint from = tree->visualItemRect(big).center();
        const QPoint onto = tree->visualItemRect(folders[to]).center();
        state.ResumeTiming();
        Mouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A first move of 20 pixels exceeds Qt's default drag distance of 10, and being sideways
        // it stays at the height of the same row.
        Mouse(viewport, QEvent::MouseMove, from + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseMove, onto, Qt::NoButton, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, onto, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        // The moved folder is the selected copy.
        big = tree->GetSelectedItem();
        if (!big || big->parent() != folders[to]) state.SkipWithError("the folder did not move");
        // Runs 1, 3 and 5 drag from A to B, the others back.
        to = 1 - to;
    }
}
BENCHMARK(BM_DragFolder)->Unit(benchmark::kMillisecond)->Iterations(6);

// A hostile file just under the size limit, all empty elements: refused at the node limit.
void BM_OpenHostileWorkspace(benchmark::State& state) {
    const QString path = Workspace().Path(QStringLiteral("hostile.qpf"));
    {
        // The inner scope closes the file, so all of it is written before the tree opens it.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("<ROOT>");
        // Seven bytes repeated 1,048,576 times make a block of 7,340,032 bytes. The loop stops
        // when one more block would reach the limit, so the file ends at most one block short of
        // it.
        const QByteArray nodes = QByteArray("<NODE/>").repeated(1 << 20);
        while (file.size() + nodes.size() < workspace::kMaxFileBytes) file.write(nodes);
    }
    TimeOpening(state, path);
}
BENCHMARK(BM_OpenHostileWorkspace)->Unit(benchmark::kMillisecond)->Iterations(3);

// One element with 80,000 attributes (about 870 KB): refused before the reader reads the tag.
void BM_OpenCrowdedWorkspace(benchmark::State& state) {
    constexpr int kAttributes = 80000;
    const QString path = Workspace().Path(QStringLiteral("crowded.qpf"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray tag = "<ROOT><NODE";
        // The names differ because XML forbids repeating an attribute in a tag. Each takes six
        // bytes plus its digits, from 7 for a0 to 11 for a79999, 868,890 in all.
        for (int i = 0; i < kAttributes; ++i) tag += " a" + QByteArray::number(i) + "=\"x\"";
        file.write(tag + "/></ROOT>");
    }
    TimeOpening(state, path);
    state.counters["attributes"] = kAttributes;
}
BENCHMARK(BM_OpenCrowdedWorkspace)->Unit(benchmark::kMillisecond)->Iterations(1);

// A workspace of many folders, each holding one file, so every folder opens.
void BM_OpenWideWorkspace(benchmark::State& state) {
    const int folders = static_cast<int>(state.range(0));
    const QString path = Workspace().Path(QStringLiteral("wide%1.qpf").arg(folders));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // This outer node becomes the single top-level item, and the folders written below are its
        // direct children, which the check after opening relies on.
        file.write("<ROOT><NODE label=\"Project\" folder=\"1\">\n");
        // One arg call fills both places: folder 3 is labelled d3 and holds /w/d3/f.c, a path that
        // is only text here.
        for (int f = 0; f < folders; ++f)
            file.write(QStringLiteral("<NODE label=\"d%1\" folder=\"1\"><NODE pathname=\"/w/d%1/f.c\" "
                                      "folder=\"0\"/></NODE>\n")
                           .arg(f)
                           .toUtf8());
        file.write("</NODE></ROOT>\n");
    }
    auto tree = ShownTree();
    for (auto _ : state) {
        tree->OpenWorkspace(path);
        QApplication::processEvents();
        state.PauseTiming();
        // Checked before closing, while the items still exist. Without it, a refused or partly
        // read file would pass for a fast result.
        if (tree->topLevelItemCount() != 1 || tree->GetRootItem()->childCount() != folders)
            state.SkipWithError("the workspace did not open whole");
        tree->CloseWorkspace();
        state.ResumeTiming();
    }
    state.counters["folders"] = folders;
}
BENCHMARK(BM_OpenWideWorkspace)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Answers message boxes with No at once, so that none waits for a user in an unattended run.
    // It is set before any benchmark starts.
    platform::SetMessageBoxHandler(
        [](const std::string&, const std::string&, unsigned) { return int(platform::IDNO); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
