/*
 * Exercises a document frame that can be split into two panes over one text. Each test writes a
 * file into the fixture's folder, opens it and then works on the frame through commands, direct
 * calls or a simulated splitter drag. What it checks is which state the panes share, such as text,
 * undo history and horizontal scroll, and which belongs to one pane, such as wrapping, margins and
 * vertical scroll.
 */
#include <QMdiArea>
#include <QSplitter>

#include "DocumentTestSupport.h"
#include "TextTestSupport.h"
#include "resources/CommandIds.h"

namespace {

using Sci = QsciScintillaBase;
using texttest::TempFolder;

class TextFrame : public texttest::TextDocumentTest {
protected:
    // Focus moves only when the open succeeded; a failed open comes back as null, so callers
    // assert on the result before using it.
    CQuireDoc* OpenText(const std::string& text) {
        CQuireDoc* doc = Open(m_folder.Write("frame.txt", text));
        if (doc) EditorOf(doc).setFocus();
        return doc;
    }
    TempFolder m_folder;
};

// Both panes of a split frame edit one text; splitting keeps unsaved changes marked.
TEST_F(TextFrame, TwoPanesShareOneTextAndKeepTheModifiedMark) {
    CQuireDoc* doc = OpenText("shared\n");
    ASSERT_NE(doc, nullptr);
    CQuireFrame* frame = FrameOf(doc);
    CMFCScintilla& upper = EditorOf(doc);
    Type(upper, "1");
    EXPECT_EQ(doc->GetTitle(), "frame.txt*");
    ASSERT_TRUE(Run(res::ID_WINDOW_SPLIT));
    ASSERT_TRUE(frame->IsSplit());
    EXPECT_EQ(doc->GetViews().size(), 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "frame.txt*");
    CMFCScintilla& lower = frame->GetPanes().last()->GetScintilla();
    // The new pane starts at the caret of the old one, here 1 after the typed "1".
    EXPECT_EQ(lower.GetCurrentPos(), upper.GetCurrentPos());
    lower.setFocus();
    lower.GotoPos(lower.GetLength());
    Type(lower, "2");
    EXPECT_EQ(TextOf(upper), "1shared\n2");
    // Undo in the upper pane takes back the "2" typed in the lower one, because the history
    // belongs to the shared text.
    upper.Undo();
    EXPECT_EQ(TextOf(lower), "1shared\n");
    // The same command joins the panes again. The "1" is still unsaved, so the title must keep its
    // star.
    ASSERT_TRUE(Run(res::ID_WINDOW_SPLIT));
    Settle();
    EXPECT_FALSE(frame->IsSplit());
    EXPECT_EQ(doc->GetViews().size(), 1);
    EXPECT_EQ(TextOf(EditorOf(doc)), "1shared\n");
    EXPECT_EQ(doc->GetTitle(), "frame.txt*");
}

TEST_F(TextFrame, SettingsReachOnlyTheActivePane) {
    CQuireDoc* doc = OpenText("text\n");
    ASSERT_NE(doc, nullptr);
    CQuireFrame* frame = FrameOf(doc);
    ASSERT_TRUE(frame->Split());
    CMFCScintilla& upper = frame->GetPanes().first()->GetScintilla();
    CMFCScintilla& lower = frame->GetPanes().last()->GetScintilla();
    // No pane is activated here, so the test also relies on the upper pane staying active after
    // Split().
    frame->ApplyWordWrap(1);
    frame->ApplyLineNumbers(1);
    EXPECT_EQ(upper.Call(Sci::SCI_GETWRAPMODE), 1);
    EXPECT_GT(upper.Call(Sci::SCI_GETMARGINWIDTHN, CMFCScintilla::MARGIN_LINE_NUMBERS), 0);
    EXPECT_EQ(lower.Call(Sci::SCI_GETWRAPMODE), 0);
    EXPECT_EQ(lower.Call(Sci::SCI_GETMARGINWIDTHN, CMFCScintilla::MARGIN_LINE_NUMBERS), 0);
}

// The upper pane shows no horizontal bar and follows the lower pane's horizontal position; each
// keeps its own vertical one.
TEST_F(TextFrame, SplitPanesScrollHorizontallyTogether) {
    std::string text;
    // Lines of 400 characters and 200 of them leave room to scroll both ways.
    for (int i = 0; i < 200; ++i) text += std::string(400, 'w') + "\n";
    CQuireDoc* doc = OpenText(text);
    ASSERT_NE(doc, nullptr);
    CQuireFrame* frame = FrameOf(doc);
    ASSERT_TRUE(frame->Split());
    CMFCScintilla& upper = frame->GetPanes().first()->GetScintilla();
    CMFCScintilla& lower = frame->GetPanes().last()->GetScintilla();
    EXPECT_GT(lower.height(), 100);
    EXPECT_GT(upper.height(), 100);
    EXPECT_EQ(upper.Call(Sci::SCI_GETHSCROLLBAR), 0);
    EXPECT_EQ(lower.Call(Sci::SCI_GETHSCROLLBAR), 1);
    lower.SetXOffset(120);
    lower.Call(Sci::SCI_SETFIRSTVISIBLELINE, 50);
    Paint(lower);
    Paint(upper);
    EXPECT_EQ(upper.GetXOffset(), 120);
    EXPECT_EQ(upper.Call(Sci::SCI_GETFIRSTVISIBLELINE), 0);
}

TEST_F(TextFrame, DraggingAPaneClosedRemovesIt) {
    CQuireDoc* doc = OpenText("text\n");
    ASSERT_NE(doc, nullptr);
    CQuireFrame* frame = FrameOf(doc);
    ASSERT_TRUE(frame->Split());
    CQuireView* lower = frame->GetPanes().last();
    frame->SetActiveView(frame->GetPanes().first());
    auto* splitter = frame->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({splitter->height(), 0});
    // QSplitter sends splitterMoved for a dragged handle but not for setSizes(), so the test sends
    // it. Index 1 is the handle above the lower pane.
    emit splitter->splitterMoved(splitter->height(), 1);
    Settle();
    ASSERT_EQ(frame->GetPanes().size(), 1);
    EXPECT_NE(frame->GetPanes().first(), lower);
    EXPECT_EQ(doc->GetViews().size(), 1);
    EXPECT_EQ(frame->GetActiveView(), frame->GetPanes().first());
    // The remaining pane was the upper one, whose bar the split had hidden; it must get it back.
    EXPECT_EQ(frame->GetPanes().first()->GetScintilla().Call(Sci::SCI_GETHSCROLLBAR), 1);
}

TEST_F(TextFrame, ANewFrameOnTopComesUpMaximised) {
    m_main->MDIClient()->setViewMode(QMdiArea::SubWindowView);
    CQuireDoc* first = OpenText("a\n");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(FrameOf(first)->isMaximized());
    // With the first frame at normal size, the second cannot simply take over a maximised state.
    FrameOf(first)->showNormal();
    CQuireDoc* second = Open(m_folder.Write("second.txt", "b\n"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(FrameOf(second)->isMaximized());
}

}  // namespace
