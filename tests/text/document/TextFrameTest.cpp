/*
 * Opens temporary files as documents, drives their frames through commands, key input, emitted
 * signals and direct calls, then reads the outcome back from the editors. A test gets its document
 * from OpenText, the frame from FrameOf and the panes from GetPanes, where the first is the upper
 * and the last the lower. The panes are separate editors over one document, so the checks sort
 * what they share, such as text and undo, from what each keeps, such as wrapping and vertical
 * position. Settle comes before counting panes or views after a split is removed, and Paint before
 * reading styles or scroll positions.
 */
#include <QMdiArea>
#include <QSplitter>

#include "DocumentTestSupport.h"
#include "resources/CommandIds.h"
#include "tests/text/TextTestSupport.h"

namespace {

using Sci = QsciScintillaBase;
using texttest::TempFolder;

class TextFrame : public texttest::TextDocumentTest {
protected:
    // The file name is fixed, so a test that needs a second document writes it under another name.
    // A failed open comes back as null for the test to assert on, which is why the focus is set
    // only when there is a document.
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
    // The caret of a newly opened document is at 0, so the text becomes "1shared\n" and the title
    // gains its star.
    Type(upper, "1");
    EXPECT_EQ(doc->GetTitle(), "frame.txt*");
    ASSERT_TRUE(Run(res::ID_WINDOW_SPLIT));
    ASSERT_TRUE(frame->IsSplit());
    EXPECT_EQ(doc->GetViews().size(), 2);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "frame.txt*");
    CMFCScintilla& lower = frame->GetPanes().last()->GetScintilla();
    EXPECT_EQ(lower.GetCurrentPos(), upper.GetCurrentPos());
    lower.setFocus();
    // The text is 8 characters long here, so the caret lands after the line break and "2" starts a
    // new last line.
    lower.GotoPos(lower.GetLength());
    Type(lower, "2");
    EXPECT_EQ(TextOf(upper), "1shared\n2");
    // Undo in the upper pane takes back the "2" typed in the lower one: the undo history belongs
    // to the text, not to the pane.
    upper.Undo();
    EXPECT_EQ(TextOf(lower), "1shared\n");
    // The same command that split the frame now removes the split.
    ASSERT_TRUE(Run(res::ID_WINDOW_SPLIT));
    Settle();
    EXPECT_FALSE(frame->IsSplit());
    EXPECT_EQ(doc->GetViews().size(), 1);
    // The editor is fetched again because one of the two panes is gone and its reference with it.
    // The "1" was never undone or saved, so the star stays.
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
    // These calls go to the frame, which passes them to its active pane; after Split that is the
    // upper one.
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
    // The offset was changed in the lower pane, so that pane is painted first and the upper one,
    // which has to follow, after it.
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
    // Kept only to compare addresses later; the view may be deleted by then and must not be
    // dereferenced.
    CQuireView* lower = frame->GetPanes().last();
    frame->SetActiveView(frame->GetPanes().first());
    auto* splitter = frame->findChild<QSplitter*>();
    ASSERT_NE(splitter, nullptr);
    // QSplitter does not emit splitterMoved for setSizes, so the signal a real drag would send is
    // emitted by hand. Index 1 is the handle between the two panes.
    splitter->setSizes({splitter->height(), 0});
    emit splitter->splitterMoved(splitter->height(), 1);
    Settle();
    ASSERT_EQ(frame->GetPanes().size(), 1);
    EXPECT_NE(frame->GetPanes().first(), lower);
    EXPECT_EQ(doc->GetViews().size(), 1);
    EXPECT_EQ(frame->GetActiveView(), frame->GetPanes().first());
    // The survivor was the upper pane, which has no horizontal bar while split, so it must get the
    // bar back.
    EXPECT_EQ(frame->GetPanes().first()->GetScintilla().Call(Sci::SCI_GETHSCROLLBAR), 1);
}

// Both panes of one document show the lexer's colours and fold markers whatever the split does:
// on splitting, while typing in either pane, and after the split is removed.
TEST_F(TextFrame, BothPanesKeepColoursAndFoldMarkers) {
    // Lexers and the folding setting are in place before the document opens, so the first check
    // already finds colours and a fold margin.
    m_host.lexers.LoadAll(QStringLiteral(SCRIVORA_SOURCE_DIR "/resources/lexers"));
    m_host.settings.CodeFolding = 1;
    CQuireDoc* doc = Open(m_folder.Write("split.cpp", "int f() {\n  // note\n  return 1;\n}\n"));
    ASSERT_NE(doc, nullptr);
    CQuireFrame* frame = FrameOf(doc);
    constexpr int kLineComment = 2;
    // Scintilla stores colours as blue, green, red; pure green reads the same in either order.
    constexpr long kGreen = 0x008000;
    // Positions are searched for on each call, because the line typed later moves both the comment
    // and the header of f down.
    const auto expectColouredAndFolded = [&](const char* when) {
        for (CQuireView* pane : frame->GetPanes()) {
            SCOPED_TRACE(std::string(when) + (pane == frame->GetPanes().first() ? ", upper" : ", lower"));
            CMFCScintilla& editor = pane->GetScintilla();
            Paint(editor);
            const std::string text = TextOf(editor);
            const auto comment = static_cast<uintptr_t>(text.find("//"));
            EXPECT_EQ(editor.Call(Sci::SCI_GETSTYLEAT, comment), kLineComment);
            EXPECT_EQ(editor.Call(Sci::SCI_STYLEGETFORE, kLineComment), kGreen);
            const auto header =
                editor.LineFromPosition(static_cast<CMFCScintilla::Position>(text.find("int f")));
            // A fold level holds a depth number together with flag bits, so only the header flag
            // is tested.
            EXPECT_NE(editor.Call(Sci::SCI_GETFOLDLEVEL, static_cast<uintptr_t>(header)) &
                          Sci::SC_FOLDLEVELHEADERFLAG,
                      0);
            EXPECT_GT(editor.Call(Sci::SCI_GETMARGINWIDTHN, CMFCScintilla::MARGIN_FOLD), 0);
            EXPECT_EQ(editor.Call(Sci::SCI_MARKERSYMBOLDEFINED, Sci::SC_MARKNUM_FOLDEROPEN),
                      EditorOf(doc).Call(Sci::SCI_MARKERSYMBOLDEFINED, Sci::SC_MARKNUM_FOLDEROPEN));
        }
    };
    expectColouredAndFolded("before the split");
    frame->ReapplyLexer();
    expectColouredAndFolded("the same definition applied again");
    // A fold the user collapsed stays collapsed in the pane that had it.
    CMFCScintilla& upper = EditorOf(doc);
    emit upper.SCN_MARGINCLICK(0, 0, CMFCScintilla::MARGIN_FOLD);
    ASSERT_FALSE(upper.GetLineVisible(1));
    ASSERT_TRUE(Run(res::ID_WINDOW_SPLIT));
    ASSERT_TRUE(frame->IsSplit());
    expectColouredAndFolded("split");
    EXPECT_FALSE(upper.GetLineVisible(1));
    // A second click opens the fold again before the text is edited.
    emit upper.SCN_MARGINCLICK(0, 0, CMFCScintilla::MARGIN_FOLD);
    CMFCScintilla& lower = frame->GetPanes().last()->GetScintilla();
    lower.setFocus();
    lower.GotoPos(0);
    Type(lower, "int g() {}");
    QTest::keyClick(&lower, Qt::Key_Return);
    expectColouredAndFolded("typed in the lower pane");
    ASSERT_TRUE(Run(res::ID_WINDOW_SPLIT));
    Settle();
    ASSERT_FALSE(frame->IsSplit());
    expectColouredAndFolded("unsplit");
}

TEST_F(TextFrame, ANewFrameOnTopComesUpMaximised) {
    m_main->MDIClient()->setViewMode(QMdiArea::SubWindowView);
    CQuireDoc* first = OpenText("a\n");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(FrameOf(first)->isMaximized());
    // With the first frame back at normal size, the second cannot come up maximised merely by
    // taking over the state of the active one.
    FrameOf(first)->showNormal();
    CQuireDoc* second = Open(m_folder.Write("second.txt", "b\n"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(FrameOf(second)->isMaximized());
}

}  // namespace
