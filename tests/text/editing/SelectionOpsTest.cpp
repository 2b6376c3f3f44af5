/*
 * Checks selecting a word or a line, deleting a word and indenting. Each test loads a short text,
 * runs one operation from a known position and compares the selection or the whole text. The plain
 * editor fixture is enough, so the suite is only an alias for it.
 */
#include "text/editing/Indent.h"
#include "text/editing/SelectionOps.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

using SelectionOpsTest = EditorTest;

TEST_F(SelectionOpsTest, SelectWordTakesTheRunAroundThePosition) {
    SetText("one  two,, three");
    // A run is made of characters of one kind: letters, blanks or punctuation. Position 4 lies
    // between two blanks and selects both, and 9 lies between two commas.
    struct Case {
        Position at;
        const char* selected;
    } cases[] = {{1, "one"}, {4, "  "}, {6, "two"}, {9, ",,"}, {0, "one"}};
    for (const Case& c : cases) {
        editing::SelectWordAt(m_editor, c.at);
        EXPECT_EQ(Selection(), c.selected) << c.at;
    }
}

TEST_F(SelectionOpsTest, SelectLineLeavesTheLineEndOut) {
    SetText("first\r\nsecond\r\nthird");
    editing::SelectLine(m_editor, 1);
    EXPECT_EQ(Selection(), "second");
    editing::SelectLine(m_editor, 2);
    EXPECT_EQ(Selection(), "third");
}

TEST_F(SelectionOpsTest, DeleteWordRemovesTheWordAroundTheCaret) {
    // With the caret at 4 or 5 only "two" goes and both blanks stay. At 7, just behind the word,
    // one blank goes with it.
    struct Case {
        Position caret;
        const char* expect;
    } cases[] = {{5, "one  three"}, {4, "one  three"}, {7, "one three"}};
    for (const Case& c : cases) {
        SetText("one two three");
        SetCaret(c.caret);
        editing::DeleteWord(m_editor);
        EXPECT_EQ(Text(), c.expect) << c.caret;
    }
}

TEST_F(SelectionOpsTest, IndentMovesTheWholeLineOrTheSelectedLines) {
    m_editor.SetTabWidth(4);
    m_editor.SetUseTabs(false);
    SetText("ab\ncd\nef");
    // The caret is inside the word, yet the blanks must go in at the start of the line.
    SetCaret(1);
    editing::Indent(m_editor);
    EXPECT_EQ(Text(), "    ab\ncd\nef");
    // The line start is looked up again because the first indent moved it by four.
    m_editor.SetSel(m_editor.PositionFromLine(1), m_editor.GetLength());
    editing::Indent(m_editor);
    EXPECT_EQ(Text(), "    ab\n    cd\n    ef");
}

}  // namespace
