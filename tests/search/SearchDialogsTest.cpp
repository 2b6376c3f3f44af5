/*
 * Drives the Find and Replace dialogs through clicks and key presses and checks what reaches the
 * editor, the registry and the message boxes. The dialogs send their requests to TestSearchHost,
 * which counts the find requests, records their switches and runs the search on a real editor.
 * Switches and histories are read back straight from the registry. A dialog closed by the user
 * leaves the host at once but is deleted later, by a posted event, so tests that check this
 * deletion call FlushDeletes first.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "SearchTestSupport.h"
#include "search/FindDialog.h"
#include "search/ReplaceDialog.h"
#include "search/ToolbarFindComboBox.h"
#include "tests/support/ScreenReaderToggle.h"

namespace {

using common::CRegistryManager;
using searchtest::BookmarkedLines;
using searchtest::RegistryFolder;
using searchtest::TestSearchHost;
using searchtest::Text;

// Reads back a switch; the default of -1 tells a value that was never written from a stored 0.
int Stored(const char* name) {
    return CRegistryManager().GetProfileInt("FindReplace", name, -1);
}

// Walks the values named 0, 1, 2 and so on and stops at the first missing number, so an entry
// behind a gap is not returned. With 0 absent the list is empty.
QStringList StoredHistory(const QString& section) {
    QStringList entries;
    const CRegistryManager reg;
    for (int i = 0; reg.HasValue(section, QString::number(i)); ++i)
        entries << reg.GetProfileString(section, QString::number(i));
    return entries;
}

// Finds a descendant by type and object name, so the names used here must match those the dialogs
// set. A miss is recorded as a non-fatal failure, since the ASSERT macros need a function that
// returns void.
template <typename Widget>
Widget* Child(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class SearchDialogsTest : public ::testing::Test {
protected:
    CFindDialog* OpenFind(const QString& seed = {}) {
        m_host.ShowFindDialog(&m_owner, seed);
        return m_host.dialogs.GetFindDialog();
    }
    CReplaceDialog* OpenReplace(const QString& seed = {}) {
        m_host.ShowReplaceDialog(&m_owner, seed);
        return m_host.dialogs.GetReplaceDialog();
    }

    // Members are destroyed in reverse order: the host goes first and deletes its dialogs while
    // the owner window still lives, and the registry folder goes last. It is also built first, so
    // the host and its dialogs start from empty settings.
    RegistryFolder m_registry;
    testsupport::MessageBoxAnswerer m_messages;
    QWidget m_owner;
    TestSearchHost m_host{"one foo\nFoo two foo\nthree"};
};

TEST_F(SearchDialogsTest, FindOpensWithTheSeedOrTheNewestHistoryEntry) {
    // Entry 0 is the newest and serves when the seed is empty. Destroying the dialog between the
    // two requests makes the second one build a new dialog.
    CRegistryManager().WriteProfileString("SearchHistory", "0", "newest");
    CRegistryManager().WriteProfileString("SearchHistory", "1", "older");
    EXPECT_EQ(OpenFind("abc")->GetFindBox()->currentText(), "abc");
    m_host.dialogs.DestroyAll();
    EXPECT_EQ(OpenFind()->GetFindBox()->currentText(), "newest");
    // Asking again only focuses the open dialog; its text stays.
    CFindDialog* dialog = m_host.dialogs.GetFindDialog();
    m_host.ShowFindDialog(&m_owner, "other");
    EXPECT_EQ(m_host.dialogs.GetFindDialog(), dialog);
    EXPECT_EQ(dialog->GetFindBox()->currentText(), "newest");
}

TEST_F(SearchDialogsTest, FindLoadsItsSwitches) {
    CRegistryManager reg;
    // Nothing is written for whole word, so a missing switch has to load as off.
    reg.WriteProfileInt("FindReplace", "MatchCase", 1);
    reg.WriteProfileInt("FindReplace", "SearchUp", 1);
    CFindDialog* dialog = OpenFind();
    EXPECT_TRUE(Child<QCheckBox>(dialog, "matchCase")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(dialog, "wholeWord")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "up")->isChecked());
    EXPECT_EQ(dialog->GetOwner(), &m_owner);
}

// Close, Escape and the close box store the switches; each closed dialog is deleted once.
TEST_F(SearchDialogsTest, UserCloseStoresTheSwitches) {
    const std::function<void(QDialog*)> closers[] = {
        [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](QDialog* d) { Child<QPushButton>(d, "close")->click(); },
        [](QDialog* d) { d->close(); },
    };
    // Each round opens with what the last one stored, and one click flips Match Case, so the
    // stored values run 1, 0, 1. Clicking the up button when it is already on leaves it on, so
    // SearchUp is 1 in each round.
    int expected = 1;
    for (const auto& close : closers) {
        // A QPointer turns null when its object dies, which tells a dialog that has merely left
        // the host from one that is deleted.
        QPointer<CFindDialog> dialog = OpenFind();
        Child<QCheckBox>(dialog, "matchCase")->click();
        Child<QRadioButton>(dialog, "up")->click();
        close(dialog);
        EXPECT_EQ(m_host.dialogs.GetFindDialog(), nullptr);
        TestSearchHost::FlushDeletes();
        EXPECT_TRUE(dialog.isNull());
        EXPECT_EQ(Stored("MatchCase"), expected);
        EXPECT_EQ(Stored("SearchUp"), 1);
        EXPECT_EQ(Stored("WrapAround"), 0);
        expected = 1 - expected;
    }
}

// A screen reader switches a box through its toggle action, without a click: the dialogs follow
// the boxes' state, so what the user hears is what is searched with and stored.
TEST_F(SearchDialogsTest, SwitchesToggledByAScreenReaderAreTheOnesUsedAndStored) {
    CFindDialog* find = OpenFind();
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Child<QCheckBox>(find, "matchCase")));
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Child<QRadioButton>(find, "up")));
    Child<QPushButton>(find, "close")->click();
    EXPECT_EQ(Stored("MatchCase"), 1);
    EXPECT_EQ(Stored("SearchUp"), 1);

    CReplaceDialog* replace = OpenReplace("o");
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Child<QCheckBox>(replace, "wholeWord")));
    ASSERT_TRUE(testsupport::ToggleAsScreenReader(Child<QRadioButton>(replace, "selectedText")));
    // The selected-text scope disables Find Next, so the disabled button proves that the dialog
    // noticed the toggle before anything is stored.
    EXPECT_FALSE(Child<QPushButton>(replace, "findNext")->isEnabled());
    replace->close();
    EXPECT_EQ(Stored("MatchWord"), 1);
    EXPECT_EQ(Stored("Selection"), 1);
}

// The two text boxes of Replace take a search text of some length in sight, however little the
// switches below them need.
TEST_F(SearchDialogsTest, ReplaceTextBoxesShowTwentyCharacters) {
    CReplaceDialog* replace = OpenReplace();
    ASSERT_NE(replace, nullptr);
    replace->show();
    // A hidden dialog need not have its final layout yet, so the widths are measured after the
    // window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(replace));
    for (const char* name : {"findBox", "replaceBox"}) {
        auto* box = Child<QComboBox>(replace, name);
        EXPECT_GE(box->width(), 20 * box->fontMetrics().averageCharWidth()) << name;
    }
    replace->close();
}

TEST_F(SearchDialogsTest, OpeningReplaceClosesFindWithoutStoringItsSwitches) {
    QPointer<CFindDialog> find = OpenFind("foo");
    Child<QCheckBox>(find, "matchCase")->click();
    // Ctrl+H is bound to ID_EDIT_REPLACE in the host's accelerator table. Pressed on a check box,
    // it closes Find and carries the search text over, but not the clicked Match Case.
    QTest::keyClick(Child<QCheckBox>(find, "wholeWord"), Qt::Key_H, Qt::ControlModifier);

    CReplaceDialog* replace = m_host.dialogs.GetReplaceDialog();
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(m_host.dialogs.GetFindDialog(), nullptr);
    EXPECT_EQ(replace->GetFindBox()->currentText(), "foo");
    EXPECT_FALSE(Child<QCheckBox>(replace, "matchCase")->isChecked());
    EXPECT_EQ(Stored("MatchCase"), -1);
    // A late close event on the dismissed dialog stores nothing either.
    find->close();
    // Until this flush the dismissed dialog still exists, which is why close could be called on
    // it.
    TestSearchHost::FlushDeletes();
    EXPECT_TRUE(find.isNull());
    EXPECT_EQ(Stored("MatchCase"), -1);

    // The same holds the other way round: Ctrl+F in the find box swaps Replace for Find, and the
    // scope is not stored.
    QPointer<CReplaceDialog> replaced = replace;
    QTest::keyClick(replace->GetFindBox(), Qt::Key_F, Qt::ControlModifier);
    TestSearchHost::FlushDeletes();
    EXPECT_TRUE(replaced.isNull());
    ASSERT_NE(m_host.dialogs.GetFindDialog(), nullptr);
    EXPECT_EQ(Stored("Selection"), -1);
}

// Covers two ways a dialog goes without the user closing it: destroyed with its owner window, and
// removed by DestroyAll. Both leave the registry untouched, although a switch was clicked.
TEST_F(SearchDialogsTest, MainWindowClosingStoresNoSwitchAndDeletesOnce) {
    // A separate window, because the owner has to die in the middle of the test while m_owner
    // lives as long as the fixture.
    auto mainWindow = std::make_unique<QWidget>();
    m_host.ShowFindDialog(mainWindow.get(), {});
    QPointer<CFindDialog> find = m_host.dialogs.GetFindDialog();
    Child<QCheckBox>(find, "matchCase")->click();
    mainWindow.reset();
    // The dialog is gone without a flush, since it dies with its owner. The DestroyAll and the
    // flush that follow must cope with finding it already deleted.
    EXPECT_TRUE(find.isNull());
    m_host.dialogs.DestroyAll();
    TestSearchHost::FlushDeletes();

    QPointer<CReplaceDialog> replace = OpenReplace();
    Child<QRadioButton>(replace, "selectedText")->click();
    m_host.dialogs.DestroyAll();
    TestSearchHost::FlushDeletes();
    EXPECT_TRUE(replace.isNull());
    EXPECT_EQ(Stored("MatchCase"), -1);
    EXPECT_EQ(Stored("Selection"), -1);
}

TEST_F(SearchDialogsTest, FindNextUsesTheSwitchesAndKeepsHistoryOrder) {
    CRegistryManager().WriteProfileString("SearchHistory", "0", "x");
    CRegistryManager().WriteProfileString("SearchHistory", "1", "Foo");
    CFindDialog* dialog = OpenFind("Foo");
    Child<QCheckBox>(dialog, "matchCase")->click();
    Child<QPushButton>(dialog, "findNext")->click();
    // With Match Case on, the search from 0 passes foo at 4 and selects Foo at 8. Foo already
    // stands at place 1 of the history and stays there, behind x, instead of moving to the front.
    EXPECT_EQ(m_host.editor->GetSelectionStart(), 8);
    EXPECT_EQ(StoredHistory("SearchHistory"), (QStringList{"x", "Foo"}));

    // F3 on another control repeats with the dialog's switches; in the box, with all of them off.
    QTest::keyClick(Child<QCheckBox>(dialog, "wholeWord"), Qt::Key_F3);
    // The vector holds match case, whole word, expression, up and wrap, in this order. Wrap is off
    // in the Find dialog until the user sets it, while F3 in the box sends options with wrap on,
    // the single true in the second check.
    EXPECT_EQ(m_host.lastFindSwitches, (std::vector<bool>{true, false, false, false, false}));
    QTest::keyClick(dialog->GetFindBox(), Qt::Key_F3);
    EXPECT_EQ(m_host.lastFindSwitches, (std::vector<bool>{false, false, false, false, true}));
    // One request came from the button and one from each F3; a key handled twice would raise the
    // count.
    EXPECT_EQ(m_host.findRequests, 3);
}

TEST_F(SearchDialogsTest, EnterInTheFindBoxSearchesOnce) {
    CFindDialog* dialog = OpenFind("two");
    QTest::keyClick(dialog->GetFindBox(), Qt::Key_Return);
    // Return must not be handled by the box and then again by a default button.
    EXPECT_EQ(m_host.findRequests, 1);
    EXPECT_EQ(m_host.editor->GetSelectionStart(), 12);
}

TEST_F(SearchDialogsTest, MarkAllBookmarksOrSaysNotFound) {
    CFindDialog* dialog = OpenFind("foo");
    Child<QPushButton>(dialog, "markAll")->click();
    EXPECT_EQ(BookmarkedLines(*m_host.editor), (std::vector<int>{0}));
    EXPECT_TRUE(StoredHistory("SearchHistory").isEmpty());
    dialog->GetFindBox()->setEditText("absent");
    Child<QPushButton>(dialog, "markAll")->click();
    EXPECT_EQ(m_messages.LastText(), "The search text was not found");
}

TEST_F(SearchDialogsTest, ReplaceFindsFirstThenReplacesOnlyASelectedMatch) {
    CReplaceDialog* dialog = OpenReplace("foo");
    dialog->GetReplaceBox()->setEditText("X");
    Child<QCheckBox>(dialog, "matchCase")->click();
    auto* replace = Child<QPushButton>(dialog, "replace");

    // Nothing is selected yet, so this click just finds foo at 4. The next one replaces it and
    // moves on to the last foo, now at 14 because X is two characters shorter; Match Case passes
    // over Foo.
    replace->click();
    EXPECT_EQ(Text(*m_host.editor), "one foo\nFoo two foo\nthree");
    EXPECT_EQ(dialog->GetReplacePosition(), 4);
    replace->click();
    EXPECT_EQ(Text(*m_host.editor), "one X\nFoo two foo\nthree");
    m_host.editor->SetSel(0, 3);  // the user selects "one"
    // The selection is not a match and is left alone: this click finds foo at 14 again, and the
    // next one replaces it.
    replace->click();
    EXPECT_EQ(Text(*m_host.editor), "one X\nFoo two foo\nthree");
    replace->click();
    EXPECT_EQ(Text(*m_host.editor), "one X\nFoo two X\nthree");
    replace->click();
    EXPECT_EQ(m_messages.LastText(), "The search text was not found");
    EXPECT_EQ(dialog->GetReplacePosition(), -1);
    // Five clicks with the same texts leave a single entry in each history.
    EXPECT_EQ(StoredHistory("SearchHistory"), QStringList{"foo"});
    EXPECT_EQ(StoredHistory("ReplaceHistory"), QStringList{"X"});
}

TEST_F(SearchDialogsTest, ReplaceAllReportsTheCountAsOneUndoStep) {
    CReplaceDialog* dialog = OpenReplace("foo");
    Child<QPushButton>(dialog, "replaceAll")->click();
    // Match Case is off, so Foo counts too and the total is 3. The replacement box is empty, which
    // deletes the matches, and an empty replacement does not enter the history.
    EXPECT_EQ(m_messages.LastText(), "3 occurrence(s) replaced");
    EXPECT_EQ(Text(*m_host.editor), "one \n two \nthree");
    EXPECT_EQ(dialog->GetReplacePosition(), -1);
    EXPECT_TRUE(StoredHistory("ReplaceHistory").isEmpty());
    m_host.editor->Undo();
    EXPECT_EQ(Text(*m_host.editor), "one foo\nFoo two foo\nthree");
    // MakeEditor emptied the undo buffer, so one Undo has to take back all three replacements and
    // leave nothing behind.
    EXPECT_FALSE(m_host.editor->CanUndo());

    dialog->GetFindBox()->setEditText("absent");
    Child<QPushButton>(dialog, "replaceAll")->click();
    // Replace All reports an absent text as a count of 0, where Replace says that it was not
    // found.
    EXPECT_EQ(m_messages.LastText(), "0 occurrence(s) replaced");
}

TEST_F(SearchDialogsTest, SelectedTextScopeWorksOnTheSelectedLinesOnly) {
    CReplaceDialog* dialog = OpenReplace("o");
    dialog->GetReplaceBox()->setEditText("0");
    Child<QRadioButton>(dialog, "selectedText")->click();
    EXPECT_FALSE(Child<QPushButton>(dialog, "findNext")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "replace")->isEnabled());

    Child<QPushButton>(dialog, "replaceAll")->click();
    EXPECT_EQ(m_messages.LastText(), "Could not replace in selection as nothing was selected.");
    m_host.editor->SetSel(9, 10);
    Child<QPushButton>(dialog, "replaceAll")->click();
    EXPECT_EQ(m_messages.LastText(), "5 occurrence(s) replaced");
    EXPECT_EQ(Text(*m_host.editor), "one foo\nF00 tw0 f00\nthree");

    // F3 follows the Find Next button, which is disabled in this scope, so no request goes out.
    QTest::keyClick(Child<QCheckBox>(dialog, "matchCase"), Qt::Key_F3);
    EXPECT_EQ(m_host.findRequests, 0);
    Child<QRadioButton>(dialog, "activeDocument")->click();
    // This click lands on a button that is already checked and must leave Find Next enabled.
    Child<QRadioButton>(dialog, "activeDocument")->click();
    EXPECT_TRUE(Child<QPushButton>(dialog, "findNext")->isEnabled());
    Child<QRadioButton>(dialog, "selectedText")->click();
    dialog->close();
    EXPECT_EQ(Stored("Selection"), 1);
}

TEST_F(SearchDialogsTest, ReplaceWithoutSearchTextAsksForOne) {
    CReplaceDialog* dialog = OpenReplace();
    // Both buttons stop at the empty text before the document is touched, and each raises its own
    // box, hence the 2 below.
    dialog->GetFindBox()->setEditText({});
    Child<QPushButton>(dialog, "replace")->click();
    Child<QPushButton>(dialog, "replaceAll")->click();
    ASSERT_EQ(m_messages.Boxes().size(), 2u);
    EXPECT_EQ(m_messages.LastText(), "Please provide a search value");
    // The type packs buttons and icon into one number; the mask keeps the icon bits.
    EXPECT_EQ(m_messages.Boxes()[0].type & platform::MB_ICONMASK, platform::MB_ICONWARNING);
    EXPECT_EQ(Text(*m_host.editor), "one foo\nFoo two foo\nthree");
}

// Enter in either box presses "Find Next" with the dialog's switches and nothing else: the
// replacement text is never searched for, and F3 in the replacement box does nothing.
TEST_F(SearchDialogsTest, EnterInTheReplaceDialogOnlyPressesFindNext) {
    CReplaceDialog* dialog = OpenReplace("two");
    dialog->GetReplaceBox()->setEditText("three");
    Child<QCheckBox>(dialog, "matchCase")->click();
    QTest::keyClick(dialog->GetReplaceBox(), Qt::Key_Return);
    EXPECT_EQ(m_host.findRequests, 1);
    EXPECT_EQ(m_host.lastSearch, "two");
    // Wrap is on here without a click, unlike in the Find dialog.
    EXPECT_EQ(m_host.lastFindSwitches, (std::vector<bool>{true, false, false, false, true}));
    QTest::keyClick(dialog->GetFindBox(), Qt::Key_Enter);
    EXPECT_EQ(m_host.findRequests, 2);
    QTest::keyClick(dialog->GetReplaceBox(), Qt::Key_F3);
    EXPECT_EQ(m_host.findRequests, 2);
    dialog->close();
    EXPECT_EQ(StoredHistory("SearchHistory"), QStringList{"two"});
    // Nothing was replaced, so three is not remembered although it stood in the box.
    EXPECT_TRUE(StoredHistory("ReplaceHistory").isEmpty());
}

TEST_F(SearchDialogsTest, EscapeInTheFindBoxClosesTheDialog) {
    QPointer<CFindDialog> dialog = OpenFind("x");
    Child<QCheckBox>(dialog, "wrapAround")->click();
    // The key reaches the combo box first, which must let it through to the dialog. The stored
    // wrap shows that this counts as a close by the user.
    QTest::keyClick(dialog->GetFindBox(), Qt::Key_Escape);
    EXPECT_EQ(m_host.dialogs.GetFindDialog(), nullptr);
    EXPECT_EQ(Stored("WrapAround"), 1);
}

// The user types into the dialog, not into the document behind it: whether the dialog opens or is
// brought forward, it is the active window with the search text focused and selected.
TEST_F(SearchDialogsTest, FindAndReplaceOpenActiveWithTheSearchTextSelected) {
    // Plays the document view. As a local child of m_owner it is destroyed before its parent, so
    // the parent does not delete it as well.
    QLineEdit document(&m_owner);
    m_owner.show();
    // Activation goes through the window system and can arrive later, so it is waited for. A
    // failed ASSERT in a lambda leaves the lambda, not the test.
    const auto activateDocument = [&] {
        m_owner.activateWindow();
        document.setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &m_owner; }));
        ASSERT_TRUE(document.hasFocus());
    };
    const auto expectReady = [](CModelessSearchDialog* dialog, CToolbarFindComboBox* box,
                                const QString& text) {
        ASSERT_NE(dialog, nullptr);
        // A tool window counts as active with its parent; the dialog itself must be the active one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }));
        EXPECT_TRUE(box->lineEdit()->hasFocus());
        // Comparing with the whole text makes a partial selection fail too.
        EXPECT_EQ(box->lineEdit()->selectedText(), text);
    };
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Replace" : "Find");
        activateDocument();
        const auto open =
            [&](const QString& seed) -> std::pair<CModelessSearchDialog*, CToolbarFindComboBox*> {
            if (replace) {
                CReplaceDialog* dialog = OpenReplace(seed);
                return {dialog, dialog->GetFindBox()};
            }
            CFindDialog* dialog = OpenFind(seed);
            return {dialog, dialog->GetFindBox()};
        };
        auto [dialog, box] = open("seed text");
        expectReady(dialog, box, "seed text");
        // Brought forward while the document has the focus: the text the user left is selected.
        box->setEditText("typed");
        // Clears the selection, so one seen afterwards must come from bringing the dialog forward.
        box->lineEdit()->deselect();
        activateDocument();
        // The seed of a request for an open dialog is dropped, so typed stays in the box.
        std::tie(dialog, box) = open("ignored");
        expectReady(dialog, box, "typed");
    }
}

}  // namespace
