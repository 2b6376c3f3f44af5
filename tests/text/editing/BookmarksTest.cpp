/*
 * Checks that bookmarks can be toggled by line number, by position or at the caret, and that
 * stepping between them wraps round the text. SetUp loads six short lines, the tests set bookmarks
 * through the editing functions, and HasBookmark reads the markers back from the component. A step
 * that finds no other bookmark has to end in one message box, read from m_boxes, and an unchanged
 * selection.
 */
#include "text/editing/Bookmarks.h"

#include <vector>

#include "platform/MessageBox.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

class BookmarksTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        SetText("l0\nl1\nl2\nl3\nl4\nl5\n");
    }
    bool HasBookmark(Position line) const {
        return (m_editor.Call(Sci::SCI_MARKERGET, static_cast<uintptr_t>(line)) &
                CMFCScintilla::BOOKMARK_MASK) != 0;
    }
    void CaretToLine(Position line) { SetCaret(m_editor.PositionFromLine(line)); }

    testsupport::MessageBoxAnswerer m_boxes;
};

TEST_F(BookmarksTest, ToggleSetsAndClearsTheLinesBookmark) {
    CaretToLine(2);
    // -1 stands for the caret's line, here 2.
    editing::ToggleBookmark(m_editor, -1);
    EXPECT_TRUE(HasBookmark(2));
    editing::ToggleBookmark(m_editor, 4);
    editing::ToggleBookmarkAt(m_editor, m_editor.PositionFromLine(2) + 1);
    EXPECT_FALSE(HasBookmark(2));
    EXPECT_TRUE(HasBookmark(4));
}

TEST_F(BookmarksTest, NextAndPreviousWrapRoundTheText) {
    editing::ToggleBookmark(m_editor, 1);
    editing::ToggleBookmark(m_editor, 4);
    struct Step {
        bool next;
        Position line;
    } steps[] = {{true, 1}, {true, 4}, {true, 1}, {false, 4}, {false, 1}, {false, 4}};
    CaretToLine(0);
    for (const Step& step : steps) {
        EXPECT_TRUE(step.next ? editing::GotoBookmark(m_editor, true)
                              : editing::GotoPreviousBookmark(m_editor));
        EXPECT_EQ(m_editor.GetCurrentLine(), step.line);
        EXPECT_EQ(m_editor.GetCurrentPos(), m_editor.PositionFromLine(step.line));
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(BookmarksTest, NoOtherBookmarkShowsTheMessageAndKeepsTheCaret) {
    struct Case {
        Position bookmark;  // -1: none
        bool next;
    } cases[] = {{3, true}, {3, false}, {-1, true}, {-1, false}};
    for (const Case& c : cases) {
        m_editor.ClearBookmarks();
        if (c.bookmark >= 0) editing::ToggleBookmark(m_editor, c.bookmark);
        // One character is selected so that a collapsed selection shows up as well as a moved
        // caret.
        m_editor.SetSel(m_editor.PositionFromLine(3), m_editor.PositionFromLine(3) + 1);
        m_boxes.Clear();
        EXPECT_FALSE(editing::GotoBookmark(m_editor, c.next));
        ASSERT_EQ(m_boxes.Count(), 1u);
        EXPECT_EQ(m_boxes.Boxes()[0].text, "No more bookmarks have been found");
        EXPECT_EQ(m_boxes.Boxes()[0].type & platform::MB_ICONMASK, platform::MB_ICONWARNING);
        EXPECT_EQ(m_editor.GetSelectionStart(), m_editor.PositionFromLine(3));
        EXPECT_EQ(m_editor.GetSelectionEnd(), m_editor.PositionFromLine(3) + 1);
    }
}

}  // namespace
