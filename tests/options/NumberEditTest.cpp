// The count edits of the options pages (tab width, backup versions): their typing and step rules.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "options/NumberEdit.h"

namespace {

// One row of typing: the limits the edit is built with, the value it starts from, and the text and
// value expected afterwards.
struct Typing {
    const char* name;
    int maximum;
    int maxLength;
    int start;
    const char* typed;  // typed after selecting all; "" clears the box
    const char* shown;
    int value;
};

// Keys arrive one at a time, so a refused key leaves what the earlier ones built: 1234 passes 1,
// 12 and 123, then the 4 is dropped. In the same way 150 stops at 15 under a maximum of 99.
const Typing kTypings[] = {
    {"a width", 999, 3, 4, "8", "8", 8},
    {"three digits", 999, 3, 4, "999", "999", 999},
    {"a fourth digit restores the value before it", 999, 3, 4, "1234", "123", 123},
    {"zero becomes one", 999, 3, 4, "0", "1", 1},
    {"an emptied box shows one", 999, 3, 4, "", "1", 1},
    {"letters and signs are refused", 999, 3, 4, "-a7", "7", 7},
    {"versions: a third digit restores the value", 99, 2, 5, "150", "15", 15},
    {"versions: zero becomes one", 99, 2, 5, "0", "1", 1},
};

TEST(NumberEdit, TypingFollowsTheEditRules) {
    for (const Typing& t : kTypings) {
        SCOPED_TRACE(t.name);
        CNumberEdit edit(t.maximum, t.maxLength);
        edit.SetValue(t.start);
        edit.show();
        // Attached after SetValue, so only signals caused by the typing are counted.
        QSignalSpy edited(&edit, &CNumberEdit::valueEdited);
        auto* line = edit.findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        // With everything selected, the first accepted key replaces the start value instead of
        // adding to it.
        line->selectAll();
        // Typing an empty string would send no key at all, so Backspace deletes the selection
        // instead.
        if (*t.typed == '\0')
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(&edit, QString::fromLatin1(t.typed));
        EXPECT_EQ(line->text(), QString::fromLatin1(t.shown));
        EXPECT_EQ(edit.GetValue(), t.value);
        EXPECT_GT(edited.count(), 0);
        // The value never leaves 1 to the maximum, whatever was typed.
        EXPECT_GE(edit.GetValue(), 1);
        EXPECT_LE(edit.GetValue(), t.maximum);
    }
}

TEST(NumberEdit, ArrowKeysStepWithinOneToTheMaximum) {
    CNumberEdit edit(999, 3);
    edit.show();
    auto* line = edit.findChild<QLineEdit*>();
    const struct {
        int start;
        Qt::Key key;
        int value;
    } kSteps[] = {{4, Qt::Key_Up, 5}, {5, Qt::Key_Down, 4}, {999, Qt::Key_Up, 999}, {1, Qt::Key_Down, 1}};
    for (const auto& s : kSteps) {
        // The edit is shared by the steps, so each sets its own start. At 999 and at 1 the outward
        // key changes nothing; the value does not wrap round.
        edit.SetValue(s.start);
        QTest::keyClick(&edit, s.key);
        EXPECT_EQ(edit.GetValue(), s.value) << s.start;
        EXPECT_EQ(line->text(), QString::number(s.value));
    }
}

}  // namespace
