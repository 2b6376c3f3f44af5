// The File Explorer in the program: filled at the first idle moment, opening its files through the
// open dispatcher (a file already open is brought forward), View > Refresh File System View and the
// File Properties dialog.
#include "FrameTestSupport.h"
#include "options/FileInfoDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"
#include "panes/SolutionBar.h"
#include "panes/SolutionBarProjTree.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/InotifyRoom.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

class FileExplorerFrameTest : public FrameWithDocumentsTest {
protected:
    void SetUp() override {
        FrameWithDocumentsTest::SetUp();
        ReleaseExplorerPanes();
        theApp.SetFirstIdlePending();
        ASSERT_TRUE(m_files.isValid());
        m_folder = QDir(m_files.path()).canonicalPath();
    }
    void TearDown() override {
        FrameWithDocumentsTest::TearDown();
        ReleaseExplorerPanes();
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        ASSERT_TRUE(testsupport::WriteFileData(m_folder + '/' + name, bytes));
    }
    // The item of a path, every folder on the way expanded from "/".
    static QTreeWidgetItem* ItemFor(const QString& path) {
        CFileSysTreeCtrl& tree = GetFileExplorer();
        QTreeWidgetItem* item = tree.topLevelItem(tree.topLevelItemCount() - 1);
        for (const QString& name : path.split('/', Qt::SkipEmptyParts)) {
            tree.expandItem(item);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; item && i < item->childCount() && !next; ++i)
                if (CFileSysTreeCtrl::GetItemData(item->child(i))->name == name.toUtf8())
                    next = item->child(i);
            item = next;
        }
        return item;
    }

    QTemporaryDir m_files;
    QString m_folder;
};

// The first idle moment shows the home folder open and selected; later ones add nothing.
TEST_F(FileExplorerFrameTest, TheFirstIdleMomentFillsTheTree) {
    SKIP_WITHOUT_INOTIFY();
    ShownFrame();
    CFileSysTreeCtrl& tree = GetFileExplorer();
    theApp.OnIdle(0);
    EXPECT_FALSE(theApp.IsFirstIdlePending());
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    QTreeWidgetItem* home = tree.topLevelItem(0);
    EXPECT_EQ(home->text(0), "Home");
    EXPECT_TRUE(home->isExpanded());
    EXPECT_EQ(tree.currentItem(), home);
    EXPECT_TRUE(tree.IsWatching());
    theApp.OnIdle(0);
    EXPECT_EQ(tree.topLevelItemCount(), 2);
}

// The window comes up before the tree's listing: idle moments before the main window's first paint
// leave the tree empty, that paint makes an idle moment of its own, and the one after it fills the tree.
TEST_F(FileExplorerFrameTest, TheTreeIsFilledOnlyAfterTheWindowIsFirstPainted) {
    SKIP_WITHOUT_INOTIFY();
    CMainFrame& frame = OpenFrame();
    theApp.OnIdle(0);
    EXPECT_TRUE(theApp.IsFirstIdlePending());
    EXPECT_EQ(GetFileExplorer().topLevelItemCount(), 0);

    frame.RestoreFrameState();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QExposeEvent expose(QRegion(frame.rect()));
    EXPECT_TRUE(theApp.IsIdleMessage(frame.windowHandle(), &expose));
    theApp.OnIdle(0);
    EXPECT_FALSE(theApp.IsFirstIdlePending());
    EXPECT_EQ(GetFileExplorer().topLevelItemCount(), 2);
    EXPECT_FALSE(theApp.IsIdleMessage(frame.windowHandle(), &expose)) << "a later paint is no idle moment";
}

// A file opens as a text document; opening it again brings its frame forward instead.
TEST_F(FileExplorerFrameTest, OpeningAFileTwiceBringsItsFrameForward) {
    Write("notes.txt", "hello");
    CMainFrame& frame = ShownFrame();
    theApp.OnIdle(0);
    CFileSysTreeCtrl& tree = GetFileExplorer();
    QTreeWidgetItem* item = ItemFor(m_folder + "/notes.txt");
    ASSERT_NE(item, nullptr);
    tree.setCurrentItem(item);
    EXPECT_TRUE(tree.OnCmdMsg(res::ID_FILE_OPEN, nullptr));
    Settle();
    auto* doc = qobject_cast<CQuireDoc*>(frame.MDIGetActive()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextOf(EditorOf(doc)), "hello");

    NewText("other");
    const int frames = theApp.GetChildFrames().size();
    EXPECT_TRUE(tree.OnCmdMsg(res::ID_FILE_OPEN, nullptr));
    Settle();
    EXPECT_EQ(theApp.GetChildFrames().size(), frames);
    EXPECT_EQ(frame.MDIGetActive()->GetActiveDocument(), doc);

    // Opened again while it is the active document, from the tree that has the keyboard: the keys
    // typed next go to the document, as after the first open.
    frame.ShowExplorerPane(CFileSysTreeCtrl::staticMetaObject);
    tree.setFocus();
    Settle();
    ASSERT_TRUE(tree.hasFocus());
    EXPECT_TRUE(tree.OnCmdMsg(res::ID_FILE_OPEN, nullptr));
    Settle();
    EXPECT_TRUE(ViewOf(doc)->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == ViewOf(doc));
}

// View > Refresh File System View brings the File Explorer forward and reads the open folders again.
TEST_F(FileExplorerFrameTest, RefreshFileSystemViewReadsTheOpenFolders) {
    Write("first", "1");
    CMainFrame& frame = ShownFrame();
    theApp.OnIdle(0);
    QTreeWidgetItem* folder = ItemFor(m_folder);
    ASSERT_NE(folder, nullptr);
    GetFileExplorer().expandItem(folder);
    ASSERT_EQ(folder->childCount(), 1);
    frame.GetSolutionBar()->ActivatePane(CSolutionBarProjTree::staticMetaObject);
    Write("second", "2");

    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_REFRESH_FILE_SYSTEM));
    EXPECT_EQ(frame.GetSolutionBar()->GetActivePaneKind(), PANEKIND_FILE);
    EXPECT_EQ(folder->childCount(), 2);
}

// Properties shows the File Properties dialog of the selected item over the tree.
TEST_F(FileExplorerFrameTest, PropertiesShowsTheFilePropertiesDialog) {
    Write("notes.txt", "hello");
    ShownFrame();
    theApp.OnIdle(0);
    CFileSysTreeCtrl& tree = GetFileExplorer();
    tree.setCurrentItem(ItemFor(m_folder + "/notes.txt"));
    QString shownName;
    DialogAnswerer answerer([&](QDialog& dialog) {
        if (qobject_cast<CFileInfoDialog*>(&dialog)) {
            shownName = dialog.findChild<QLineEdit*>(CFileInfoDialog::kNameName)->text();
            EXPECT_EQ(dialog.parentWidget(), &tree);
        }
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(tree.OnCmdMsg(res::ID_ITEM_PROPERTIES, nullptr));
    EXPECT_EQ(shownName, "notes.txt");
}

// The Project Explorer's Properties shows the same dialog for a file of the workspace.
TEST_F(FileExplorerFrameTest, TheProjectExplorersPropertiesShowsTheSameDialog) {
    Write("member.txt", "x");
    ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    QTreeWidgetItem* item = project.AddFile(m_folder + "/member.txt", project.GetRootItem(), 0, 0);
    ASSERT_NE(item, nullptr);
    project.SelectItem(item);
    QString shownName;
    DialogAnswerer answerer([&](QDialog& dialog) {
        if (qobject_cast<CFileInfoDialog*>(&dialog))
            shownName = dialog.findChild<QLineEdit*>(CFileInfoDialog::kNameName)->text();
        return int(QDialog::Rejected);
    });
    CCmdUI ui(res::ID_ITEM_PROPERTIES);
    ASSERT_TRUE(project.OnCmdMsg(res::ID_ITEM_PROPERTIES, &ui));
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_TRUE(project.OnCmdMsg(res::ID_ITEM_PROPERTIES, nullptr));
    EXPECT_EQ(shownName, "member.txt");
}

}  // namespace
