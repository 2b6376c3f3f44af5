/*
 * Checks inserting a snippet, whose placeholder is filled with the selected text, and inserting
 * the date and time. The editor tests compare the text and caret afterwards. Exact formats are
 * tested apart from the editor, with fixed locales and times, since the inserted values depend on
 * the system's locale and clock.
 */
#include "text/editing/DateTimeInsert.h"
#include "text/editing/Snippet.h"

#include "tests/text/editing/EditingTestSupport.h"

namespace {

using namespace editingtest;

using SnippetTest = EditorTest;

TEST_F(SnippetTest, PlaceholderTakesTheSelectionWhichTheResultReplaces) {
    SetText("say hello now");
    m_editor.SetSel(Find("hello"), Find("hello") + 5);
    EXPECT_EQ(editing::GetSelectedText(m_editor), "hello");
    // The selection fills both placeholders, and the caret ends up behind the inserted text.
    editing::InsertSnippet(m_editor, "<b><%REPLACE%></b> <%REPLACE%>");
    EXPECT_EQ(Text(), "say <b>hello</b> hello now");
    EXPECT_EQ(m_editor.GetCurrentPos(), Find(" now"));
}

TEST_F(SnippetTest, WithoutSelectionTheTextGoesInBeforeTheCaret) {
    SetText("ab");
    SetCaret(1);
    EXPECT_EQ(editing::GetSelectedText(m_editor), "");
    editing::InsertSnippet(m_editor, "<b><%REPLACE%></b>");
    EXPECT_EQ(Text(), "a<b></b>b");
    // Without a selection the placeholder becomes empty and the caret stays at 1, in front of the
    // new text.
    EXPECT_EQ(m_editor.GetCurrentPos(), 1);
    EXPECT_FALSE(m_editor.HasSelection());
}

TEST_F(SnippetTest, MultiByteSelectionIsCarriedWhole) {
    SetText("x \xE6\x97\xA5\xE6\x9C\xAC y");
    // Two characters of 3 bytes each, from 2 to 8.
    m_editor.SetSel(2, 8);
    editing::InsertSnippet(m_editor, "[<%REPLACE%>]");
    EXPECT_EQ(Text(), "x [\xE6\x97\xA5\xE6\x9C\xAC] y");
}

TEST_F(SnippetTest, DateAndTimeReplaceTheSelection) {
    SetText("on X at Y");
    m_editor.SetSel(Find("X"), Find("X") + 1);
    editing::InsertDate(m_editor);
    const QString date = editing::FormatDateText(QLocale::system(), QDate::currentDate());
    ASSERT_FALSE(date.isEmpty());
    EXPECT_EQ(Text().substr(3, static_cast<size_t>(date.toUtf8().size())), date.toStdString());

    m_editor.SetSel(Find("Y"), Find("Y") + 1);
    editing::InsertTime(m_editor);
    // The clock may have moved on since the insertion, so only the loss of the replaced letter is
    // checked.
    EXPECT_EQ(Text().find('Y'), std::string::npos);
}

TEST(DateTimeText, TimeHasSecondsButNoTimeZone) {
    const QTime time(13, 5, 9);
    EXPECT_EQ(editing::FormatTimeText(QLocale::c(), time), "13:05:09");
    const QString us = editing::FormatTimeText(QLocale(QLocale::English, QLocale::UnitedStates), time);
    // Start and end are checked separately, so it does not matter which kind of blank stands
    // before PM.
    EXPECT_TRUE(us.startsWith("1:05:09")) << us.toStdString();
    EXPECT_TRUE(us.endsWith("PM")) << us.toStdString();
    EXPECT_EQ(editing::FormatDateText(QLocale(QLocale::German, QLocale::Germany), QDate(2024, 3, 7)),
              "07.03.24");
}

}  // namespace
