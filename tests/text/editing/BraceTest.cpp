/*
 * Checks brace matching on two levels: BraceMatch must agree with Scintilla's own SCI_BRACEMATCH
 * at each position of a sample, and FindMatchingBrace and HighlightBraces must choose the right
 * brace and indentation guide for a caret. The agreement is tested over different states of
 * styling and of the text buffer, since both can influence a scan. Case tables mark the caret with
 * "|", which is cut out before the text is loaded. Python gets cases of its own, because there a
 * colon is paired with the end of its block.
 */
#include "text/editing/BraceHighlight.h"
#include "text/editing/BraceScan.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

// Braces also stand in a comment, a string and a character literal, and some have no partner. With
// the cpp lexer these get styles of their own, and Scintilla pairs only braces of the same style.
const char kSample[] =
    "int f(int a[2]) {\n"
    "    // a comment with ) and } in it {\n"
    "    const char* s = \"{[(\";\n"
    "    if (a[0] < a[1]) { return g(a, (1 + 2)) > 0; }\n"
    "    char c = '}';\n"
    "    return 0; ]\n"
    "}\n"
    "(( unmatched\n";

class BraceTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_editor.SetTabWidth(4);
    }
    // The message names the state and the position. ASSERT_EQ leaves only this helper at the first
    // difference, so the test goes on with its next state.
    void ExpectSameAsComponent(const char* what) {
        for (Position p = 0; p < m_editor.GetLength(); ++p) {
            ASSERT_EQ(editing::BraceMatch(m_editor, p),
                      m_editor.Call(Sci::SCI_BRACEMATCH, static_cast<uintptr_t>(p)))
                << what << " at " << p;
        }
    }
    // Moves the component's gap to position by an edit that leaves the text as it was.
    void MoveGapTo(Position position) {
        // Scintilla keeps its text in a gap buffer and moves the gap to the place of an edit, so
        // inserting one character and deleting it again is enough.
        m_editor.CallPtr(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(position), "x");
        m_editor.Call(Sci::SCI_DELETERANGE, static_cast<uintptr_t>(position), 1);
    }
};

TEST_F(BraceTest, MatchesTheComponentWhateverTheStylingAndGap) {
    SetText(kSample);
    const Position length = m_editor.GetLength();
    // With the gap at the start, inside and at the end of the text, scans run behind it, across it
    // and before it.
    for (const Position gap : {Position{0}, length / 3, length / 2, length}) {
        MoveGapTo(gap);
        ExpectSameAsComponent("unstyled");
    }
    SetLexer("cpp");
    // Only the first half is styled here, so a scan can run from styled text into text that still
    // has style 0.
    m_editor.Call(Sci::SCI_COLOURISE, 0, length / 2);
    ExpectSameAsComponent("half styled");
    StyleAll();
    for (const Position gap : {Position{0}, length / 2, length}) {
        MoveGapTo(gap);
        ExpectSameAsComponent("styled");
    }
}

struct FindCase {
    const char* name;
    const char* lexer;
    const char* text;        // "|" is the caret (removed)
    // Its first character is the brace expected at the position just before the caret.
    const char* braceAfter;  // the brace is the character just before this text ("" for none)
    const char* matchAt;     // the match starts this text ("" for none)
};

// GoogleTest finds this by its signature and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

const FindCase kFindCases[] = {
    {"ClosingParenthesis", "", "f(a)|", ")", "(a)"},
    {"OpeningBrace", "", "x{|\n}", "{", "}"},
    {"UnmatchedBracket", "", "x]|", "]", ""},
    {"Letter", "", "ab|c", "", ""},
    {"CaretAtStart", "", "|(a)", "", ""},
    {"BraceAfterCaretIgnored", "", "a|(b)", "", ""},
    {"AfterMultiByteCharacter", "", "(\xC3\xA9|)", "", ""},
    {"BraceInStringPairsOnlyInStrings", "cpp", "f(\"(\")|", ")", "(\"(\")"},
    {"ColonWithoutPython", "cpp", "a:|b", "", ""},
    {"PythonColonInString", "python", "s = 'a:|'", "", ""},
};

class FindMatchingBraceCases : public BraceTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindMatchingBraceCases, FindsTheBraceBeforeTheCaretAndItsPartner) {
    const FindCase& c = GetParam();
    if (*c.lexer) SetLexer(c.lexer);
    std::string text = c.text;
    // The search counts bytes, as editor positions do, so the index serves as the caret even after
    // a multi-byte character.
    const size_t caret = text.find('|');
    text.erase(caret, 1);
    SetText(text);
    SetCaret(static_cast<Position>(caret));
    Position brace = 0;
    Position match = 0;
    editing::FindMatchingBrace(m_editor, brace, match);
    // In "f(a)|" the caret is 4, so the brace is expected at 3 and its match at 1, where "(a)"
    // starts. Without a brace before the caret both results must be -1, which also replaces the
    // zeros set above.
    const Position expectBrace = *c.braceAfter ? static_cast<Position>(caret) - 1 : -1;
    EXPECT_EQ(brace, expectBrace);
    if (expectBrace >= 0) {
        EXPECT_EQ(Text()[static_cast<size_t>(brace)], *c.braceAfter);
    }
    EXPECT_EQ(match, *c.matchAt ? Find(c.matchAt) : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindMatchingBraceCases, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BraceTest, PythonColonMatchesTheEndOfItsBlock) {
    SetLexer("python");
    // Fold levels are set by the lexer only when this property is on.
    m_editor.SetProperty("fold", "1");
    SetText("if a:\n    b\n    c\nd\n");
    SetCaret(Find(":") + 1);
    Position brace = -1;
    Position match = -1;
    editing::FindMatchingBrace(m_editor, brace, match);
    EXPECT_EQ(brace, Find(":"));
    // The colon is at 4 and the block's last line starts at 12, so the match is 17, the end of
    // that line just behind c.
    EXPECT_EQ(match, Find("    c") + 5);
}

TEST_F(BraceTest, HighlightGuideFollowsThePairOrTheCaret) {
    // In the first case the braces are in columns 7 and 4 and the guide goes to 4. Without a brace
    // it goes to the caret's column, 8, and an unmatched brace gives 0. A Python colon gives the
    // indentation of its line.
    struct Case {
        const char* lexer;
        const char* text;
        int guide;
    } cases[] = {
        {"", "    if {\n        x;\n    }|", 4},
        {"", "x]|", 0},
        {"", "      ab|c", 8},
        {"python", "    if a:|\n        b\n", 4},
        {"python", "if a:|\n    b\n", 0},
    };
    m_editor.Call(Sci::SCI_SETINDENTATIONGUIDES, Sci::SC_IV_LOOKBOTH);
    for (const Case& c : cases) {
        // The cases share one editor, so the lexer of the case before has to be replaced even
        // where none is wanted.
        m_editor.SetLexerLanguage(*c.lexer ? c.lexer : "null");
        m_editor.SetProperty("fold", "1");
        std::string text = c.text;
        const size_t caret = text.find('|');
        text.erase(caret, 1);
        SetText(text);
        SetCaret(static_cast<Position>(caret));
        // 99 is none of the expected columns, so a guide that was not set at all fails the check.
        m_editor.Call(Sci::SCI_SETHIGHLIGHTGUIDE, 99);
        editing::HighlightBraces(m_editor);
        EXPECT_EQ(m_editor.Call(Sci::SCI_GETHIGHLIGHTGUIDE), c.guide) << c.text;
    }
}

// Without indentation guides the highlight cannot be seen, and changing it repaints the window.
TEST_F(BraceTest, HighlightGuideIsLeftAloneWhileGuidesAreHidden) {
    m_editor.Call(Sci::SCI_SETINDENTATIONGUIDES, Sci::SC_IV_NONE);
    SetText("      abc");
    SetCaret(8);
    m_editor.Call(Sci::SCI_SETHIGHLIGHTGUIDE, 99);
    editing::HighlightBraces(m_editor);
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETHIGHLIGHTGUIDE), 99);
}

}  // namespace
