// "Hex Goto": the offset typed in either base, checked at each change and on OK.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/Registry.h"
#include "hex/HexGoto.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/ScreenReaderToggle.h"

namespace {

// Builds the goto dialog from a starting offset and a file length, changes its text or base, and
// reads back the offset, the labels and the message boxes raised. The base is read from the
// settings at construction and written by accept(), so a test chooses it by storing it first or by
// clicking a radio button. A fresh settings folder for each test keeps one test's base out of the
// next.
class HexGotoTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetRegistryFolder(m_dir.path()); }
    void TearDown() override { common::SetRegistryFolder({}); }
    static int StoredHex() { return common::CRegistryManager().GetProfileInt("HexGoto", "Hex", -1); }

    QTemporaryDir m_dir;
    testsupport::MessageBoxAnswerer m_messages;
};

TEST_F(HexGotoTest, TheOffsetIsReadInTheChosenBase) {
    // Each dialog starts at offset 7, so a 7 in the refused rows means the earlier offset was
    // kept, while the 0 for empty text was really read. Overflow differs by base: hex "100000000"
    // is 2^32 and wraps to 0, but decimal "99999999999" stops at UINT32_MAX.
    const struct {
        bool hex;
        const char* text;
        std::uint32_t offset;
        bool valid;
    } cases[] = {
        {true, "1a", 26, true},
        {true, "1A", 26, true},
        {true, "", 0, true},
        {true, "ffffffff", UINT32_MAX, true},
        {true, "100000000", 0, true},
        {true, "0x1A", 7, false},
        {true, "G", 7, false},
        {false, "26", 26, true},
        {false, "", 0, true},
        {false, "4294967295", UINT32_MAX, true},
        {false, "99999999999", UINT32_MAX, true},
        {false, "1a", 7, false},
        {false, "-1", 7, false},
    };
    for (const auto& c : cases) {
        common::CRegistryManager().WriteProfileInt("HexGoto", "Hex", c.hex ? 1 : 0);
        CHexGoto dialog(nullptr, 7, UINT32_MAX);
        // Cleared after construction, so that only a message caused by setText() counts.
        m_messages.Clear();
        dialog.OffsetEdit()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.GetOffset(), c.offset) << c.text;
        const std::string expected =
            !c.valid ? (c.hex ? "Invalid hex digit" : "Invalid decimal digit. Numeric only.") : std::string();
        EXPECT_EQ(m_messages.LastText(), expected) << c.text;
    }
}

// Offsets at and above 2^31 are shown unsigned, so the dialog takes its own text.
TEST_F(HexGotoTest, ItShowsTheOffsetAndLengthInTheStoredBaseAndAcceptsItsOwnText) {
    // No base is stored yet, so the dialog opens in decimal.
    CHexGoto decimal(nullptr, 0x80000000u, 0xFFFFFFFFu);
    decimal.show();
    EXPECT_TRUE(decimal.DecimalButton()->isChecked());
    EXPECT_EQ(decimal.OffsetEdit()->text(), "2147483648");
    EXPECT_EQ(decimal.LengthLabel()->text(), "File Length: 4294967295");
    decimal.accept();
    EXPECT_EQ(decimal.result(), QDialog::Accepted);
    EXPECT_TRUE(m_messages.Boxes().empty());

    decimal.HexButton()->click();
    EXPECT_EQ(decimal.OffsetEdit()->text(), "80000000");
    EXPECT_EQ(decimal.LengthLabel()->text(), "File Length: FFFFFFFF");
    // The refused "G" leaves the kept offset at 0x80000000, and the switch to decimal writes that
    // over the bad text.
    decimal.OffsetEdit()->setText("G");
    decimal.DecimalButton()->click();
    EXPECT_EQ(decimal.OffsetEdit()->text(), "2147483648") << "switching base shows the kept offset";
}

// A screen reader picks the base by the radio button's toggle action, which is no click.
TEST_F(HexGotoTest, ABaseChosenByAScreenReaderIsTheOneShownAndRead) {
    CHexGoto dialog(nullptr, 26, 256);
    dialog.show();
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(dialog.HexButton()));
    ASSERT_TRUE(dialog.HexButton()->isChecked());
    EXPECT_EQ(dialog.OffsetEdit()->text(), "1A");
    EXPECT_EQ(dialog.LengthLabel()->text(), "File Length: 100");
    // "ff" is no decimal number, so reading 255 shows that the base changed for input as well as
    // for display.
    dialog.OffsetEdit()->setText("ff");
    EXPECT_EQ(dialog.GetOffset(), 255u);
    EXPECT_TRUE(m_messages.Boxes().empty());
}

TEST_F(HexGotoTest, OkRefusesOffsetsPastTheEndAndStoresTheBaseEitherWay) {
    CHexGoto dialog(nullptr, 0, 16);
    dialog.HexButton()->click();
    // Hex 10 is 16, equal to the length and so one past the last offset, 15. Read as decimal it
    // would be 10 and pass, so the refusal also proves the base.
    dialog.OffsetEdit()->setText("10");
    dialog.accept();
    EXPECT_EQ(m_messages.LastText(), "Selected offset larger than file length.");
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(StoredHex(), 1) << "stored before the checks";
    dialog.OffsetEdit()->setText("f");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetOffset(), 15u);

    CHexGoto empty(nullptr, 0, 0);
    EXPECT_TRUE(empty.HexButton()->isChecked());
    // The message expected next is the same as the earlier one, so without clearing, the old text
    // would satisfy the check.
    m_messages.Clear();
    empty.accept();
    EXPECT_EQ(m_messages.LastText(), "Selected offset larger than file length.")
        << "an empty file has no offset";
}

}  // namespace
