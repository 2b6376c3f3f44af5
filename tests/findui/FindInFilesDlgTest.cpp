/*
 * Drives CFindInFilesDlg through its named child widgets and runs real searches over three small
 * files in a temporary folder. The fixture points the registry at a second temporary folder, so
 * values written before Open are what the dialog loads, and what it stores can be read back. A
 * click starts a search whose end arrives through the event loop, so tests look at the running
 * state first, then call WaitIdle, then read the rows. The rows land in the fixture's own results
 * list, which the dialog gets from a provider callback.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/Registry.h"
#include "findui/FindInFilesDlg.h"
#include "panes/FindInFilesResults.h"
#include "platform/MessageBox.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/ScreenReaderToggle.h"

namespace {

using common::CRegistryManager;
constexpr int kTimeoutMs = 10000;

// A wrong name is recorded with EXPECT, which does not end the test, so the null pointer still
// goes back to the caller.
template <typename Widget>
Widget* Child(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Entries are stored under the names "0", "1", "2" and so on. Reading stops at the first number
// without a value, so a gap would end the list early.
QStringList StoredHistory(const QString& section) {
    QStringList entries;
    const CRegistryManager reg;
    for (int i = 0; reg.HasValue(section, QString::number(i)); ++i)
        entries << reg.GetProfileString(section, QString::number(i));
    return entries;
}

// ASSERT_TRUE leaves the function with a plain return, which a constructor does not allow, so the
// fixture's constructor writes its files through this void helper.
void WriteFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(testsupport::WriteFileData(path, bytes));
}

// Owns the two temporary folders, the results list and the dialog. The list is declared before the
// dialog because the provider hands out its address, and members are destroyed in reverse order.
class FindInFilesDlgTest : public ::testing::Test {
protected:
    FindInFilesDlgTest() {
        common::SetRegistryFolder(m_registry.path());
        WriteFile(m_files.filePath("a.c"), "int needle;\nint other;\nneedle();\n");
        WriteFile(m_files.filePath("b.h"), "needle here\n");
        WriteFile(m_files.filePath("c.txt"), "no match\n");
    }
    // The dialog goes first, while its registry folder and results list are still in place.
    ~FindInFilesDlgTest() override {
        m_dialog.reset();
        common::SetRegistryFolder({});
    }

    // Builds and shows a dialog; settings a test wants loaded must be written before this call.
    // The provider empties the list and counts its calls, so m_provided tells how often a list was
    // asked for. When a dialog is already open, the new one is constructed before the old one is
    // destroyed.
    CFindInFilesDlg& Open() {
        m_dialog = std::make_unique<CFindInFilesDlg>([this] {
            ++m_provided;
            m_results.clear();
            return &m_results;
        });
        m_dialog->show();
        return *m_dialog;
    }
    QComboBox* FindWhat() { return Child<QComboBox>(m_dialog.get(), "findWhat"); }
    QComboBox* FileTypes() { return Child<QComboBox>(m_dialog.get(), "fileTypes"); }
    QComboBox* Directory() { return Child<QComboBox>(m_dialog.get(), "directory"); }
    QPushButton* Button(const char* name) { return Child<QPushButton>(m_dialog.get(), name); }
    // Fills the three boxes and clicks Find. It returns with the search still counted as running,
    // so callers need WaitIdle before they read the final rows.
    void StartSearch(const QString& text, const QString& masks) {
        FindWhat()->setEditText(text);
        FileTypes()->setEditText(masks);
        Directory()->setEditText(m_files.path());
        QTest::mouseClick(Button("find"), Qt::LeftButton);
    }
    // Runs the event loop while it waits, which is what lets the reports and the end of the search
    // reach the dialog. It gives false after ten seconds.
    bool WaitIdle() {
        return QTest::qWaitFor([&] { return !m_dialog->IsSearchRunning(); }, kTimeoutMs);
    }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < m_results.count(); ++i) rows << m_results.item(i)->text();
        return rows;
    }
    // Sends the focus-out event straight to the box, so its handling runs at once and needs no
    // active window or second widget.
    static void LoseFocus(QWidget* box) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &event);
    }

    QTemporaryDir m_registry;
    QTemporaryDir m_files;
    testsupport::MessageBoxAnswerer m_boxes{platform::IDYES};
    CFindInFilesResults m_results;
    int m_provided = 0;
    std::unique_ptr<CFindInFilesDlg> m_dialog;
};

TEST_F(FindInFilesDlgTest, LoadsItsSwitchesAndHistories) {
    const CRegistryManager reg;
    reg.WriteProfileInt("FindReplace", "MatchCase", 1);
    reg.WriteProfileInt("FindReplace", "SubFolders", 1);
    reg.WriteProfileString("SearchHistory", "0", "alpha");
    reg.WriteProfileString("SearchHistory", "1", "beta");
    reg.WriteProfileString("DirectoryHistory", "0", "/one");
    reg.WriteProfileString("DirectoryHistory", "1", "/two");
    // The stored selection of 1 is not followed for directories: the box is expected to show entry
    // 0, "/one".
    reg.WriteProfileInt("DirectoryHistory", "Selected", 1);
    Open();
    EXPECT_TRUE(Child<QCheckBox>(m_dialog.get(), "matchCase")->isChecked());
    // Only MatchCase and SubFolders were written, so a switch without a stored value must come up
    // unchecked.
    EXPECT_FALSE(Child<QCheckBox>(m_dialog.get(), "matchWord")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(m_dialog.get(), "regularExpressions")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(m_dialog.get(), "subFolders")->isChecked());
    EXPECT_EQ(FindWhat()->count(), 2);
    EXPECT_EQ(FindWhat()->itemText(0), "alpha");
    EXPECT_EQ(Directory()->currentText(), "/one");
    EXPECT_EQ(FileTypes()->itemText(0), "*.*");
    EXPECT_FALSE(Button("stop")->isEnabled());
    EXPECT_TRUE(Button("find")->isEnabled());
    EXPECT_TRUE(Button("find")->isDefault());
}

// The dialog opens with the focus in the find box and its text selected, so typing replaces it.
TEST_F(FindInFilesDlgTest, OpensWithTheFindTextSelected) {
    const CRegistryManager reg;
    reg.WriteProfileString("SearchHistory", "0", "alpha");
    reg.WriteProfileInt("SearchHistory", "Selected", 0);
    Open();
    // Without an active window the application has no focus widget, and the typed key below would
    // have no target.
    QApplication::setActiveWindow(m_dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog.get()));
    ASSERT_EQ(FindWhat()->currentText(), "alpha");
    EXPECT_EQ(FindWhat()->lineEdit()->selectedText(), "alpha");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "z");
    // A plain "z" proves the selection was replaced; an unselected text would have kept "alpha"
    // beside the new letter.
    EXPECT_EQ(FindWhat()->currentText(), "z");
}

TEST_F(FindInFilesDlgTest, TheSavedFileTypeIsSelectedOnlyWithinTheList) {
    Open();
    const int entries = FileTypes()->count();
    m_dialog.reset();
    ASSERT_GE(entries, 2) << "the shipped filters give more than \"*.*\"";
    // Valid indexes run from 0 to entries - 1. Both -2 and entries, the first index past the end,
    // fall back to 0, while the last index and 1 are kept. Index 1 is valid only because at least
    // two filters are asserted above.
    const std::pair<int, int> cases[] = {{0, 0}, {-2, 0}, {entries, 0}, {entries - 1, entries - 1}, {1, 1}};
    for (const auto& [saved, selected] : cases) {
        CRegistryManager().WriteProfileInt("Settings", "DefFInFExt", saved);
        Open();
        EXPECT_EQ(FileTypes()->currentIndex(), selected) << saved;
    }
}

TEST_F(FindInFilesDlgTest, EachBoxTakesAtMost4095Characters) {
    Open();
    for (QComboBox* box : {FindWhat(), FileTypes(), Directory()}) {
        // The limit must hold for text set by code too, not just for typing: 5000 characters are
        // cut to 4095.
        box->setEditText(QString(5000, u'x'));
        EXPECT_EQ(box->currentText().size(), 4095) << box->objectName().toStdString();
    }
}

TEST_F(FindInFilesDlgTest, FindFillsTheListWithHeaderHitsAndTotals) {
    Open();
    // The masks are given with a blank after the semicolon, so the header row can show that it was
    // removed.
    StartSearch("needle", "*.c; *.h");
    EXPECT_EQ(m_provided, 1);
    // These checks come before the event loop runs again, so they see the buttons as they stand
    // during a search: only Stop can be used.
    EXPECT_TRUE(m_dialog->IsSearchRunning());
    EXPECT_TRUE(Button("stop")->isEnabled());
    EXPECT_FALSE(Button("find")->isEnabled());
    EXPECT_FALSE(Button("close")->isEnabled());
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(Button("stop")->isEnabled());
    EXPECT_TRUE(Button("find")->isEnabled());
    EXPECT_TRUE(Button("close")->isEnabled());

    const QStringList rows = Rows();
    // One header, three hits and one line of totals make at least five rows.
    ASSERT_GE(rows.size(), 5) << rows.join('|').toStdString();
    // The blanks between the masks are gone before the engine sees them.
    EXPECT_TRUE(rows.front().startsWith("Find all \"needle\"")) << rows.front().toStdString();
    EXPECT_TRUE(rows.front().endsWith("\"*.c;*.h\"")) << rows.front().toStdString();
    EXPECT_TRUE(rows.back().startsWith("Total found: 3 Matching files: 2")) << rows.back().toStdString();
    const QString aPath = m_files.filePath("a.c");
    EXPECT_TRUE(rows.contains(aPath + " (1): int needle;")) << rows.join('|').toStdString();
    EXPECT_TRUE(rows.contains(aPath + " (3): needle();"));
    int hits = 0;
    for (int i = 0; i < m_results.count(); ++i) {
        FindResultData data;
        // GetMatchData gives false for rows that are not hits, such as the header and the totals,
        // so the counter ends at 3 although the list is longer.
        if (!m_results.GetMatchData(i, data)) continue;
        ++hits;
        if (data.szPath == aPath && data.nLine == 3) {
            EXPECT_EQ(data.nColumn, 0u);
        }
    }
    EXPECT_EQ(hits, 3);
}

TEST_F(FindInFilesDlgTest, ASecondSearchEmptiesTheListFirst) {
    Open();
    StartSearch("needle", "*.*");
    ASSERT_TRUE(WaitIdle());
    StartSearch("other", "*.*");
    ASSERT_TRUE(WaitIdle());
    // The provider is asked once per search, and it is the provider that clears the list, so no
    // row of the first search may survive.
    EXPECT_EQ(m_provided, 2);
    EXPECT_TRUE(Rows().filter("needle").isEmpty()) << Rows().join('|').toStdString();
    EXPECT_EQ(Rows().filter("(2): int other;").size(), 1);
    EXPECT_TRUE(Rows().front().startsWith("Find all \"other\""));
}

TEST_F(FindInFilesDlgTest, ClosingIsRefusedWhileASearchRuns) {
    Open();
    StartSearch("needle", "*.*");
    // The end of the search reaches the dialog only through its event loop, so it is still running.
    ASSERT_TRUE(m_dialog->IsSearchRunning());
    // Escape, close() and reject() are three separate ways out of a dialog, and each has to be
    // refused on its own.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->close();
    EXPECT_TRUE(m_dialog->isVisible());
    m_dialog->reject();
    EXPECT_TRUE(m_dialog->isVisible());
    // A refused close must not store the switches either, so the value does not exist yet.
    EXPECT_FALSE(CRegistryManager().HasValue("FindReplace", "SubFolders"));

    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(Rows().back().startsWith("Total found:"));
    // The same key that was refused above closes the dialog once the search has ended.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(FindInFilesDlgTest, StopStillDeliversTheTotalsAndEndsTheSearch) {
    Open();
    StartSearch("needle", "*.*");
    QTest::mouseClick(Button("stop"), Qt::LeftButton);
    // Stop goes grey at once, before the event loop has delivered the end of the search.
    EXPECT_FALSE(Button("stop")->isEnabled());
    ASSERT_TRUE(WaitIdle());
    // A stopped search still finishes with its totals, so the last row has the same form as after
    // a full run.
    EXPECT_TRUE(Rows().back().startsWith("Total found:"));
    EXPECT_TRUE(Button("find")->isEnabled());
    EXPECT_TRUE(Button("close")->isEnabled());
}

TEST_F(FindInFilesDlgTest, ClosingStoresTheSwitchesAndTheFileType) {
    Open();
    QTest::mouseClick(Child<QCheckBox>(m_dialog.get(), "matchWord"), Qt::LeftButton);
    QTest::mouseClick(Child<QCheckBox>(m_dialog.get(), "subFolders"), Qt::LeftButton);
    // The index is set by code, not by a click, and must still be stored on closing.
    FileTypes()->setCurrentIndex(1);
    QTest::mouseClick(Button("close"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    const CRegistryManager reg;
    // The default of -1 tells a stored 0 from a missing value, so this also proves that switches
    // nobody touched are written.
    EXPECT_EQ(reg.GetProfileInt("FindReplace", "MatchCase", -1), 0);
    EXPECT_EQ(reg.GetProfileInt("FindReplace", "MatchWord", -1), 1);
    EXPECT_EQ(reg.GetProfileInt("FindReplace", "RegExp", -1), 0);
    EXPECT_EQ(reg.GetProfileInt("FindReplace", "SubFolders", -1), 1);
    EXPECT_EQ(reg.GetProfileInt("Settings", "DefFInFExt", -1), 1);
}

// A screen reader's toggle (no click) counts as the user's choice.
TEST_F(FindInFilesDlgTest, SwitchesToggledByAScreenReaderAreStored) {
    Open();
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Child<QCheckBox>(m_dialog.get(), "matchWord")));
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Child<QCheckBox>(m_dialog.get(), "subFolders")));
    QTest::mouseClick(Button("close"), Qt::LeftButton);
    const CRegistryManager reg;
    EXPECT_EQ(reg.GetProfileInt("FindReplace", "MatchWord", -1), 1);
    EXPECT_EQ(reg.GetProfileInt("FindReplace", "SubFolders", -1), 1);
}

// The comparison with the history is case-sensitive. "known" differs from the stored "Known" and
// goes to the front; "Known" is then already listed, so it is neither added nor moved; the empty
// text is ignored. The result is "known", "Known".
TEST_F(FindInFilesDlgTest, ATextJoinsItsHistoryOnceWhenTheBoxLosesTheFocus) {
    CRegistryManager().WriteProfileString("SearchHistory", "0", "Known");
    Open();
    FindWhat()->setEditText("known");
    LoseFocus(FindWhat());
    FindWhat()->setEditText("Known");
    LoseFocus(FindWhat());
    FindWhat()->setEditText("");
    LoseFocus(FindWhat());
    EXPECT_EQ(StoredHistory("SearchHistory"), QStringList({"known", "Known"}));
    Directory()->setEditText("/src");
    LoseFocus(Directory());
    EXPECT_EQ(StoredHistory("DirectoryHistory"), QStringList({"/src"}));
}

TEST_F(FindInFilesDlgTest, BrowsePutsTheChosenFolderIntoTheBoxAndItsHistory) {
    QString askedTitle, askedStart;
    // The browser function is shared by the whole class, and this replacement refers to local
    // variables, so the previous one is put back before the test returns.
    const auto old =
        CFindInFilesDlg::SetFolderBrowser([&](QWidget*, const QString& title, const QString& start) {
            askedTitle = title;
            askedStart = start;
            return QStringLiteral("/chosen");
        });
    Open();
    Directory()->setEditText("/start");
    QTest::mouseClick(Button("browse"), Qt::LeftButton);
    CFindInFilesDlg::SetFolderBrowser(old);
    EXPECT_EQ(askedTitle, "Select Directory:");
    EXPECT_EQ(askedStart, "/start");
    EXPECT_EQ(Directory()->currentText(), "/chosen");
    // Only the chosen folder joins the history, without the box losing the focus; the typed
    // "/start" served just as the starting point.
    EXPECT_EQ(StoredHistory("DirectoryHistory"), QStringList({"/chosen"}));
}

TEST_F(FindInFilesDlgTest, HelpAsksForTheDialogsHelpContext) {
    Open();
    // The spy has to be connected before the click, as it records only signals emitted after its
    // creation.
    QSignalSpy help(m_dialog.get(), &CFindInFilesDlg::helpRequested);
    QTest::mouseClick(Button("help"), Qt::LeftButton);
    ASSERT_EQ(help.count(), 1);
    EXPECT_EQ(help[0][0].toUInt(), 131212u);
}

}  // namespace
