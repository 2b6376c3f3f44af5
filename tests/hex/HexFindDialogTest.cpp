// The modeless "Hex Find" dialog: its switches, its requests and its history.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "HexTestSupport.h"
#include "common/ComboHistory.h"
#include "search/ToolbarFindComboBox.h"
#include "tests/support/ScreenReaderToggle.h"

using hextest::HexSearchHost;

namespace {

// Drives the find dialog through its buttons and keys and checks two outputs: the requests that
// reach the recording host and the values left in the settings store. Each test gets its own
// settings folder, so stored switches and history start out unset and must be seeded before the
// dialog is built. The tests close their dialogs but do not delete them; destruction comes as a
// deferred delete, which has to be delivered while the folder and the host still exist.
class HexFindDialogTest : public ::testing::Test {
protected:
    void SetUp() override { common::SetRegistryFolder(m_dir.path()); }
    void TearDown() override {
        // Deferred deletes are sent explicitly because no event loop runs here to deliver them.
        // Doing it before the folder is reset keeps anything a dialog writes on its way out inside
        // this test's folder.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        common::SetRegistryFolder({});
    }
    // The default of -1 is neither switch value, so it tells "never written" apart from a stored
    // 0.
    static int Stored(const char* name) {
        return common::CRegistryManager().GetProfileInt("HexFindDialog", name, -1);
    }
    static void Store(const char* name, int value) {
        common::CRegistryManager().WriteProfileInt("HexFindDialog", name, value);
    }
    static QString HistoryEntry(int index) {
        return common::CRegistryManager().GetProfileString("SearchHistory", QString::number(index));
    }

    QTemporaryDir m_dir;
    HexSearchHost m_host;
};

TEST_F(HexFindDialogTest, StoredSwitchesAreShownAndMatchCaseFollowsSearchAscii) {
    Store("SearchAscii", 1);
    Store("MatchCase", 1);
    Store("SearchUp", 1);
    // The expectations below run before show(), so the constructor alone has to bring in the
    // values stored above.
    auto* dialog = new CHexFindDialog(m_host, nullptr);
    EXPECT_TRUE(dialog->GetSearchAsciiBox()->isChecked());
    EXPECT_TRUE(dialog->GetMatchCaseBox()->isChecked());
    EXPECT_TRUE(dialog->GetMatchCaseBox()->isEnabled());
    EXPECT_TRUE(dialog->GetUpButton()->isChecked());
    EXPECT_FALSE(dialog->GetDownButton()->isChecked());
    dialog->show();
    dialog->GetSearchAsciiBox()->click();
    EXPECT_FALSE(dialog->GetMatchCaseBox()->isEnabled());
    dialog->ForceClose();
}

// Only the user's close stores the switches; the main window's close does not.
TEST_F(HexFindDialogTest, SwitchesAreWrittenOnlyWhenTheUserCloses) {
    // The order of the passes matters: MatchCase is not seeded, so it can read -1 after ForceClose
    // only while no user close has written it.
    for (const bool byUser : {false, true}) {
        Store("SearchAscii", 0);
        Store("SearchUp", 0);
        auto* dialog = new CHexFindDialog(m_host, nullptr);
        dialog->show();
        dialog->GetSearchAsciiBox()->click();
        // Search Ascii has to be clicked first: Match Case is disabled without it, and click()
        // does nothing on a disabled button.
        dialog->GetMatchCaseBox()->click();
        dialog->GetUpButton()->click();
        // One host serves both passes and its counter is not reset, so the difference is compared,
        // not the total.
        const int clearedBefore = m_host.cleared;
        if (byUser)
            dialog->GetCloseButton()->click();
        else
            dialog->ForceClose();
        EXPECT_EQ(Stored("SearchAscii"), byUser ? 1 : 0);
        EXPECT_EQ(Stored("SearchUp"), byUser ? 1 : 0);
        EXPECT_EQ(Stored("MatchCase"), byUser ? 1 : -1);
        EXPECT_EQ(m_host.cleared - clearedBefore, byUser ? 1 : 0);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    auto* escaped = new CHexFindDialog(m_host, nullptr);
    escaped->show();
    escaped->GetDownButton()->click();
    QTest::keyClick(escaped, Qt::Key_Escape);
    // The user pass above left SearchUp at 1, so a 0 here proves that Escape stored the Down
    // choice as a user's close.
    EXPECT_EQ(Stored("SearchUp"), 0);
}

// Enter presses Find once; the text joins the history, and entries another box added meanwhile
// stay.
TEST_F(HexFindDialogTest, EnterSearchesOnceWithTheDialogsSwitchesAndKeepsTheHistory) {
    common::CRegistryManager().WriteProfileString("SearchHistory", "0", "older");
    auto* dialog = new CHexFindDialog(m_host, nullptr);
    dialog->show();
    EXPECT_EQ(dialog->GetFindBox()->count(), 1) << "the history is loaded";
    // Stands in for another box saving while this dialog is open. The dialog loaded only "older",
    // so writing back its own list would lose "newest".
    common::CRegistryManager().WriteProfileString("SearchHistory", "0", "newest");
    common::CRegistryManager().WriteProfileString("SearchHistory", "1", "older");
    dialog->GetUpButton()->click();
    dialog->GetFindBox()->setFocus();
    QTest::keyClicks(dialog->GetFindBox()->lineEdit(), "4D 5A");
    QTest::keyClick(dialog->GetFindBox()->lineEdit(), Qt::Key_Return);
    // An assertion rather than an expectation, since the next lines index the first request.
    ASSERT_EQ(m_host.requests.size(), 1u);
    EXPECT_EQ(m_host.requests[0].text, "4D 5A");
    EXPECT_TRUE(m_host.requests[0].searchUp);
    EXPECT_FALSE(m_host.requests[0].asText);
    // The same text is searched again, giving a second request but no second history entry: entry
    // 1 below is still "newest".
    dialog->GetFindButton()->click();
    EXPECT_EQ(m_host.requests.size(), 2u);
    dialog->ForceClose();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HistoryEntry(0), "4D 5A");
    EXPECT_EQ(HistoryEntry(1), "newest");
    EXPECT_EQ(HistoryEntry(2), "older");
}

// A screen reader switches the boxes by their toggle action, which is no click: the search uses
// the switches as the boxes show them.
TEST_F(HexFindDialogTest, SwitchesToggledByAScreenReaderAreTheOnesSearchedWith) {
    auto* dialog = new CHexFindDialog(m_host, nullptr);
    dialog->show();
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(dialog->GetSearchAsciiBox()));
    EXPECT_TRUE(dialog->GetMatchCaseBox()->isEnabled());
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(dialog->GetMatchCaseBox()));
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(dialog->GetUpButton()));
    ASSERT_TRUE(dialog->GetMatchCaseBox()->isChecked());
    // Up and Down exclude each other, so toggling Up must also have cleared Down.
    ASSERT_FALSE(dialog->GetDownButton()->isChecked());
    QTest::keyClicks(dialog->GetFindBox()->lineEdit(), "MZ");
    dialog->GetFindButton()->click();
    ASSERT_EQ(m_host.requests.size(), 1u);
    EXPECT_TRUE(m_host.requests[0].asText);
    EXPECT_TRUE(m_host.requests[0].matchCase);
    EXPECT_TRUE(m_host.requests[0].searchUp);
    dialog->GetCloseButton()->click();
    EXPECT_EQ(Stored("SearchAscii"), 1);
    EXPECT_EQ(Stored("SearchUp"), 1);
}

// Nothing is typed, so the click on Find must stop in the dialog and leave the host without a
// request.
TEST_F(HexFindDialogTest, AnEmptyTextSearchesNothing) {
    auto* dialog = new CHexFindDialog(m_host, nullptr);
    dialog->show();
    dialog->GetFindButton()->click();
    EXPECT_TRUE(m_host.requests.empty());
    dialog->ForceClose();
}

TEST_F(HexFindDialogTest, OnlyTheHeightIsFixed) {
    auto* dialog = new CHexFindDialog(m_host, nullptr);
    dialog->show();
    // Equal minimum and maximum heights leave no room to resize vertically, while the width keeps
    // a range.
    EXPECT_EQ(dialog->minimumHeight(), dialog->maximumHeight());
    EXPECT_LT(dialog->minimumWidth(), dialog->maximumWidth());
    dialog->ForceClose();
}

}  // namespace
