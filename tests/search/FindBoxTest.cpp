/*
 * Sends key events to the find box and checks its history, its completion and the requests that
 * reach a test search host. A text added to the history goes both into the box's list and into a
 * stored section, and the tests compare the two. Enter first stores the text, then searches
 * according to the view the host reports as focused. The second constructor argument decides
 * whether Enter searches: with true it is ignored, while registered shortcuts still work.
 */
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QTest>

#include "SearchTestSupport.h"
#include "common/SmartComboBox.h"
#include "search/FindEditCtrl.h"
#include "search/ReplaceDialog.h"
#include "search/ToolbarFindComboBox.h"

namespace {

using common::CRegistryManager;
using searchtest::RegistryFolder;
using searchtest::TestSearchHost;

const QString kSearch = QStringLiteral("SearchHistory");

// Reads the values named 0, 1, 2 and so on up to the first missing number, so the list has to be
// stored without gaps. Other values in the section, such as "Selected", are not picked up.
QStringList Stored(const QString& section) {
    QStringList entries;
    const CRegistryManager reg;
    for (int i = 0; reg.HasValue(section, QString::number(i)); ++i)
        entries << reg.GetProfileString(section, QString::number(i));
    return entries;
}

QStringList Items(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
    return items;
}

// Members are built in this order and destroyed in reverse, so the registry folder exists before
// the host and outlasts it. Boxes made in a test body are gone before any of them.
class FindBoxTest : public ::testing::Test {
protected:
    RegistryFolder m_registry;
    testsupport::MessageBoxAnswerer m_messages;
    // "foo" occurs at offsets 0 and 8, and "Foo" starts the second line at 12.
    TestSearchHost m_host{"foo bar foo\nFoo"};
};

TEST_F(FindBoxTest, HistoryAddsNewTextsAtTheTopAndKeepsCase) {
    CToolbarFindComboBox box(m_host, false);
    // An entry already present stays where it is: after "beta" the list is beta, alpha, and the
    // second "alpha" changes nothing. The empty text is skipped, "Alpha" counts as new because
    // case matters, and the last "beta" is again a repeat.
    for (const char* text : {"alpha", "beta", "alpha", "", "Alpha", "beta"}) box.AddToHistory(text, kSearch);
    EXPECT_EQ(Items(box), (QStringList{"Alpha", "beta", "alpha"}));
    EXPECT_EQ(Stored(kSearch), (QStringList{"Alpha", "beta", "alpha"}));
}

TEST_F(FindBoxTest, HistoryKeepsTheNewestFifty) {
    CToolbarFindComboBox box(m_host, false);
    // Texts 0 to 54 make 55 entries. The five oldest, 0 to 4, drop out, which leaves "text 5"
    // last.
    for (int i = 0; i < 55; ++i) box.AddToHistory(QStringLiteral("text %1").arg(i), kSearch);
    ASSERT_EQ(box.count(), 50);
    EXPECT_EQ(box.itemText(0), "text 54");
    EXPECT_EQ(box.itemText(49), "text 5");
    const QStringList stored = Stored(kSearch);
    ASSERT_EQ(stored.size(), 50);
    EXPECT_EQ(stored.first(), "text 54");
    EXPECT_EQ(stored.last(), "text 5");
}

// Two boxes share "SearchHistory": each reads it again before it writes, so neither drops what the
// other added, not even when it is destroyed with an old list.
TEST_F(FindBoxTest, BoxesSharingAHistoryKeepEachOthersEntries) {
    // Held by pointer so that it can be destroyed in the middle of the test.
    auto toolbar = std::make_unique<CToolbarFindComboBox>(m_host, false);
    CToolbarFindComboBox dialogBox(m_host, true);
    toolbar->LoadSearchHistory();
    dialogBox.LoadHistory();
    toolbar->AddToHistory("one", kSearch);
    dialogBox.AddToHistory("two", kSearch);
    // The toolbar box last saw only "one". Writing its own list back would lose "two".
    toolbar->AddToHistory("three", kSearch);
    EXPECT_EQ(Stored(kSearch), (QStringList{"three", "two", "one"}));
    toolbar->setEditText("typed");
    // Destroying the box must store neither its outdated list nor the text that was typed but
    // never added.
    toolbar.reset();
    // The dialog's box has not seen "three" yet. As "one" is already stored, the order stays as it
    // was.
    dialogBox.AddToHistory("one", kSearch);
    EXPECT_EQ(Stored(kSearch), (QStringList{"three", "two", "one"}));
    m_registry.Reopen();
    CToolbarFindComboBox later(m_host, false);
    later.LoadSearchHistory();
    EXPECT_EQ(Items(later), (QStringList{"three", "two", "one"}));
}

TEST_F(FindBoxTest, PickingAnEntryStoresItsPosition) {
    CToolbarFindComboBox box(m_host, false);
    // Each text goes on top, so adding c, b, a gives the list a, b, c, and one step down from the
    // first entry lands on "b" at position 1.
    for (const char* text : {"c", "b", "a"}) box.AddToHistory(text, kSearch);
    box.setCurrentIndex(0);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentText(), "b");
    // The default of -5 cannot be mistaken for a real position or for Qt's -1, so a value that was
    // never stored fails the check.
    EXPECT_EQ(CRegistryManager().GetProfileInt(kSearch, "Selected", -5), 1);
}

struct TypeAheadCase {
    const char* typed;
    const char* text;
    // QLineEdit reports -1 when nothing is selected, which here means that no completion took
    // place.
    int selectionStart;
};

// Matching ignores case, and the first entry is passed over in favour of a later match: "al" gives
// "alphabet", not "Alpha". The typed letters keep their case, so "AL" becomes "ALphabet", with the
// added part selected.
TEST_F(FindBoxTest, TypeAheadCompletesFromTheEntryAfterTheFirst) {
    const TypeAheadCase cases[] = {
        {"al", "alphabet", 2}, {"AL", "ALphabet", 2}, {"be", "beta", 2}, {"x", "x", -1}};
    for (const TypeAheadCase& c : cases) {
        CSmartComboBox smart;
        CToolbarFindComboBox box(m_host, true);
        // Both kinds of box must complete alike, so each case runs on a fresh one of each.
        for (QComboBox* combo : std::initializer_list<QComboBox*>{&smart, &box}) {
            combo->addItems({"Alpha", "alphabet", "beta"});
            // Adding items to an empty combo box makes the first one current, so its text is
            // cleared before typing.
            combo->setEditText({});
            QTest::keyClicks(combo, c.typed);
            EXPECT_EQ(combo->currentText(), c.text) << c.typed;
            EXPECT_EQ(combo->lineEdit()->selectionStart(), c.selectionStart) << c.typed;
            if (c.selectionStart >= 0) {
                // Every case that completes has two typed letters, so the selection is the rest
                // from index 2.
                EXPECT_EQ(combo->lineEdit()->selectedText(), QString(c.text).mid(2));
            }
        }
    }
}

TEST_F(FindBoxTest, TypeAheadRestsAfterBackspace) {
    CToolbarFindComboBox box(m_host, true);
    box.addItems({"Alpha", "alphabet"});
    box.setEditText({});
    QTest::keyClicks(&box, "alp");
    EXPECT_EQ(box.currentText(), "alphabet");
    // The first Backspace only removes the selected "habet". Completing again at once would bring
    // it back, and the text could never be shortened.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.currentText(), "alp");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.currentText(), "al");
}

TEST_F(FindBoxTest, EnterSearchesTheFocusedView) {
    CToolbarFindComboBox box(m_host, false);
    box.AddToHistory("Foo", kSearch);
    box.setEditText("foo");
    QTest::keyClick(&box, Qt::Key_Return);
    // "foo" is added above "Foo" since the history tells them apart by case.
    EXPECT_EQ(Stored(kSearch), (QStringList{"foo", "Foo"}));
    EXPECT_EQ(m_host.lastSearch, "foo");
    EXPECT_EQ(m_host.findRequests, 1);
    EXPECT_EQ(m_host.lastFindSwitches, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(m_host.editor->GetSelectionStart(), 0);
    EXPECT_EQ(m_host.editor->GetSelectionEnd(), 3);

    // The text is still in the box, so the same key now goes to the hex view instead.
    m_host.focused = CSearchHost::ViewKind::Hex;
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(m_host.hexRequests, 1);

    // With no view to search, the user gets one warning. The mask separates the icon bits from the
    // rest of the message box type.
    m_host.focused = CSearchHost::ViewKind::None;
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_EQ(m_messages.LastText(), "Find has nothing to do");
    EXPECT_EQ(m_messages.Boxes()[0].type & platform::MB_ICONMASK, platform::MB_ICONWARNING);
}

TEST_F(FindBoxTest, EnterDoesNothingWhenIgnoredOrEmpty) {
    CToolbarFindComboBox ignoring(m_host, true);
    ignoring.setEditText("foo");
    QTest::keyClick(&ignoring, Qt::Key_Return);
    CToolbarFindComboBox empty(m_host, false);
    QTest::keyClick(&empty, Qt::Key_Return);
    EXPECT_EQ(m_host.findRequests, 0);
    EXPECT_TRUE(m_messages.Boxes().empty());
    // An Enter that does not search leaves no trace in the history either.
    EXPECT_TRUE(Stored(kSearch).isEmpty());
}

// The Enter that closes a message box (such as "not found") is released in the box, which gets the
// focus back: that release alone does not search again, or the box would come back for ever.
TEST_F(FindBoxTest, AnEnterReleasedWithoutItsPressDoesNotSearch) {
    CToolbarFindComboBox box(m_host, false);
    box.setEditText("foo");
    QTest::keyRelease(&box, Qt::Key_Return);
    EXPECT_EQ(m_host.findRequests, 0);
    // A click is a press followed by its release, and the pair searches just once.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(m_host.findRequests, 1);
    // The keypad's Enter follows the same rule: the earlier press was used up by its own release.
    QTest::keyRelease(&box, Qt::Key_Enter);
    EXPECT_EQ(m_host.findRequests, 1);
}

TEST_F(FindBoxTest, OwnShortcutsWorkWhileTheFocusIsInTheBox) {
    QWidget owner;
    CToolbarFindComboBox box(m_host, true);
    box.AddAccelerator(m_host.accelerators, res::ID_FIND_NEXT);
    box.AddAccelerator(m_host.accelerators, res::ID_EDIT_REPLACE);
    box.AddAccelerator(m_host.accelerators, res::ID_FIND_COMBO_ACCELERATOR);
    // Set before Ctrl+H is sent, as the Replace dialog opened by that key must get this window as
    // its owner.
    box.SetOwnerFrame(&owner);
    box.setEditText("Foo");

    // F3 searches although this box ignores Enter. The match at 0 is "foo", so case was not
    // considered; an exact match would lie on the second line.
    QTest::keyClick(&box, Qt::Key_F3);
    EXPECT_EQ(m_host.findRequests, 1);
    EXPECT_EQ(m_host.editor->GetSelectionStart(), 0);

    QTest::keyClick(&box, Qt::Key_H, Qt::ControlModifier);
    ASSERT_NE(m_host.dialogs.GetReplaceDialog(), nullptr);
    EXPECT_EQ(m_host.dialogs.GetReplaceDialog()->GetOwner(), &owner);
    // The dialog starts with the text that stood in the box.
    EXPECT_EQ(m_host.dialogs.GetReplaceDialog()->GetFindBox()->currentText(), "Foo");
}

}  // namespace
