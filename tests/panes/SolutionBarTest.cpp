// The explorer bar: its four tabs made from the panes' accessors, the caption that follows the
// tab, the strip of the active pane and the folder commands' states.
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"
#include "panes/SolutionBar.h"
#include "panes/SolutionBarList.h"
#include "panes/SolutionBarProjTree.h"
#include "panes/SolutionBarTemplateTree.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <array>
#include <memory>

namespace {

// Takes the frame's place as the bar's host: it answers from plain fields that a test can set, and
// counts the position reports. A field that affects how the bar is built has to be set before
// MakeBar, because Create receives this object there.
class PaneSwitches : public CExplorerBarHost {
public:
    bool IsPaneShown(ExplorerPaneId pane) const override { return shown[pane]; }
    int GetSelectedExplorerTab() const override { return selected; }
    void OnHiddenPositionChange() override { ++hiddenMoves; }

    // Indexed by ExplorerPaneId, with one initialiser for each of four panes. If PANE_COUNT grew,
    // the extra elements would start as false and those panes would count as hidden.
    std::array<bool, PANE_COUNT> shown = {true, true, true, true};
    int selected = 0;
    int hiddenMoves = 0;
};

// Builds a bar on demand over panes that live outside it. The panes are shared by the whole
// program, so they are released before and after each test to keep a workspace or tree item from
// leaking into the next one. m_switches is declared before m_bar and so outlives the bar that
// holds its address.
class SolutionBarTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseExplorerPanes(); }
    void TearDown() override {
        // The bar goes before the panes, so that no tab still refers to a pane when the panes are
        // released.
        m_bar.reset();
        ReleaseExplorerPanes();
    }
    // Must run before TabLabels or Enabled, which use m_bar unchecked. The bar is given a real
    // size and shown, because isVisible() stays false for children of a hidden window and the
    // strip positions need a finished layout.
    CSolutionBar& MakeBar() {
        m_bar = std::make_unique<CSolutionBar>();
        EXPECT_TRUE(m_bar->Create(&m_switches));
        m_bar->resize(300, 400);
        m_bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_bar.get()));
        return *m_bar;
    }
    QStringList TabLabels() const {
        QStringList labels;
        for (int i = 0; i < m_bar->GetTabCtrl()->count(); ++i) labels << m_bar->GetTabCtrl()->tabText(i);
        return labels;
    }
    // False has two causes: the bar does not handle the command, or it handles it and leaves it
    // disabled. A test that expects false cannot tell them apart, so it should also expect true in
    // another state, as the folder command test does.
    bool Enabled(framework::UINT id) {
        CCmdUI ui(id);
        return m_bar->OnCmdMsg(id, &ui) && ui.IsEnabled();
    }

    PaneSwitches m_switches;
    std::unique_ptr<CSolutionBar> m_bar;
};

TEST_F(SolutionBarTest, HoldsTheFourPanesMadeByTheirAccessors) {
    CSolutionBar& bar = MakeBar();
    EXPECT_EQ(TabLabels(),
              (QStringList{"File Explorer", "Project Explorer", "Code Library", "List Explorer"}));
    QTabWidget* tabs = bar.GetTabCtrl();
    // Addresses are compared, so the tab page has to be the very object the accessor returns, not
    // another pane of the same class.
    EXPECT_EQ(tabs->widget(0), &GetFileExplorer());
    EXPECT_EQ(tabs->widget(1), &GetProjectExplorer());
    EXPECT_EQ(tabs->widget(2), &GetCodeLibrary());
    EXPECT_EQ(tabs->widget(3), &GetListExplorer());
    for (int i = 0; i < tabs->count(); ++i) EXPECT_FALSE(tabs->tabIcon(i).isNull());
    EXPECT_EQ(bar.GetListSelector()->count(), 3);
    EXPECT_EQ(bar.GetListSelector()->itemText(0), "HTML Tags");
    EXPECT_EQ(bar.GetListSelector()->itemText(2), "Ascii Codes");
}

// Each tab shows its own strip and the caption takes its label; the Code Library has none and
// its pane starts at the top of the bar.
TEST_F(SolutionBarTest, SwitchingTabsChangesTheCaptionAndTheStrip) {
    struct Case {
        int tab;
        const char* caption;
        int kind;
        bool workspace, refresh, list;
    };
    // The order matters. The host selects tab 0, so starting with tab 1 makes the first step a
    // real change, and no later step repeats the current tab; QTabWidget sends no change signal
    // for an index that is already current. Ending on tab 2 leaves the Code Library laid out for
    // the measurement after the loop.
    const Case cases[] = {
        {1, "Project Explorer", PANEKIND_PROJECT, true, false, false},
        {0, "File Explorer", PANEKIND_FILE, false, true, false},
        {3, "List Explorer", PANEKIND_LIST, false, false, true},
        {2, "Code Library", PANEKIND_OTHER, false, false, false},
    };
    CSolutionBar& bar = MakeBar();
    // Taken before the loop, while the File Explorer is the selected tab and its strip is above
    // it.
    const int stripTop = GetFileExplorer().mapTo(&bar, QPoint(0, 0)).y();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        bar.GetTabCtrl()->setCurrentIndex(c.tab);
        // Layout changes are posted as events, so they are delivered before visibility and
        // position are read.
        QApplication::processEvents();
        EXPECT_EQ(bar.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(bar.GetActivePaneKind(), c.kind);
        EXPECT_EQ(bar.GetWorkspaceToolBar()->isVisible(), c.workspace);
        EXPECT_EQ(bar.GetRefreshToolBar()->isVisible(), c.refresh);
        EXPECT_EQ(bar.GetListSelector()->isVisible(), c.list);
    }
    const int libraryTop = GetCodeLibrary().mapTo(&bar, QPoint(0, 0)).y();
    // y grows downwards, so the difference is positive when the Code Library starts higher than
    // the File Explorer did. It must gain at least the height of the strip it lacks.
    EXPECT_GE(stripTop - libraryTop, CSolutionBar::kStripHeight);
}

// Each command is taken through three states: no workspace, a workspace on the project tab, and
// the same workspace with the Code Library in front. The last two lines of the loop return to tab
// 1 and close the workspace, so the next command starts from the first state again.
TEST_F(SolutionBarTest, FolderCommandsNeedAWorkspaceAndAPaneOtherThanTheCodeLibrary) {
    CSolutionBar& bar = MakeBar();
    bar.GetTabCtrl()->setCurrentIndex(1);
    for (framework::UINT id :
         {res::ID_WORKSPACE_ADD_FOLDER, res::ID_WORKSPACE_DELETE_FOLDER, res::ID_WORKSPACE_RENAME_FOLDER}) {
        EXPECT_FALSE(Enabled(id)) << id;
        GetProjectExplorer().NewWorkspace({});
        EXPECT_TRUE(Enabled(id)) << id;
        bar.GetTabCtrl()->setCurrentIndex(2);
        EXPECT_FALSE(Enabled(id)) << id;
        bar.GetTabCtrl()->setCurrentIndex(1);
        GetProjectExplorer().CloseWorkspace();
    }
}

TEST_F(SolutionBarTest, TheWorkspaceButtonAddsAFolderUnderTheSelectedOne) {
    CSolutionBar& bar = MakeBar();
    bar.GetTabCtrl()->setCurrentIndex(1);
    CSolutionBarProjTree& tree = GetProjectExplorer();
    tree.NewWorkspace({});
    tree.setCurrentItem(tree.GetRootItem());
    // Brings the button's state up to date with the open workspace. It has to come before
    // trigger(), which does nothing on a disabled action.
    bar.OnIdleUpdateCmdUI();
    QAction* add = bar.GetWorkspaceToolBar()->actions().value(0);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isEnabled());
    add->trigger();
    ASSERT_EQ(tree.GetRootItem()->childCount(), 1);
    EXPECT_EQ(tree.GetRootItem()->child(0)->text(0), "New Folder");
    // The new folder is left with its edit field open, so the user can type a name over "New
    // Folder" at once.
    EXPECT_NE(tree.GetEditControl(), nullptr);
}

TEST_F(SolutionBarTest, PanesThatTheFrameHidesHaveNoTab) {
    // Set before MakeBar, so the bar is built without this tab and the later ones move up: the
    // Project Explorer has index 0 here, not 1. Code that looks for a pane must use indexOf, not
    // the pane's number.
    m_switches.shown[PANE_FILE_EXPLORER] = false;
    CSolutionBar& bar = MakeBar();
    EXPECT_EQ(TabLabels(), (QStringList{"Project Explorer", "Code Library", "List Explorer"}));
    EXPECT_EQ(bar.GetTabCtrl()->indexOf(&GetProjectExplorer()), 0);
    // The pane returns to its usual place before the others, not at the end, and becomes the
    // current tab, which the caption shows.
    bar.ShowPane(PANE_FILE_EXPLORER, true, 0);
    EXPECT_EQ(TabLabels().first(), "File Explorer");
    EXPECT_EQ(bar.windowTitle(), "File Explorer");
    bar.ShowPane(PANE_CODE_LIBRARY, false, 0);
    EXPECT_FALSE(TabLabels().contains("Code Library"));
    EXPECT_TRUE(bar.ActivatePane(CSolutionBarProjTree::staticMetaObject));
    EXPECT_EQ(bar.windowTitle(), "Project Explorer");
    // A pane without a tab cannot be activated, and the call reports this by returning false.
    EXPECT_FALSE(bar.ActivatePane(CSolutionBarTemplateTree::staticMetaObject));
}

// The panes belong to the program, not to the bar that shows them.
TEST_F(SolutionBarTest, ThePanesOutliveTheBar) {
    // Qt deletes a widget's children with it, so the bar has to let go of its pages before it is
    // destroyed. The open workspace is the stronger proof: a newly made pane could land on the
    // same address but would have no workspace.
    MakeBar();
    CSolutionBarProjTree* tree = &GetProjectExplorer();
    tree->NewWorkspace({});
    m_bar.reset();
    EXPECT_EQ(&GetProjectExplorer(), tree);
    EXPECT_TRUE(tree->IsWorkspaceOpen());
    MakeBar();
    EXPECT_EQ(m_bar->GetTabCtrl()->widget(1), tree);
}

TEST_F(SolutionBarTest, APositionChangeWhileHiddenIsReported) {
    CSolutionBar& bar = MakeBar();
    bar.hide();
    bar.resize(200, 300);
    // A lower bound, since one change may be reported more than once.
    EXPECT_GE(m_switches.hiddenMoves, 1);
}

}  // namespace
