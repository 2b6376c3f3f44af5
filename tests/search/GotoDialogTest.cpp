/*
 * Opens the Go To dialog for a text of 250 lines, drives its widgets and checks the line it
 * reports. Each test fetches the widgets through Find and changes the field by code or by
 * simulated keys; GetLine then follows the field's current text. The dialog does not hold the
 * number to the range in its prompt, so the result may lie outside it.
 */
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <limits>

#include "search/GotoDialog.h"

namespace {

struct Parts {
    QLabel* prompt;
    QLineEdit* field;
    QPushButton* ok;
};

// Picks OK by its caption, ampersand included; ok stays null when no button has that text.
Parts Find(CGotoDialog& dialog) {
    Parts parts{dialog.findChild<QLabel*>(), dialog.findChild<QLineEdit*>(), nullptr};
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == "&OK") parts.ok = button;
    }
    return parts;
}

TEST(GotoDialogTest, OpensWithThePromptAndLineOne) {
    CGotoDialog dialog(nullptr, 250);
    const Parts parts = Find(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Go To Line");
    EXPECT_EQ(parts.prompt->text(), "Line number (1 - 250):");
    EXPECT_EQ(parts.field->text(), "1");
    EXPECT_TRUE(parts.ok->isEnabled());
    EXPECT_EQ(dialog.GetLine(), 1);
}

TEST(GotoDialogTest, FieldTextGivesTheLine) {
    // Leading digits count and the rest is dropped, so 12abc gives 12 and abc gives 0. 2147483648
    // is one above the int32_t maximum and yields 2147483647.
    const struct {
        const char* text;
        bool okEnabled;
        int32_t line;
    } cases[] = {
        {"", false, 0},
        {"17", true, 17},
        {"0", true, 0},
        {"999", true, 999},
        {"2147483647", true, std::numeric_limits<int32_t>::max()},
        {"2147483648", true, std::numeric_limits<int32_t>::max()},
        {"99999999999999999999999", true, std::numeric_limits<int32_t>::max()},
        {"12abc", true, 12},
        {"abc", true, 0},
    };
    CGotoDialog dialog(nullptr, 250);
    const Parts parts = Find(dialog);
    for (const auto& c : cases) {
        parts.field->setText(c.text);
        EXPECT_EQ(parts.ok->isEnabled(), c.okEnabled) << c.text;
        EXPECT_EQ(dialog.GetLine(), c.line) << c.text;
    }
}

TEST(GotoDialogTest, TypingTakesDigitsOnly) {
    CGotoDialog dialog(nullptr, 250);
    const Parts parts = Find(dialog);
    parts.field->clear();
    QTest::keyClicks(parts.field, "1x2 -3");
    EXPECT_EQ(parts.field->text(), "123");
    EXPECT_EQ(dialog.GetLine(), 123);
}

TEST(GotoDialogTest, EnterConfirmsOnlyWhileTheFieldHoldsText) {
    CGotoDialog dialog(nullptr, 250);
    const Parts parts = Find(dialog);
    dialog.show();
    parts.field->clear();
    // With the field empty OK is disabled, so Return does not accept.
    QTest::keyClick(parts.field, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());

    QTest::keyClicks(parts.field, "42");
    QTest::keyClick(parts.field, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetLine(), 42);
}

}  // namespace
