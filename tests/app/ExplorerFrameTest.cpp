// The explorer bar in the main frame: its place in the left dock, its tabs following the View
// menu's pane switches.
#include "FrameTestSupport.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBar.h"
#include "panes/SolutionBarProjTree.h"
#include "panes/SolutionBarTemplateTree.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"

#include <QFileDialog>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace {

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

class ExplorerFrameTest : public FrameWithDocumentsTest {
protected:
    void SetUp() override {
        FrameWithDocumentsTest::SetUp();
        ReleaseExplorerPanes();
    }
    void TearDown() override {
        FrameWithDocumentsTest::TearDown();
        ReleaseExplorerPanes();
    }
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteFileData(path, bytes));
        return path;
    }
    // Answers the next file dialog with the path (empty: cancels it).
    static ModalDialogRunner AnswerFileDialog(const QString& path) {
        return [path](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (!files || path.isEmpty()) return int(QDialog::Rejected);
            files->selectFile(path);
            return int(QDialog::Accepted);
        };
    }
    // The actions of the popup menu that a right click on the item brings up; empty when none.
    static QStringList RightClickMenu(CSolutionBarProjTree& tree, QTreeWidgetItem* item) {
        QStringList shown;
        QTimer::singleShot(50, [&shown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        shown << action->text() + (action->isEnabled() ? "" : " (off)");
                menu->close();
            }
        });
        QTest::mousePress(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(item).center());
        QTest::qWait(100);
        return shown;
    }
    static QStringList TabLabels(CMainFrame& frame) {
        QStringList labels;
        QTabWidget* tabs = frame.GetSolutionBar()->GetTabCtrl();
        for (int i = 0; i < tabs->count(); ++i) labels << tabs->tabText(i);
        return labels;
    }
};

TEST_F(ExplorerFrameTest, TheLeftDockIsTheExplorerBarWithItsFourTabs) {
    CMainFrame& frame = ShownFrame();
    CSolutionBar* bar = frame.GetSolutionBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame.dockWidgetArea(bar), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(TabLabels(frame),
              (QStringList{"File Explorer", "Project Explorer", "Code Library", "List Explorer"}));
    EXPECT_EQ(bar->windowTitle(), "File Explorer");
    EXPECT_EQ(bar->GetActivePaneKind(), PANEKIND_FILE);
}

// Each pane switched on again goes in as the first tab, so Show All Windows puts the List
// Explorer first; a pane switched off loses its tab.
TEST_F(ExplorerFrameTest, PaneSwitchesAddAndRemoveTabs) {
    CMainFrame& frame = ShownFrame();
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_CODE_LIBRARY));
    EXPECT_EQ(TabLabels(frame), (QStringList{"File Explorer", "Project Explorer", "List Explorer"}));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_CODE_LIBRARY));
    EXPECT_EQ(TabLabels(frame).first(), "Code Library");
    EXPECT_EQ(frame.GetSolutionBar()->windowTitle(), "Code Library");

    frame.GetSolutionBar()->close();
    for (framework::UINT id : {res::ID_VIEW_FILE_EXPLORER, res::ID_VIEW_PROJECT_EXPLORER,
                               res::ID_VIEW_CODE_LIBRARY, res::ID_VIEW_LIST_EXPLORER})
        frame.IsCommandEnabled(id);
    EXPECT_TRUE(TabLabels(frame).isEmpty());
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_SHOW_ALL_WINDOWS));
    Settle();
    EXPECT_EQ(TabLabels(frame),
              (QStringList{"List Explorer", "Code Library", "Project Explorer", "File Explorer"}));
    EXPECT_EQ(frame.GetSolutionBar()->windowTitle(), "List Explorer");
}

// The frame starts an empty workspace, and every document that loads joins it.
TEST_F(ExplorerFrameTest, ALoadedDocumentJoinsTheWorkspaceStartedWithTheFrame) {
    ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    ASSERT_TRUE(project.IsWorkspaceOpen());
    EXPECT_EQ(project.GetRootItem()->text(0), "Project");
    const QString path = Write("a.txt", "hello\n");
    auto* doc = qobject_cast<CQuireDoc*>(theApp.OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    QTreeWidgetItem* item = project.FindFileItem(path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), project.GetRootItem());
    EXPECT_EQ(CBaseTreeCtrl::GetItemData(item)->nEncoding, doc->GetEncoding());
    EXPECT_EQ(project.GetRootItem()->text(0), "Project*");
}

// Saving a document puts it into the open workspace too, so one that was open before the workspace
// was started joins it when it is saved.
TEST_F(ExplorerFrameTest, ASavedDocumentJoinsTheWorkspaceOpenAtThatTime) {
    CMainFrame& frame = ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    const QString path = Write("c.txt", "text\n");
    auto* doc = qobject_cast<CQuireDoc*>(theApp.OpenDocumentFile(path));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(project.NewWorkspace({}));
    ASSERT_EQ(project.FindFileItem(path), nullptr);
    doc->GetFirstTextView()->GetScintilla().AddText("x");
    Settle();
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsModified());
    QTreeWidgetItem* item = project.FindFileItem(path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), project.GetRootItem());
}

TEST_F(ExplorerFrameTest, DoubleClickingAFileOpensItOnceAndThenBringsItForward) {
    CMainFrame& frame = ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    frame.ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
    const QString path = Write("b.txt", "text\n");
    QTreeWidgetItem* item = project.AddFile(path, project.GetRootItem(), ITEMTYPE_TEXT, ENCODING_AUTO);
    Settle();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        project.setFocus();
        QTest::mouseDClick(project.viewport(), Qt::LeftButton, {}, project.visualItemRect(item).center());
        Settle();
        EXPECT_EQ(theApp.GetChildFrames().size(), 1);
        // The keys typed next go to the document, also when it was open already.
        ASSERT_NE(frame.MDIGetActive(), nullptr);
        CView* view = frame.MDIGetActive()->GetActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view == QApplication::focusWidget() || view->isAncestorOf(QApplication::focusWidget()));
    }
    ASSERT_NE(frame.GetActiveDocument(), nullptr);
    EXPECT_EQ(frame.GetActiveDocument()->GetPathName(), path);
}

// Files have Open, Remove and Properties; folders and empty space have no menu.
TEST_F(ExplorerFrameTest, TheContextMenuShowsOnlyOverFiles) {
    CMainFrame& frame = ShownFrame();
    frame.ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
    CSolutionBarProjTree& project = GetProjectExplorer();
    QTreeWidgetItem* file =
        project.AddFile(Write("c.txt", "x"), project.GetRootItem(), ITEMTYPE_TEXT, ENCODING_AUTO);
    Settle();
    EXPECT_EQ(RightClickMenu(project, file), (QStringList{"&Open", "&Remove", "&Properties"}));
    EXPECT_EQ(project.GetSelectedItem(), file);
    EXPECT_TRUE(RightClickMenu(project, project.GetRootItem()).isEmpty());
}

TEST_F(ExplorerFrameTest, WorkspaceCommandsSaveOpenAndStartWorkspaces) {
    CMainFrame& frame = ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    project.AddFile("/w/a.c", nullptr, ITEMTYPE_TEXT, ENCODING_AUTO);
    const QString saved = m_dir.filePath("demo.qpf");
    {
        DialogAnswerer answer(AnswerFileDialog(saved));
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_SAVE_WORKSPACE));
    }
    EXPECT_EQ(project.GetWorkspacePath(), saved);
    EXPECT_EQ(project.GetRootItem()->text(0), "Project [demo]");

    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_PROJECT_EXPLORER));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_NEW_WORKSPACE));
    EXPECT_TRUE(frame.IsPaneShown(PANE_PROJECT_EXPLORER));
    EXPECT_EQ(project.GetRootItem()->text(0), "Project");
    EXPECT_EQ(project.FindFileItem("/w/a.c"), nullptr);

    frame.GetSolutionBar()->GetTabCtrl()->setCurrentWidget(&GetCodeLibrary());
    {
        DialogAnswerer answer(AnswerFileDialog(saved));
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_OPEN_WORKSPACE));
    }
    EXPECT_EQ(project.GetWorkspacePath(), saved);
    EXPECT_NE(project.FindFileItem("/w/a.c"), nullptr);
    EXPECT_EQ(frame.GetSolutionBar()->windowTitle(), "Project Explorer");

    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_CLOSE_WORKSPACE));
    EXPECT_FALSE(project.IsWorkspaceOpen());
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_WORKSPACE_ADD_FOLDER));
}

// The folder commands of File > Workspace bring the Project Explorer forward first.
TEST_F(ExplorerFrameTest, AddFolderFromTheMenuBringsTheProjectExplorerForward) {
    CMainFrame& frame = ShownFrame();
    frame.GetSolutionBar()->GetTabCtrl()->setCurrentWidget(&GetCodeLibrary());
    CSolutionBarProjTree& project = GetProjectExplorer();
    project.SelectItem(project.GetRootItem());
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_WORKSPACE_ADD_FOLDER));
    EXPECT_EQ(frame.GetSolutionBar()->GetActivePaneKind(), PANEKIND_PROJECT);
    EXPECT_TRUE(frame.GetSolutionBar()->GetWorkspaceToolBar()->isVisible());
    ASSERT_EQ(project.GetRootItem()->childCount(), 1);
    EXPECT_EQ(project.GetRootItem()->child(0)->text(0), "New Folder");
}

// With the Project Explorer switched off, or the whole bar closed, a folder command switches it on
// first: the new folder's name is typed where the user sees it.
TEST_F(ExplorerFrameTest, AFolderCommandShowsAProjectExplorerThatIsOff) {
    CMainFrame& frame = ShownFrame();
    CSolutionBarProjTree& project = GetProjectExplorer();
    for (const bool closeBar : {false, true}) {
        SCOPED_TRACE(closeBar);
        if (closeBar)
            frame.GetSolutionBar()->close();
        else
            EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_PROJECT_EXPLORER));
        Settle();
        ASSERT_FALSE(project.isVisible());
        project.SelectItem(project.GetRootItem());
        const int folders = project.GetRootItem()->childCount();
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_WORKSPACE_ADD_FOLDER));
        EXPECT_TRUE(project.isVisible());
        EXPECT_EQ(frame.GetSolutionBar()->GetActivePaneKind(), PANEKIND_PROJECT);
        EXPECT_EQ(project.GetRootItem()->childCount(), folders + 1);
        Settle();
        EXPECT_TRUE(frame.IsPaneShown(PANE_PROJECT_EXPLORER));
    }
}

// A workspace opened through the open dispatcher (command line, drop, a double click in the File
// Explorer) shows the Project Explorer, also when it was switched off.
TEST_F(ExplorerFrameTest, AWorkspaceFileOpenedShowsAProjectExplorerThatIsOff) {
    CMainFrame& frame = ShownFrame();
    const QString path = Write("shown.qpf", "<ROOT/>");
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_PROJECT_EXPLORER));
    Settle();
    ASSERT_FALSE(GetProjectExplorer().isVisible());
    theApp.OpenDocumentFile(path);
    Settle();
    EXPECT_EQ(GetProjectExplorer().GetWorkspacePath(), path);
    EXPECT_TRUE(GetProjectExplorer().isVisible());
    EXPECT_EQ(frame.GetSolutionBar()->GetActivePaneKind(), PANEKIND_PROJECT);
}

}  // namespace
