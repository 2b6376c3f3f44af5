/*
 * Checks two parts of setting up an editor by reading the component's state back: ApplyEditorFont,
 * which sets the face, size, bold and italic, and SetupFolding, which sets markers, margin and
 * lexer properties. Font and Property fetch the strings for these comparisons.
 */
#include "text/editing/EditorFont.h"
#include "text/editing/Folding.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

class EditorSetupTest : public EditorTest {
protected:
    std::string Font(int style) const {
        char face[64] = {};
        m_editor.CallPtr(Sci::SCI_STYLEGETFONT, static_cast<uintptr_t>(style), face);
        return face;
    }
    std::string Property(const char* name) const {
        // The message is not told the size of the buffer, so the fixture is fit only for values of
        // up to 15 characters, such as "1".
        char value[16] = {};
        m_editor.Call(Sci::SCI_GETPROPERTY, reinterpret_cast<uintptr_t>(name),
                      reinterpret_cast<intptr_t>(value));
        return value;
    }
};

TEST_F(EditorSetupTest, FontReachesTextAndLineNumbersButBoldOnlyTheText) {
    // Bold and italic are both asked for, so the zeros expected for the line numbers show that
    // these two are held back there.
    editing::ApplyEditorFont(m_editor, "DejaVu Sans Mono", 13, true, true);
    for (const int style : {Sci::STYLE_DEFAULT, Sci::STYLE_LINENUMBER}) {
        EXPECT_EQ(Font(style), "DejaVu Sans Mono");
        EXPECT_EQ(m_editor.Call(Sci::SCI_STYLEGETSIZE, static_cast<uintptr_t>(style)), 13);
    }
    EXPECT_EQ(m_editor.Call(Sci::SCI_STYLEGETBOLD, Sci::STYLE_DEFAULT), 1);
    EXPECT_EQ(m_editor.Call(Sci::SCI_STYLEGETITALIC, Sci::STYLE_DEFAULT), 1);
    EXPECT_EQ(m_editor.Call(Sci::SCI_STYLEGETBOLD, Sci::STYLE_LINENUMBER), 0);
    EXPECT_EQ(m_editor.Call(Sci::SCI_STYLEGETITALIC, Sci::STYLE_LINENUMBER), 0);
}

TEST_F(EditorSetupTest, FoldingOnAndOff) {
    m_editor.SetLexerLanguage("cpp");
    editing::SetupFolding(m_editor, true);
    EXPECT_EQ(m_editor.Call(Sci::SCI_MARKERSYMBOLDEFINED, Sci::SC_MARKNUM_FOLDEROPEN), Sci::SC_MARK_BOXMINUS);
    EXPECT_EQ(m_editor.Call(Sci::SCI_MARKERSYMBOLDEFINED, Sci::SC_MARKNUM_FOLDERMIDTAIL),
              Sci::SC_MARK_TCORNER);
    // Bits 25 to 31 are the markers Scintilla reserves for folding. The top bit makes the returned
    // mask negative as a signed int, hence the cast.
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINMASKN, CMFCScintilla::MARGIN_FOLD),
              static_cast<int>(0xFE000000));
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINSENSITIVEN, CMFCScintilla::MARGIN_FOLD), 1);
    for (const char* property : {"fold", "fold.compact", "fold.html", "fold.html.preprocessor"}) {
        EXPECT_EQ(Property(property), "1") << property;
    }
    SetText("int f() {\n  return 0;\n}\n");
    StyleAll();
    EXPECT_TRUE(m_editor.GetFoldLevel(0) & Sci::SC_FOLDLEVELHEADERFLAG);

    editing::SetupFolding(m_editor, false);
    // Switched off, the margin shows only markers 0 to 3 and takes no clicks, but it keeps its
    // width of 16. The fold property stays on as well, and it must still be on after the change to
    // another lexer below.
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINMASKN, CMFCScintilla::MARGIN_FOLD), 0xF);
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINSENSITIVEN, CMFCScintilla::MARGIN_FOLD), 0);
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINWIDTHN, CMFCScintilla::MARGIN_FOLD), 16);
    EXPECT_EQ(Property("fold"), "1");

    m_editor.SetLexerLanguage("python");
    EXPECT_EQ(Property("fold"), "1");
}

}  // namespace
