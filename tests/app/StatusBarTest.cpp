// The status bar as documents come and go: the caret panes show the activated document's caret at
// once, and a message in the first pane gives way to "Ready".
#include "FrameTestSupport.h"
#include "resources/StringTable.h"

#include <QStatusBar>
#include <QStatusTipEvent>

using apptest::FrameWithDocumentsTest;

namespace {

using Sci = QsciScintillaBase;

class StatusBarTest : public FrameWithDocumentsTest {
protected:
    static std::string Pane(const CMainFrame& frame, int pane) {
        return frame.GetStatusPaneText(pane).toStdString();
    }
};

TEST_F(StatusBarTest, CaretPanesShowTheActivatedDocumentsCaret) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* first = NewText("ab\ncdef\n");
    EditorOf(first).GotoPos(6);
    CQuireDoc* second = NewText("x\n");
    EditorOf(second).Call(Sci::SCI_SETOVERTYPE, 1);
    const auto activate = [&](CQuireDoc* doc) {
        frame.MDIActivate(FrameOf(doc));
        Settle();
    };
    activate(first);
    EXPECT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  2 Col  3");
    EXPECT_EQ(Pane(frame, CMainFrame::PaneInsert), "INS");
    activate(second);
    EXPECT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  1 Col  0");
    EXPECT_EQ(Pane(frame, CMainFrame::PaneInsert), "");
    activate(first);
    EXPECT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  2 Col  3");
    EXPECT_EQ(Pane(frame, CMainFrame::PaneInsert), "INS");

    // Each pane of a split frame shows its own caret when it becomes the active one.
    CQuireFrame* split = FrameOf(first);
    ASSERT_TRUE(split->Split());
    CQuireView* lower = split->GetPanes().last();
    lower->GetScintilla().GotoPos(0);
    split->SetActiveView(split->GetPanes().first());
    EXPECT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  2 Col  3");
    split->SetActiveView(lower);
    EXPECT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  1 Col  0");
}

// A file that fails to open leaves the caret panes showing the document that stays active.
TEST_F(StatusBarTest, AFailedOpenLeavesTheActiveDocumentsCaret) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("ab\ncdef\n");
    EditorOf(doc).GotoPos(6);
    Settle();
    ASSERT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  2 Col  3");
    EditorOf(doc).Call(Sci::SCI_SETOVERTYPE, 1);
    frame.MDIActivate(FrameOf(doc));
    Settle();
    ASSERT_EQ(Pane(frame, CMainFrame::PaneInsert), "");

    EXPECT_EQ(theApp.OpenDocumentFile(m_dir.path()), nullptr);
    Settle();
    EXPECT_EQ(m_boxes.Count(), 1U);
    EXPECT_EQ(frame.GetActiveDocument(), doc);
    EXPECT_EQ(Pane(frame, CMainFrame::PanePosition), "Ln  2 Col  3");
    EXPECT_EQ(Pane(frame, CMainFrame::PaneInsert), "");
}

TEST_F(StatusBarTest, AMessageGivesWayToReady) {
    CMainFrame& frame = ShownFrame();
    const std::string ready = res::LoadString(res::AFX_IDS_IDLEMESSAGE).toStdString();
    EXPECT_EQ(Pane(frame, CMainFrame::PaneMessage), ready);
    frame.SetStatusPaneText(CMainFrame::PaneMessage, "Cannot open x");
    EXPECT_EQ(Pane(frame, CMainFrame::PaneMessage), "Cannot open x");
    // A menu or toolbar prompt replaces it; when the prompt ends the pane is ready again.
    QStatusTipEvent prompt("Opens a document");
    QApplication::sendEvent(&frame, &prompt);
    EXPECT_EQ(Pane(frame, CMainFrame::PaneMessage), "Opens a document");
    QStatusTipEvent end(QString{});
    QApplication::sendEvent(&frame, &end);
    EXPECT_EQ(Pane(frame, CMainFrame::PaneMessage), ready);
    // Left alone, a message goes by itself.
    frame.SetStatusPaneText(CMainFrame::PaneMessage, "Cannot open y");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Pane(frame, CMainFrame::PaneMessage) == ready; },
                                CMainFrame::kMessageTimeoutMs * 2));
}

}  // namespace
