/*
 * Types into an editor as a user would and checks the text and caret that editing::AutoIndent
 * leaves behind. The fixture calls it from SCN_CHARADDED, so it runs after each character has been
 * inserted. Most cases are rows of a table run by one parameterised test; the last test calls the
 * function directly to pair line-end modes with single characters.
 */
#include "text/editing/AutoIndent.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

class AutoIndentTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        m_editor.SetTabWidth(4);
        m_editor.SetUseTabs(false);
        // The lambda reads m_autoNest at each character, so a test may change it after SetUp.
        QObject::connect(&m_editor, &Sci::SCN_CHARADDED, &m_editor,
                         [this](int ch) { editing::AutoIndent(m_editor, m_autoNest, ch); });
        Show();
    }
    // Types keys as the user would; '\n' is the Enter key.
    void Type(const std::string& keys) {
        // Keys go in one at a time so that indentation runs between them; a closing brace then
        // meets the indentation made by the Enter before it.
        for (const char ch : keys) {
            if (ch == '\n') {
                QTest::keyClick(&m_editor, Qt::Key_Return);
            } else {
                QTest::keyClicks(&m_editor, QString(QChar(ch)));
            }
        }
    }
    bool m_autoNest = true;
};

struct TypingCase {
    const char* name;
    int eolMode;
    bool autoNest;
    // An empty string leaves the editor without a lexer.
    const char* lexer;
    const char* text;    // the caret starts at "|" (removed), or at the end
    const char* typed;   // '\n' is Enter
    const char* expect;  // the caret is expected at "|" (removed)
};

// GoogleTest finds this by its name and prints the case name instead of raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

// With a tab width of 4, "  {" and Enter give 2 + 4 = 6 spaces, the next Enter keeps 6, and "}"
// returns to the 2 of its matching brace. A closing brace without a partner stays where it was
// typed.
const TypingCase kTypingCases[] = {
    {"OpeningBraceCrLf", Sci::SC_EOL_CRLF, true, "", "    if (x) {", "\n", "    if (x) {\r\n        |"},
    {"OpeningBraceLf", Sci::SC_EOL_LF, true, "", "    if (x) {", "\n", "    if (x) {\n        |"},
    {"ClosingThenOpening", Sci::SC_EOL_LF, true, "", "  } else {", "\n", "  } else {\n      |"},
    {"LastBraceClosing", Sci::SC_EOL_LF, true, "", "    { x; }", "\n", "    { x; }\n    |"},
    {"NestingOff", Sci::SC_EOL_LF, false, "", "    if (x) {", "\n", "    if (x) {\n    |"},
    {"CarriageReturnMode", Sci::SC_EOL_CR, true, "", "  a {", "\n", "  a {\r      |"},
    {"NoIndentation", Sci::SC_EOL_LF, true, "", "a", "\n", "a\n|"},
    {"SplitLine", Sci::SC_EOL_LF, true, "", "    f(|x)", "\n", "    f(\n    |x)"},
    {"ClosingBraceReindents", Sci::SC_EOL_LF, true, "", "  {", "\nx;\n}", "  {\n      x;\n  }|"},
    {"ClosingBraceReindentsCrLf", Sci::SC_EOL_CRLF, true, "", "{", "\nx;\n}", "{\r\n    x;\r\n}|"},
    {"ClosingBraceReindentsStyled", Sci::SC_EOL_LF, true, "cpp", "  if (a) {", "\nx;\n}",
     "  if (a) {\n      x;\n  }|"},
    {"ClosingBraceSameLine", Sci::SC_EOL_LF, true, "cpp", "    a { b ", "}", "    a { b }|"},
    {"UnmatchedClosingBrace", Sci::SC_EOL_LF, true, "", "x\n        ", "}", "x\n        }|"},
};

class AutoIndentTyping : public AutoIndentTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(AutoIndentTyping, IndentsAsTheUserTypes) {
    const TypingCase& c = GetParam();
    m_autoNest = c.autoNest;
    m_editor.SetEolMode(c.eolMode);
    if (*c.lexer) SetLexer(c.lexer);
    std::string text = c.text;
    const size_t caret = text.find('|');
    if (caret != std::string::npos) text.erase(caret, 1);
    SetText(text);
    SetCaret(static_cast<Position>(caret == std::string::npos ? text.size() : caret));
    // Styling needs both the lexer and the text, and is done before typing so that braces already
    // have their styles.
    StyleAll();
    Type(c.typed);

    std::string expect = c.expect;
    const size_t expectCaret = expect.find('|');
    // The marker must be present: erasing at npos would throw. Its index, taken before removal, is
    // the expected caret position.
    expect.erase(expectCaret, 1);
    EXPECT_EQ(Text(), expect);
    EXPECT_EQ(m_editor.GetCurrentPos(), static_cast<Position>(expectCaret));
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoIndentTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// In CRLF mode one Enter reports two characters. Indenting at '\r' would act before the line break
// is complete, so only the last character of the mode's line end counts.
TEST_F(AutoIndentTest, EachNewLineIsHandledOnceForItsMode) {
    struct Case {
        int eolMode;
        int ch;
        bool indents;
    } cases[] = {
        {Sci::SC_EOL_CRLF, '\r', false}, {Sci::SC_EOL_CRLF, '\n', true}, {Sci::SC_EOL_LF, '\n', true},
        {Sci::SC_EOL_CR, '\r', true},    {Sci::SC_EOL_CR, '\n', false},  {Sci::SC_EOL_LF, '\r', false},
    };
    for (const Case& c : cases) {
        m_editor.SetEolMode(c.eolMode);
        SetText("    a\nb");
        SetCaret(m_editor.GetLength());
        // Nesting is off, so the only possible change is copying the 4 spaces of the line above.
        editing::AutoIndent(m_editor, false, c.ch);
        EXPECT_EQ(Text(), c.indents ? "    a\n    b" : "    a\nb") << c.eolMode << " " << c.ch;
    }
}

}  // namespace
