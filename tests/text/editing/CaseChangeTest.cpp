/*
 * Checks upper and lower casing, first as the plain byte mapping MapCase and then as UpperCase and
 * LowerCase on an editor's selection. The mapping has to carry bytes that are not valid UTF-8
 * through unchanged. The editor operations must keep the selection on the changed text, handle
 * each range of a rectangular selection and form one undo step per call.
 */
#include "text/editing/CaseChange.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

TEST(MapCase, MapsUnicodeLettersAndKeepsBytesThatAreNotUtf8) {
    // Literals are split where a hex digit follows an escape: in one piece, "\x9F" and the e would
    // be read as a single longer escape. The odd inputs are lone bytes, a cut-off character, an
    // encoded surrogate and an embedded zero, which needs the explicit length 3.
    struct Case {
        QByteArray text;
        bool upper;
        QByteArray expect;
    } cases[] = {
        {"abc XYZ 123", true, "ABC XYZ 123"},
        {"abc XYZ 123", false, "abc xyz 123"},
        {"\xC3\xA9t\xC3\xA9", true, "\xC3\x89T\xC3\x89"},
        {"stra\xC3\x9F"
         "e",
         true, "STRASSE"},
        {"\xCE\xA3\xCE\x9F\xCE\xA6", false, "\xCF\x83\xCE\xBF\xCF\x86"},
        {"a\xE9"
         "b\xFF"
         "c",
         true,
         "A\xE9"
         "B\xFF"
         "C"},
        {"x\xC3", true, "X\xC3"},
        {"\xED\xA0\x80"
         "a",
         true,
         "\xED\xA0\x80"
         "A"},
        {QByteArray("a\0b", 3), true, QByteArray("A\0B", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editing::MapCase(c.text, c.upper), c.expect) << c.text.toHex().toStdString();
    }
}

using CaseChangeTest = EditorTest;

TEST_F(CaseChangeTest, SelectionKeepsCoveringTheChangedTextAndOneUndoRestores) {
    SetText(
        "one stra\xC3\x9F"
        "e \xC3\xA9t\xC3\xA9 two");
    const Position start = Find("stra");
    const Position end = Find(" two");
    // The anchor is at the end and the caret at the start, and the caret must still be at the
    // start after the change.
    m_editor.SetSel(end, start);
    editing::UpperCase(m_editor);
    EXPECT_EQ(Text(), "one STRASSE \xC3\x89T\xC3\x89 two");
    EXPECT_EQ(Selection(), "STRASSE \xC3\x89T\xC3\x89");
    EXPECT_EQ(m_editor.GetCurrentPos(), start);

    editing::LowerCase(m_editor);
    EXPECT_EQ(Text(), "one strasse \xC3\xA9t\xC3\xA9 two");
    // A single undo takes back LowerCase alone and leaves the result of UpperCase.
    m_editor.Undo();
    EXPECT_EQ(Text(), "one STRASSE \xC3\x89T\xC3\x89 two");
}

TEST_F(CaseChangeTest, EveryRangeOfARectangularSelectionChanges) {
    SetText("ab\xC3\xA9x\ncd\xC3\xA9y\nef");
    // The rectangle runs from behind a to before y, so it covers two characters, or three bytes,
    // in each of two lines.
    m_editor.Call(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 1);
    m_editor.Call(Sci::SCI_SETRECTANGULARSELECTIONCARET, static_cast<uintptr_t>(Find("y")));
    ASSERT_EQ(m_editor.Call(Sci::SCI_GETSELECTIONS), 2);
    editing::UpperCase(m_editor);
    EXPECT_EQ(Text(), "aB\xC3\x89x\ncD\xC3\x89y\nef");
}

TEST_F(CaseChangeTest, ReadOnlyTextIsLeftAlone) {
    SetText("abc");
    m_editor.SelectAll();
    m_editor.SetReadOnly(true);
    editing::UpperCase(m_editor);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Selection(), "abc");
}

}  // namespace
