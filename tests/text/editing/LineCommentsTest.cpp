/*
 * Checks adding and removing line comments over the lines a selection touches, including where the
 * selection ends up afterwards. A table holds text and expected result with "<" and ">" around the
 * selection; SetMarked turns the marks into a real selection and Marked writes them back for
 * comparison. Two further tests cover very long lines and read-only text.
 */
#include "text/editing/LineComments.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

enum Action { COMMENT, UNCOMMENT };

struct CommentCase {
    const char* name;
    Action action;
    const char* token;
    const char* text;    // "<" and ">" mark the selection (removed)
    bool backwards;      // the caret is at the start of the selection
    const char* expect;  // with the selection expected
};

void PrintTo(const CommentCase& c, std::ostream* os) {
    *os << c.name;
}

// Commenting inserts the token and a blank, and a selection start inside a line stays put while
// the end moves along. In CaretOnly the caret at 2 thus becomes a selection from 2 to 5.
// Uncommenting removes a token at the very start of the line with at most one blank, and a line
// where the selection ends at its start is not touched.
const CommentCase kCases[] = {
    {"ThreeWholeLines", COMMENT, "//", "<a\nb\nc\n>d", false, "<// a\n// b\n// c\n>d"},
    {"PartOfTwoLines", COMMENT, "#", "a<b\nc>d\ne", false, "#< ab\n# c>d\ne"},
    {"EmptyLineToo", COMMENT, "--", "<a\n\nb>", false, "<-- a\n-- \n-- b>"},
    {"Backwards", COMMENT, "//", "<a\nb>", true, "<// a\n// b>"},
    {"CaretOnly", COMMENT, "//", "ab<>c", false, "//< ab>c"},
    {"EmptyTokenChangesNothing", COMMENT, "", "<a\nb>", false, "<a\nb>"},
    {"TokenAndBlank", UNCOMMENT, "//", "<//  x>", false, "< x>"},
    {"TokenAndText", UNCOMMENT, "//", "<//x>", false, "<x>"},
    {"IndentedTokenStays", UNCOMMENT, "//", "<  // x>", false, "<  // x>"},
    {"NotCommented", UNCOMMENT, "//", "<a\n/ b>", false, "<a\n/ b>"},
    {"ShortLine", UNCOMMENT, "//", "<\n/>", false, "<\n/>"},
    {"WholeLinesFromTheirStart", UNCOMMENT, "//", "<// a\n// b\n>c", false, "<a\nb\n>c"},
    {"SelectionInsideTheToken", UNCOMMENT, "//", "/</ a>", false, "<a>"},
    {"EmptyTokenUncommentsNothing", UNCOMMENT, "", "<// a>", false, "<// a>"},
};

class LineComments : public EditorTest, public ::testing::WithParamInterface<CommentCase> {
protected:
    // Sets the text and its marked selection.
    void SetMarked(const std::string& marked, bool backwards) {
        std::string text = marked;
        // The first "<" and ">" are taken as the marks, so a case cannot have either in its text
        // before them. "<" is erased before ">" is looked for, which makes end an offset in the
        // unmarked text.
        const size_t start = text.find('<');
        text.erase(start, 1);
        const size_t end = text.find('>');
        text.erase(end, 1);
        SetText(text);
        if (backwards) {
            m_editor.SetSel(static_cast<Position>(end), static_cast<Position>(start));
        } else {
            m_editor.SetSel(static_cast<Position>(start), static_cast<Position>(end));
        }
    }
    std::string Marked() const {
        std::string text = Text();
        // The end goes in first, because inserting "<" before it would shift its offset by one.
        text.insert(static_cast<size_t>(m_editor.GetSelectionEnd()), ">");
        text.insert(static_cast<size_t>(m_editor.GetSelectionStart()), "<");
        return text;
    }
    void Run(Action action, const char* token) {
        if (action == COMMENT) {
            editing::CommentLines(m_editor, QString::fromUtf8(token));
        } else {
            editing::UncommentLines(m_editor, QString::fromUtf8(token));
        }
    }
};

TEST_P(LineComments, ChangesTheSelectedLinesAsOneUndoStep) {
    const CommentCase& c = GetParam();
    SetMarked(c.text, c.backwards);
    const std::string before = Text();
    Run(c.action, c.token);
    EXPECT_EQ(Marked(), c.expect);
    const bool caretAtStart = m_editor.GetCurrentPos() == m_editor.GetSelectionStart();
    // Without a selection caret and start are the same position, so the direction says nothing.
    if (m_editor.HasSelection()) {
        EXPECT_EQ(caretAtStart, c.backwards);
    }

    // One undo must restore all the lines together. Where nothing was changed there is nothing to
    // undo, as SetMarked left the undo buffer empty.
    m_editor.Undo();
    EXPECT_EQ(Text(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineComments, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// This fixture is also used without parameters, so GetParam must not be called in these tests.
TEST_F(LineComments, LinesOfAThousandCharactersAreLeftAlone) {
    const std::string longLine(1000, 'x');
    std::string wideLine;
    for (int i = 0; i < 400; ++i) wideLine += "\xE6\x97\xA5";  // 400 characters, 1200 bytes
    // Lines of 1000 and 999 letters mark the limit: the first is skipped and the second commented.
    // The wide line is commented although it has 1200 bytes, so characters are counted.
    SetText("a\n" + longLine + "\n" + wideLine + "\n" + longLine.substr(1));
    m_editor.SelectAll();
    editing::CommentLines(m_editor, "//");
    EXPECT_EQ(Text(), "// a\n" + longLine + "\n// " + wideLine + "\n// " + longLine.substr(1));
}

TEST_F(LineComments, ReadOnlyTextKeepsItsLinesAndSelection) {
    SetMarked("<a\nb>", false);
    m_editor.SetReadOnly(true);
    editing::CommentLines(m_editor, "//");
    EXPECT_EQ(Marked(), "<a\nb>");
}

}  // namespace
