/*
 * Checks how a lexer definition is applied to a bare Scintilla widget. ApplyLexerDefinition sets
 * the lexer, keywords, styles and editor settings, while ApplyLexerColours changes colours only
 * and keeps the text's styling. LexicalSignature links the two: when it is equal for the old and
 * new definition, changing the colours alone is enough. The tests load text, style it on demand
 * and read styles and settings back by message.
 */
#include <gtest/gtest.h>

#include <Qsci/qsciscintillabase.h>

#include "text/lexer/LexerApply.h"
#include "text/lexer/LexerDefinitionList.h"

namespace {

using Sci = QsciScintillaBase;

// Number 5 is the style the cpp lexer gives to keywords, so "int" and "return" show whether lexer,
// keywords and colours have all arrived.
CLexerDefinition CppDefinition() {
    CLexerDefinition def(true);
    def.SetLexer("cpp");
    def.AddKeywords("int return");
    def.AddStyle("Default", 0, "#000000", "", false);
    def.AddStyle("Keyword", 5, "#0000FF", "#FFFFE0", true);
    return def;
}

class LexerApply : public ::testing::Test {
protected:
    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
        return m_editor.SendScintilla(message, wParam, lParam);
    }
    void SetText(const char* text) { m_editor.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), text); }
    // Styles the whole text first, so it cannot be used to find out whether something has been
    // styled already.
    int StyleAt(long position) {
        Send(Sci::SCI_COLOURISE, 0, -1);
        return static_cast<int>(Send(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
    }
    QByteArray Lexer() {
        char name[64] = {};
        m_editor.SendScintilla(Sci::SCI_GETLEXERLANGUAGE, 0UL, static_cast<void*>(name));
        return name;
    }
    QsciScintillaBase m_editor;
};

TEST_F(LexerApply, SetsLexerStylesKeywordsAndEditorSettings) {
    LexerApplySettings settings;
    settings.braceBadColour = 0x112233;
    settings.braceHighlight = 0x445566;
    settings.tabAsSpaces = true;
    settings.tabGuides = true;
    settings.tabWidth = 3;
    ApplyLexerDefinition(m_editor, CppDefinition(), settings);

    EXPECT_EQ(Lexer(), "cpp");
    // Scintilla keeps colours with red in the lowest byte, so "#0000FF" comes back as 0xFF0000 and
    // "#FFFFE0" as 0xE0FFFF. The brace colours in the settings are in that order already and come
    // back unchanged.
    EXPECT_EQ(Send(Sci::SCI_STYLEGETFORE, 5), 0xFF0000);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETBACK, 5), 0xE0FFFF);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETEOLFILLED, 5), 1);
    // Styles 35 and 34 are Scintilla's fixed styles for an unmatched brace and for a highlighted
    // pair.
    EXPECT_EQ(Send(Sci::SCI_STYLEGETFORE, 35), 0x112233);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETFORE, 34), 0x445566);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETBOLD, 34), 1);
    EXPECT_EQ(Send(Sci::SCI_GETUSETABS), 0);
    EXPECT_EQ(Send(Sci::SCI_GETINDENTATIONGUIDES), 1);
    EXPECT_EQ(Send(Sci::SCI_GETTABWIDTH), 3);
    EXPECT_EQ(Send(Sci::SCI_GETINDENT), 3);

    SetText("int x; return x;");
    EXPECT_EQ(StyleAt(0), 5);
    EXPECT_EQ(StyleAt(7), 5);
    // Position 4 is the x, which is not in the keyword list.
    EXPECT_NE(StyleAt(4), 5);
}

// Folding options set before the lexer would be lost with the lexer they were given to.
TEST_F(LexerApply, FoldingReachesTheNewLexer) {
    const char* text = "int f() {\n  return 1;\n}\n";
    for (bool folding : {true, false}) {
        LexerApplySettings settings;
        settings.codeFolding = folding;
        // Set beforehand so that the round with folding off shows that applying the definition
        // wins over an earlier value.
        m_editor.SendScintilla(Sci::SCI_SETPROPERTY, "fold", "1");
        ApplyLexerDefinition(m_editor, CppDefinition(), settings);
        SetText(text);
        Send(Sci::SCI_COLOURISE, 0, -1);
        const bool header = Send(Sci::SCI_GETFOLDLEVEL, 0) & Sci::SC_FOLDLEVELHEADERFLAG;
        EXPECT_EQ(header, folding);
        // Dropping the lexer makes the next round start from the null lexer, as the first did.
        m_editor.SendScintilla(Sci::SCI_SETLEXERLANGUAGE, uintptr_t(0), "null");
    }
}

TEST_F(LexerApply, StyleNumbersOutsideTheTableAreNeverSent) {
    CLexerDefinition def = CppDefinition();
    def.AddStyle("Huge", 50000000, "#FF0000", "", false);
    def.AddStyle("Negative", -1, "#FF0000", "", false);
    def.AddStyle("Just Above", 256, "#FF0000", "", false);
    // 255 is the highest style number Scintilla has. It must still be set after the three that are
    // skipped, so a bad number does not end the loop over the styles.
    def.AddStyle("Last", 255, "#00FF00", "", false);
    ApplyLexerDefinition(m_editor, def, {});
    EXPECT_EQ(Send(Sci::SCI_STYLEGETFORE, 5), 0xFF0000);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETFORE, 255), 0x00FF00);
}

TEST_F(LexerApply, TheFallbackRemovesColouring) {
    SetText("int x;");
    ApplyLexerDefinition(m_editor, CppDefinition(), {});
    ASSERT_EQ(StyleAt(0), 5);
    // Entry 0 of a new list is the fallback. It has to replace the cpp lexer, and after styling
    // again the former keyword has style 0.
    ApplyLexerDefinition(m_editor, CLexerDefinitionList().GetDefinition(0), {});
    EXPECT_EQ(Send(Sci::SCI_GETLEXER), Sci::SCLEX_NULL);
    EXPECT_EQ(StyleAt(0), 0);
}

// A large document must not be styled through before it is shown: styling is left to painting.
TEST_F(LexerApply, LeavesStylingToTheEditor) {
    const QByteArray text = QByteArray("int x = 1; // comment\n").repeated(100000);
    m_editor.SendScintilla(Sci::SCI_SETTEXT, uintptr_t(0), text.constData());
    ApplyLexerDefinition(m_editor, CppDefinition(), {});
    // About 2.2 million bytes are loaded, and the styled part must still end at 0 right after
    // applying.
    EXPECT_EQ(Send(Sci::SCI_GETENDSTYLED), 0);
}

}  // namespace

namespace {

// New colours for a definition whose lexer and keywords the editor has change no style of the
// text: nothing is styled again, on screen or off it. A style set by hand shows whether it was.
TEST_F(LexerApply, ColoursAloneKeepTheTextsStylesAndAFullApplyStylesAgain) {
    // The lexer gives this style to nothing in the text below, so finding it later means that the
    // text was not styled again.
    constexpr int kMarked = 7;
    const LexerApplySettings settings;
    ApplyLexerDefinition(m_editor, CppDefinition(), settings);
    SetText("int x;\nreturn x;\n");
    const long length = Send(Sci::SCI_GETLENGTH);
    // Styles everything with the lexer first, so that the marks below are not overwritten by
    // styling still to be done.
    StyleAt(0);
    Send(Sci::SCI_STARTSTYLING, 0);
    Send(Sci::SCI_SETSTYLING, static_cast<unsigned long>(length), kMarked);
    ASSERT_EQ(Send(Sci::SCI_GETENDSTYLED), length);

    CLexerDefinition recoloured = CppDefinition();
    // The index counts the styles in the order they were added, so 1 is the keyword style with
    // number 5.
    recoloured.SetStyleFore(1, 0x00AA00);
    ASSERT_EQ(LexicalSignature(recoloured, settings), LexicalSignature(CppDefinition(), settings));
    ApplyLexerColours(m_editor, recoloured, settings);
    EXPECT_EQ(Send(Sci::SCI_GETENDSTYLED), length);
    // Asked for directly, because StyleAt would run the lexer and wipe out the mark.
    EXPECT_EQ(Send(Sci::SCI_GETSTYLEAT, 0), kMarked);
    EXPECT_EQ(Send(Sci::SCI_STYLEGETFORE, 5), 0x00AA00);
    EXPECT_EQ(CurrentLexerName(m_editor), "cpp");

    ApplyLexerDefinition(m_editor, recoloured, settings);
    EXPECT_NE(Send(Sci::SCI_GETSTYLEAT, 0), kMarked);
}

// Each definition differs from the plain one in a single respect. A signature that missed one of
// them would let a colours-only update leave the text with outdated styles or folds.
TEST_F(LexerApply, TheSignatureFollowsLexerKeywordsAndFoldingButNotColours) {
    LexerApplySettings folding;
    folding.codeFolding = true;
    CLexerDefinition otherKeywords = CppDefinition();
    otherKeywords.AddKeywords("class");
    CLexerDefinition otherLexer = CppDefinition();
    otherLexer.SetLexer("python");
    const QString signature = LexicalSignature(CppDefinition(), {});
    EXPECT_NE(LexicalSignature(otherKeywords, {}), signature);
    EXPECT_NE(LexicalSignature(otherLexer, {}), signature);
    EXPECT_NE(LexicalSignature(CppDefinition(), folding), signature);
}

}  // namespace
