// The explorer bar in the main frame: its place in the left dock, its tabs following the View
// menu's pane switches.
#include "FrameTestSupport.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBar.h"
#include "resources/CommandIds.h"

#include <QTabWidget>

namespace {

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

    frame.GetExplorerBar()->close();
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

}  // namespace
