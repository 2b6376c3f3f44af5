// The File Explorer over real folders: what an expansion lists and in which order, what a refresh
// changes, the folder watcher following the selection, and the mouse, keys and commands that open
// files. The program around the tree is a host that records what it is asked.
#include "PaneTestSupport.h"
#include "panes/FileExplorerHost.h"
#include "panes/FileSysTreeCtrl.h"
#include "resources/CommandIds.h"
#include "tests/support/InotifyRoom.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/ScopedUnprivileged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

namespace {

using namespace std::chrono_literals;
using panestest::MenuShownBy;

constexpr int kWatchWaitMs = 5000;
// How long a change that must not reach the tree is given to reach it anyway.
constexpr auto kQuietWait = 300ms;
const QStringList kMenuEntries = {
    "Open", "Open As Hex", "", "Copy Filepath to Clipboard", "Open in File Manager", "", "Properties"};

class RecordingHost : public CFileExplorerHost {
public:
    void OpenFileAuto(const QString& path) override { opened << path; }
    void OpenFileAsHex(const QString& path) override { openedAsHex << path; }
    void ShowFileProperties(QWidget*, const QByteArray& path) override { properties << path; }

    QStringList opened;
    QStringList openedAsHex;
    QList<QByteArray> properties;
};

class FileExplorerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QFile::encodeName(QDir(m_dir.path()).canonicalPath());
        ASSERT_EQ(::chmod(m_root.constData(), 0755), 0);
        m_tree.SetHost(&m_host);
        m_tree.resize(500, 700);
        m_tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_tree));
        ASSERT_TRUE(m_tree.AddRootItems());
    }

    QByteArray PathOf(const QByteArray& name) const { return m_root + '/' + name; }
    void MakeFile(const QByteArray& name, const QByteArray& bytes = "x") const {
        const int fd = ::open(PathOf(name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << name.constData();
        ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
    }
    void MakeFolder(const QByteArray& name) const { ASSERT_EQ(::mkdir(PathOf(name).constData(), 0755), 0); }

    QTreeWidgetItem* TopItem(const QString& label) const {
        for (int i = 0; i < m_tree.topLevelItemCount(); ++i)
            if (m_tree.topLevelItem(i)->text(0) == label) return m_tree.topLevelItem(i);
        return nullptr;
    }
    static QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QByteArray& name) {
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            const ShellItemData* data = CFileSysTreeCtrl::GetItemData(parent->child(i));
            if (data && data->name == name) return parent->child(i);
        }
        return nullptr;
    }
    // The item of an absolute path, every folder on the way expanded from "/".
    QTreeWidgetItem* ItemFor(const QByteArray& path) {
        QTreeWidgetItem* item = TopItem(QStringLiteral("/"));
        for (const QByteArray& name : path.split('/')) {
            if (name.isEmpty()) continue;
            m_tree.expandItem(item);
            item = ChildNamed(item, name);
            if (!item) return nullptr;
        }
        return item;
    }
    // The fixture's folder (or one below it), expanded.
    QTreeWidgetItem* Expanded(const QByteArray& name = {}) {
        QTreeWidgetItem* item = ItemFor(name.isEmpty() ? m_root : PathOf(name));
        if (item) m_tree.expandItem(item);
        return item;
    }
    static QStringList Labels(const QTreeWidgetItem* item) {
        QStringList labels;
        for (int i = 0; i < item->childCount(); ++i) labels << item->child(i)->text(0);
        return labels;
    }
    static bool HasButton(const QTreeWidgetItem* item) {
        return item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
    }
    QPoint LabelCentre(QTreeWidgetItem* item) const {
        const QRect row = m_tree.visualItemRect(item);
        const int iconRight = row.left() + m_tree.iconSize().width() + 4;
        return {iconRight + m_tree.fontMetrics().horizontalAdvance(item->text(0)) / 2 + 2, row.center().y()};
    }
    void DoubleClick(QTreeWidgetItem* item) {
        m_tree.scrollToItem(item);
        // A person's double click: a click, then the second press that the system reports as the double
        // click.
        QTest::mouseClick(m_tree.viewport(), Qt::LeftButton, {}, LabelCentre(item));
        QTest::mouseDClick(m_tree.viewport(), Qt::LeftButton, {}, LabelCentre(item));
    }
    QStringList RightClick(const QPoint& pos) {
        return MenuShownBy([&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_tree.viewport()->mapToGlobal(pos));
            QApplication::sendEvent(m_tree.viewport(), &event);
        });
    }
    bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWatchWaitMs); }

    QTemporaryDir m_dir;
    QByteArray m_root;
    RecordingHost m_host;
    CFileSysTreeCtrl m_tree;
    testsupport::MessageBoxAnswerer m_messages;
};

TEST_F(FileExplorerTest, TheTopItemsAreTheHomeFolderAndTheRoot) {
    ASSERT_EQ(m_tree.topLevelItemCount(), 2);
    QTreeWidgetItem* home = m_tree.topLevelItem(0);
    EXPECT_EQ(home->text(0), "Home");
    EXPECT_EQ(m_tree.GetItemPath(home, true, false), qgetenv("HOME"));
    QTreeWidgetItem* root = m_tree.topLevelItem(1);
    EXPECT_EQ(root->text(0), "/");
    EXPECT_EQ(m_tree.GetItemPath(root, true, false), "/");
    EXPECT_TRUE(HasButton(root));
}

// Hidden names are left out; folders come first, then names in natural order without regard to
// case; only folders with something listed inside have an expand button.
TEST_F(FileExplorerTest, AnExpansionListsWhatShowsInOrder) {
    for (const char* folder :
         {"onlyfiles", "onlyfolders", "onlyfolders/inner", "empty", "hiddenonly", "Zeta"})
        MakeFolder(folder);
    for (const char* file : {"onlyfiles/a", "hiddenonly/.secret", "b.txt", "A10.txt", "a2.txt", ".hidden"})
        MakeFile(file);
    ASSERT_EQ(::mkfifo(PathOf("fifo").constData(), 0644), 0);

    QTreeWidgetItem* fixture = Expanded();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(Labels(fixture), (QStringList{"empty", "hiddenonly", "onlyfiles", "onlyfolders", "Zeta",
                                            "a2.txt", "A10.txt", "b.txt", "fifo"}));
    const struct {
        const char* name;
        bool button;
    } buttons[] = {{"empty", false}, {"hiddenonly", false}, {"onlyfiles", true}, {"onlyfolders", true},
                   {"Zeta", false},  {"a2.txt", false},     {"fifo", false}};
    for (const auto& expected : buttons)
        EXPECT_EQ(HasButton(ChildNamed(fixture, expected.name)), expected.button) << expected.name;
    EXPECT_TRUE(CFileSysTreeCtrl::IsFolderItem(ChildNamed(fixture, "Zeta")));
    EXPECT_FALSE(CFileSysTreeCtrl::IsFolderItem(ChildNamed(fixture, "fifo")));
}

// Symbolic links are listed as `ls` lists them: a link to a folder is a folder that opens, but one
// that leads back to a folder open higher on the same branch shows no children; a link to a file
// opens the file it leads to; a dangling link shows and says why it does not open.
TEST_F(FileExplorerTest, SymbolicLinksAreListedAndNeverFollowedIntoALoop) {
    MakeFolder("real");
    MakeFile("real/inside");
    MakeFile("target.txt");
    ASSERT_EQ(::symlink("real", PathOf("linked-folder").constData()), 0);
    ASSERT_EQ(::symlink("..", PathOf("real/up").constData()), 0);
    ASSERT_EQ(::symlink("target.txt", PathOf("linked-file").constData()), 0);
    ASSERT_EQ(::symlink("nowhere", PathOf("dangling").constData()), 0);

    QTreeWidgetItem* fixture = Expanded();
    EXPECT_EQ(Labels(fixture),
              (QStringList{"linked-folder", "real", "dangling", "linked-file", "target.txt"}));
    QTreeWidgetItem* linked = ChildNamed(fixture, "linked-folder");
    EXPECT_TRUE(CFileSysTreeCtrl::IsFolderItem(linked));
    ASSERT_TRUE(HasButton(linked));
    m_tree.expandItem(linked);
    EXPECT_EQ(Labels(linked), (QStringList{"up", "inside"}));
    QTreeWidgetItem* up = ChildNamed(linked, "up");
    EXPECT_TRUE(CFileSysTreeCtrl::IsFolderItem(up));
    EXPECT_FALSE(HasButton(up));
    m_tree.expandItem(up);
    EXPECT_EQ(up->childCount(), 0);
    m_tree.RefreshRoot();
    EXPECT_FALSE(HasButton(up));
    EXPECT_EQ(up->childCount(), 0);

    m_tree.setCurrentItem(ChildNamed(fixture, "linked-file"));
    EXPECT_TRUE(m_tree.OnCmdMsg(res::ID_FILE_OPEN, nullptr));
    EXPECT_EQ(m_host.opened, QStringList{QString::fromUtf8(PathOf("target.txt"))});

    m_tree.setCurrentItem(ChildNamed(fixture, "dangling"));
    EXPECT_TRUE(m_tree.OnCmdMsg(res::ID_FILE_OPEN, nullptr));
    EXPECT_EQ(m_host.opened.size(), 1);
    ASSERT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_messages.LastText()),
              QStringLiteral("Cannot open \"%1\": it is a symbolic link to \"nowhere\", which cannot be "
                             "reached: No such file or directory.")
                  .arg(PathOf("dangling")));
}

// A folder swapped for a link to a folder open higher on the branch is the link after a refresh:
// it shows no children and is never followed back up.
TEST_F(FileExplorerTest, AFolderSwappedForALinkIsTheLinkAfterARefresh) {
    MakeFolder("sub");
    MakeFile("sub/inside");
    QTreeWidgetItem* fixture = Expanded();
    m_tree.expandItem(ChildNamed(fixture, "sub"));
    ASSERT_EQ(::unlink(PathOf("sub/inside").constData()), 0);
    ASSERT_EQ(::rmdir(PathOf("sub").constData()), 0);
    ASSERT_EQ(::symlink(".", PathOf("sub").constData()), 0);
    m_tree.RefreshRoot();
    QTreeWidgetItem* sub = ChildNamed(fixture, "sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(HasButton(sub));
    m_tree.expandItem(sub);
    EXPECT_EQ(sub->childCount(), 0);
}

// A name's bytes are kept whatever they are: shown on one line with odd bytes as \xNN, opened by
// their own bytes where the program can hold them as text, refused with the reason where it cannot.
TEST_F(FileExplorerTest, NamesWithANewlineOrBytesThatAreNotUtf8ShowAndOpen) {
    MakeFile("new\nline.txt");
    MakeFile("bad\xFF.txt");
    QTreeWidgetItem* fixture = Expanded();
    EXPECT_EQ(Labels(fixture), (QStringList{"bad\\xFF.txt", "new\\x0Aline.txt"}));

    DoubleClick(ChildNamed(fixture, "new\nline.txt"));
    EXPECT_EQ(m_host.opened, QStringList{QString::fromUtf8(PathOf("new\nline.txt"))});

    m_tree.setCurrentItem(ChildNamed(fixture, "bad\xFF.txt"));
    EXPECT_TRUE(m_tree.OnCmdMsg(res::ID_FILE_OPEN, nullptr));
    EXPECT_EQ(m_host.opened.size(), 1);
    ASSERT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_TRUE(QString::fromStdString(m_messages.LastText())
                    .contains("bad\\xFF.txt\" cannot be opened: its name is not valid UTF-8"));
    EXPECT_TRUE(m_tree.OnCmdMsg(res::ID_ITEM_PROPERTIES, nullptr));
    EXPECT_EQ(m_host.properties, QList<QByteArray>{PathOf("bad\xFF.txt")});
    ::unlink(PathOf("bad\xFF.txt").constData());  // the temporary folder removes names as text
}

// A double click on a file's label opens it; on a folder's label it opens nothing and the folder
// opens or closes as usual. Enter opens the selected file.
TEST_F(FileExplorerTest, ADoubleClickOrEnterOpensAFile) {
    MakeFolder("sub");
    MakeFile("sub/inner");
    MakeFile("file.txt");
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* sub = ChildNamed(fixture, "sub");
    DoubleClick(sub);
    EXPECT_TRUE(sub->isExpanded());
    EXPECT_TRUE(m_host.opened.isEmpty());

    DoubleClick(ChildNamed(fixture, "file.txt"));
    EXPECT_EQ(m_host.opened, QStringList{QString::fromUtf8(PathOf("file.txt"))});
    m_tree.setCurrentItem(ChildNamed(sub, "inner"));
    QTest::keyClick(&m_tree, Qt::Key_Return);
    EXPECT_EQ(m_host.opened.last(), QString::fromUtf8(PathOf("sub/inner")));
}

// A pipe, socket or device would wait or read without end: it is refused with a message.
TEST_F(FileExplorerTest, OnlyRegularFilesOpen) {
    ASSERT_EQ(::mkfifo(PathOf("fifo").constData(), 0644), 0);
    QTreeWidgetItem* fixture = Expanded();
    m_tree.setCurrentItem(ChildNamed(fixture, "fifo"));
    for (framework::UINT id : {res::ID_FILE_OPEN, res::ID_FILE_OPEN_AS_HEX}) m_tree.OnCmdMsg(id, nullptr);
    EXPECT_TRUE(m_host.opened.isEmpty());
    EXPECT_TRUE(m_host.openedAsHex.isEmpty());
    ASSERT_EQ(m_messages.Boxes().size(), 2u);
    EXPECT_EQ(
        QString::fromStdString(m_messages.Boxes().front().text),
        QStringLiteral("Cannot open \"%1\": it is a named pipe, not a regular file.").arg(PathOf("fifo")));
}

// The menu's commands act on the selected file; Open, Open As Hex and Copy do nothing for a folder,
// Properties shows folders too.
TEST_F(FileExplorerTest, TheMenuCommandsActOnTheSelectedItem) {
    MakeFolder("sub");
    MakeFile("file.txt");
    QTreeWidgetItem* fixture = Expanded();
    m_tree.setCurrentItem(ChildNamed(fixture, "sub"));
    for (framework::UINT id :
         {res::ID_FILE_OPEN, res::ID_FILE_OPEN_AS_HEX, res::ID_EDIT_COPY_FILEPATH, res::ID_ITEM_PROPERTIES})
        EXPECT_TRUE(m_tree.OnCmdMsg(id, nullptr));
    EXPECT_TRUE(m_host.opened.isEmpty());
    EXPECT_TRUE(m_host.openedAsHex.isEmpty());
    EXPECT_EQ(m_host.properties, QList<QByteArray>{PathOf("sub")});

    m_tree.setCurrentItem(ChildNamed(fixture, "file.txt"));
    for (framework::UINT id : {res::ID_FILE_OPEN_AS_HEX, res::ID_EDIT_COPY_FILEPATH})
        EXPECT_TRUE(m_tree.OnCmdMsg(id, nullptr));
    EXPECT_EQ(m_host.openedAsHex, QStringList{QString::fromUtf8(PathOf("file.txt"))});
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(PathOf("file.txt")));
}

// Only a label brings up the menu, and its item becomes the selected one; an icon, the branches or
// the space below the rows do not. The label is the highlighted row right of the icon.
TEST_F(FileExplorerTest, TheMenuComesOnlyOverALabel) {
    MakeFile("a.txt");
    MakeFile("b.txt");
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* b = ChildNamed(fixture, "b.txt");
    m_tree.setCurrentItem(ChildNamed(fixture, "a.txt"));
    m_tree.scrollToItem(b);
    const QRect row = m_tree.visualItemRect(b);
    EXPECT_TRUE(RightClick(QPoint(row.left() + m_tree.iconSize().width() / 2, row.center().y())).isEmpty());
    EXPECT_TRUE(RightClick(QPoint(row.left() - 3, row.center().y())).isEmpty());
    EXPECT_TRUE(RightClick(QPoint(5, m_tree.viewport()->height() - 3)).isEmpty());
    EXPECT_EQ(m_tree.currentItem()->text(0), "a.txt");

    EXPECT_EQ(RightClick(LabelCentre(b)), kMenuEntries);
    EXPECT_EQ(m_tree.currentItem(), b);
    m_tree.setCurrentItem(ChildNamed(fixture, "a.txt"));
    EXPECT_EQ(RightClick(QPoint(m_tree.viewport()->width() - 2, row.center().y())), kMenuEntries);
    EXPECT_EQ(m_tree.currentItem(), b);
}

// A double click anywhere on the highlighted row right of the icon opens the file, as one on its text
// does; one on the icon does not.
TEST_F(FileExplorerTest, ADoubleClickRightOfTheTextOpensTheFile) {
    MakeFile("alpha note.txt");
    QTreeWidgetItem* item = ChildNamed(Expanded(), "alpha note.txt");
    m_tree.scrollToItem(item);
    const QRect row = m_tree.visualItemRect(item);
    const auto doubleClick = [&](const QPoint& at) {
        QTest::mouseClick(m_tree.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_tree.viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(QPoint(row.left() + m_tree.iconSize().width() / 2, row.center().y()));
    EXPECT_TRUE(m_host.opened.isEmpty());
    doubleClick(QPoint(LabelCentre(item).x() + m_tree.fontMetrics().horizontalAdvance(item->text(0)),
                       row.center().y()));
    EXPECT_EQ(m_host.opened, QStringList{QString::fromUtf8(PathOf("alpha note.txt"))});
}

// The keyboard brings up the menu of the selected item: the menu key or Shift+F10.
TEST_F(FileExplorerTest, TheKeyboardBringsUpTheMenu) {
    MakeFile("a.txt");
    m_tree.setCurrentItem(ChildNamed(Expanded(), "a.txt"));
    EXPECT_EQ(MenuShownBy([&] { QTest::keyClick(&m_tree, Qt::Key_F10, Qt::ShiftModifier); }), kMenuEntries);
    EXPECT_EQ(MenuShownBy([&] {
                  // What the window makes of the menu key.
                  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(),
                                          m_tree.viewport()->mapToGlobal(QPoint()));
                  QApplication::sendEvent(m_tree.viewport(), &event);
              }),
              kMenuEntries);
}

TEST_F(FileExplorerTest, ARefreshFollowsMadeDeletedAndRenamedNames) {
    for (const char* file : {"keep", "gone1", "gone2", "renamed", "case"}) MakeFile(file);
    QTreeWidgetItem* fixture = Expanded();
    ASSERT_EQ(Labels(fixture), (QStringList{"case", "gone1", "gone2", "keep", "renamed"}));
    for (const char* file : {"gone1", "gone2"}) ASSERT_EQ(::unlink(PathOf(file).constData()), 0);
    ASSERT_EQ(::rename(PathOf("renamed").constData(), PathOf("zz-renamed").constData()), 0);
    ASSERT_EQ(::rename(PathOf("case").constData(), PathOf("CASE").constData()), 0);
    MakeFile("new");
    MakeFolder("newfolder");

    m_tree.RefreshFolder(fixture, false);
    EXPECT_EQ(Labels(fixture), (QStringList{"newfolder", "CASE", "keep", "new", "zz-renamed"}));
}

// Without recursion, expanded sub-folders are closed and read again at their next expansion; with it
// they stay open and are read too. A folder that becomes empty loses its button, one that vanishes
// goes.
TEST_F(FileExplorerTest, ARefreshReadsOrResetsSubFolders) {
    for (const char* folder : {"sub", "emptied", "vanishing"}) MakeFolder(folder);
    for (const char* file : {"sub/one", "emptied/last", "vanishing/x"}) MakeFile(file);
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* sub = Expanded("sub");
    Expanded("vanishing");
    MakeFile("sub/two");
    ASSERT_EQ(::unlink(PathOf("emptied/last").constData()), 0);

    m_tree.RefreshRoot();
    EXPECT_TRUE(sub->isExpanded());
    EXPECT_EQ(Labels(sub), (QStringList{"one", "two"}));
    EXPECT_FALSE(HasButton(ChildNamed(fixture, "emptied")));

    ASSERT_EQ(::unlink(PathOf("vanishing/x").constData()), 0);
    ASSERT_EQ(::rmdir(PathOf("vanishing").constData()), 0);
    MakeFile("sub/three");
    m_tree.RefreshFolder(fixture, false);
    EXPECT_EQ(Labels(fixture), (QStringList{"emptied", "sub"}));
    EXPECT_FALSE(sub->isExpanded());
    EXPECT_EQ(sub->childCount(), 0);
    m_tree.expandItem(sub);
    EXPECT_EQ(Labels(sub), (QStringList{"one", "three", "two"}));
}

// The rows that went are taken out at once: the selected file among them makes its folder current,
// once, rather than each next row in turn; rows that stay keep their open folders and the selection
// below them.
TEST_F(FileExplorerTest, ARefreshRemovesStaleRowsWithTheSelectionInOnePass) {
    constexpr int kFiles = 60;
    MakeFolder("open");
    MakeFile("open/inner");
    for (int i = 0; i < kFiles; ++i) MakeFile("f" + QByteArray::number(i));
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* open = Expanded("open");
    m_tree.setCurrentItem(ChildNamed(fixture, "f10"));
    for (int i = 10; i < 50; ++i) ASSERT_EQ(::unlink(PathOf("f" + QByteArray::number(i)).constData()), 0);
    int currentChanges = 0;
    QObject::connect(&m_tree, &QTreeWidget::currentItemChanged, [&] { ++currentChanges; });

    m_tree.RefreshRoot();
    EXPECT_EQ(fixture->childCount(), 1 + kFiles - 40);
    EXPECT_EQ(m_tree.currentItem(), fixture);
    EXPECT_EQ(currentChanges, 1);
    EXPECT_TRUE(open->isExpanded());

    QTreeWidgetItem* inner = ChildNamed(open, "inner");
    m_tree.setCurrentItem(inner);
    ASSERT_EQ(::unlink(PathOf("f5").constData()), 0);
    currentChanges = 0;
    m_tree.RefreshRoot();
    EXPECT_EQ(ChildNamed(fixture, "f5"), nullptr);
    EXPECT_TRUE(open->isExpanded());
    EXPECT_EQ(m_tree.currentItem(), inner);
    EXPECT_EQ(currentChanges, 0);
}

// Nothing is shown and nothing is said for a folder this user may not read.
TEST_F(FileExplorerTest, AFolderThatCannotBeReadShowsNoChildren) {
    MakeFolder("locked");
    MakeFile("locked/inside");
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* locked = ChildNamed(fixture, "locked");
    ASSERT_TRUE(HasButton(locked));
    ASSERT_EQ(::chmod(PathOf("locked").constData(), 0), 0);
    {
        testsupport::ScopedUnprivileged user;
        m_tree.expandItem(locked);
        EXPECT_EQ(locked->childCount(), 0);
        m_tree.RefreshFolder(fixture, false);
        m_tree.RefreshFolder(locked, false);
    }
    ::chmod(PathOf("locked").constData(), 0755);
    EXPECT_EQ(locked->childCount(), 0);
    EXPECT_FALSE(HasButton(locked));
    EXPECT_TRUE(m_messages.Boxes().empty());
}

// Selecting a file watches the folder that holds it; names made there appear on their own. The file
// deleted outside the program goes, and the selection that moves meanwhile leaves the watch as it is.
TEST_F(FileExplorerTest, TheWatcherFollowsTheSelectedFilesFolder) {
    SKIP_WITHOUT_INOTIFY();
    MakeFile("selected");
    MakeFile("other");
    QTreeWidgetItem* fixture = Expanded();
    m_tree.setCurrentItem(ChildNamed(fixture, "selected"));
    ASSERT_TRUE(m_tree.IsWatching());
    EXPECT_EQ(m_tree.GetWatchedItem(), fixture);

    MakeFile("made");
    EXPECT_TRUE(WaitFor([&] { return ChildNamed(fixture, "made") != nullptr; }));
    ASSERT_EQ(::unlink(PathOf("selected").constData()), 0);
    EXPECT_TRUE(WaitFor([&] { return ChildNamed(fixture, "selected") == nullptr; }));
    EXPECT_TRUE(m_tree.IsWatching());
    EXPECT_EQ(m_tree.GetWatchedItem(), fixture);
    MakeFile("after");
    EXPECT_TRUE(WaitFor([&] { return ChildNamed(fixture, "after") != nullptr; }));
}

// A selected folder that is empty shows no button; a name made in it brings the button, and the
// folder's expansion lists the name.
TEST_F(FileExplorerTest, AWatchedEmptyFolderShowsNamesMadeInIt) {
    SKIP_WITHOUT_INOTIFY();
    MakeFolder("empty");
    QTreeWidgetItem* empty = ChildNamed(Expanded(), "empty");
    ASSERT_FALSE(HasButton(empty));
    m_tree.setCurrentItem(empty);
    ASSERT_EQ(m_tree.GetWatchedItem(), empty);

    MakeFile("empty/made");
    EXPECT_TRUE(WaitFor([&] { return HasButton(empty); }));
    m_tree.expandItem(empty);
    EXPECT_EQ(Labels(empty), QStringList{"made"});
}

// The watched folder deleted outside the program: its items go at once, the folder's own item at the
// next refresh of the folder that held it.
TEST_F(FileExplorerTest, AWatchedFolderThatIsDeletedEmptiesAndGoesAtTheNextRefresh) {
    SKIP_WITHOUT_INOTIFY();
    MakeFolder("doomed");
    MakeFile("doomed/a");
    MakeFile("doomed/b");
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* doomed = Expanded("doomed");
    m_tree.setCurrentItem(ChildNamed(doomed, "a"));
    ASSERT_EQ(m_tree.GetWatchedItem(), doomed);
    for (const char* file : {"doomed/a", "doomed/b"}) ASSERT_EQ(::unlink(PathOf(file).constData()), 0);
    ASSERT_EQ(::rmdir(PathOf("doomed").constData()), 0);
    EXPECT_TRUE(WaitFor([&] { return doomed->childCount() == 0; }));
    m_tree.RefreshFolder(fixture, false);
    EXPECT_EQ(ChildNamed(fixture, "doomed"), nullptr);
    EXPECT_TRUE(m_messages.Boxes().empty());
}

// The watched folder deleted and made again: the ended watch is no longer taken as running, and the
// folder, emptied by the failed read, is read again at its next expansion and watched at the next
// selection in it.
TEST_F(FileExplorerTest, AWatchedFolderDeletedAndMadeAgainIsReadAndWatchedAgain) {
    SKIP_WITHOUT_INOTIFY();
    MakeFolder("again");
    MakeFile("again/a");
    QTreeWidgetItem* again = Expanded("again");
    m_tree.setCurrentItem(ChildNamed(again, "a"));
    ASSERT_EQ(m_tree.GetWatchedItem(), again);
    ASSERT_EQ(::unlink(PathOf("again/a").constData()), 0);
    ASSERT_EQ(::rmdir(PathOf("again").constData()), 0);
    EXPECT_TRUE(WaitFor([&] { return again->childCount() == 0 && !m_tree.IsWatching(); }));

    MakeFolder("again");
    MakeFile("again/b");
    m_tree.collapseItem(again);
    m_tree.expandItem(again);
    ASSERT_EQ(Labels(again), QStringList{"b"});
    m_tree.setCurrentItem(ChildNamed(again, "b"));
    EXPECT_TRUE(m_tree.IsWatching());
    MakeFile("again/c");
    EXPECT_TRUE(WaitFor([&] { return ChildNamed(again, "c") != nullptr; }));
}

// Expanding or collapsing any folder stops the watcher until the selection changes.
TEST_F(FileExplorerTest, ExpandingStopsTheWatcher) {
    SKIP_WITHOUT_INOTIFY();
    MakeFolder("sub");
    MakeFile("sub/inner");
    QTreeWidgetItem* fixture = Expanded();
    m_tree.setCurrentItem(fixture);
    ASSERT_TRUE(m_tree.IsWatching());
    m_tree.expandItem(ChildNamed(fixture, "sub"));
    EXPECT_FALSE(m_tree.IsWatching());
    m_tree.setCurrentItem(ChildNamed(fixture, "sub"));
    EXPECT_TRUE(m_tree.IsWatching());
}

// Contents and permissions are no names: no refresh (which would close the open sub-folder) follows;
// a new name does refresh.
TEST_F(FileExplorerTest, AttributeChangesAloneDoNotRefresh) {
    SKIP_WITHOUT_INOTIFY();
    MakeFolder("sub");
    MakeFile("sub/inner");
    MakeFile("file");
    QTreeWidgetItem* fixture = Expanded();
    QTreeWidgetItem* sub = Expanded("sub");
    m_tree.setCurrentItem(fixture);
    ASSERT_TRUE(m_tree.IsWatching());

    MakeFile("file", "new contents");
    ASSERT_EQ(::chmod(PathOf("file").constData(), 0600), 0);
    MakeFile("sub/deeper");
    std::this_thread::sleep_for(kQuietWait);
    QApplication::processEvents();
    EXPECT_TRUE(sub->isExpanded());

    MakeFile("named");
    EXPECT_TRUE(WaitFor([&] { return ChildNamed(fixture, "named") != nullptr; }));
    EXPECT_FALSE(sub->isExpanded());
}

// A report of a watch that has since been replaced does not refresh the folder watched now.
TEST_F(FileExplorerTest, AReportOfAnEarlierWatchIsIgnored) {
    SKIP_WITHOUT_INOTIFY();
    MakeFolder("first");
    MakeFolder("second");
    MakeFile("first/a");
    MakeFile("second/b");
    QTreeWidgetItem* first = Expanded("first");
    QTreeWidgetItem* second = Expanded("second");
    m_tree.setCurrentItem(ChildNamed(first, "a"));
    ASSERT_TRUE(m_tree.IsWatching());

    MakeFile("second/unseen");
    MakeFile("first/reported");
    std::this_thread::sleep_for(kQuietWait);  // the first watch posts its report meanwhile
    m_tree.setCurrentItem(ChildNamed(second, "b"));
    ASSERT_EQ(m_tree.GetWatchedItem(), second);
    std::this_thread::sleep_for(kQuietWait);
    QApplication::processEvents();
    EXPECT_EQ(Labels(second), QStringList{"b"});
    EXPECT_EQ(Labels(first), QStringList{"a"});
}

}  // namespace
