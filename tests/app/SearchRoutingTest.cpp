// The main frame as the hub of searching and navigation: requests reach the active text view, the
// Find and Replace dialogs come and go as the user and the frame ask, and Navigate Backward and
// Forward step through the caret history across views.
#include "FrameTestSupport.h"
#include "app/SearchRouting.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "search/FindDialog.h"
#include "search/GotoDialog.h"
#include "search/ReplaceDialog.h"
#include "search/SearchDialogs.h"
#include "search/ToolbarFindComboBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

using apptest::FrameWithDocumentsTest;

namespace {

// Exercises the frame's search routing, search dialogs, toolbar find box and caret history with
// real documents, and reads the outcome from selections, text, message boxes and stored values.
// Requests go to whichever view is active, so the order in which documents are opened or activated
// decides where each one lands. Settle and processEvents let deferred closing, focus changes and
// caret reports happen before they are checked. Modal boxes have to be given their answer before
// the command that opens them.
const QString kNotFound = res::LoadString(res::IDS_TEXT_NOT_FOUND);

class SearchRoutingTest : public FrameWithDocumentsTest {
protected:
    static std::pair<CMFCScintilla::Position, CMFCScintilla::Position> Selection(CMFCScintilla& editor) {
        return {editor.GetSelectionStart(), editor.GetSelectionEnd()};
    }
    // One switch stands for the group: its mere presence shows that a dialog has stored its state,
    // whatever the value.
    static bool HasSwitches() { return common::CRegistryManager().HasValue("FindReplace", "MatchCase"); }
    static void Type(QWidget* widget, const QString& text) {
        QTest::keyClicks(widget, text);
        QApplication::processEvents();
    }
};

TEST_F(SearchRoutingTest, FindAndMarkAllGoToTheActiveTextViewOnly) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* other = NewText("alpha beta\n");
    CQuireDoc* active = NewText("one beta\nbeta two\n");
    // The document opened last is active. In "one beta" the word covers positions 4 to 8, while
    // the other document, which holds the word too, keeps its empty selection at 0.
    frame.GetSearchRouting().FindInActiveView("beta", SearchOptions{.wrapAround = false});
    EXPECT_EQ(Selection(EditorOf(active)), std::make_pair(4L, 8L));
    EXPECT_EQ(Selection(EditorOf(other)), std::make_pair(0L, 0L));
    EXPECT_EQ(frame.GetSearchRouting().GetLastSearch(), "beta");

    frame.GetSearchRouting().FindInActiveView("gamma", SearchOptions{});
    EXPECT_EQ(m_boxes.TextList(), QStringList{kNotFound});
    // A search that finds nothing is still remembered as the last one.
    EXPECT_EQ(frame.GetSearchRouting().GetLastSearch(), "gamma");

    frame.GetSearchRouting().MarkAllInActiveView("beta", SearchOptions{.matchCase = true, .wholeWord = true});
    // SCI_MARKERNEXT returns the first marked line at or after the given one, so 0 and then 1
    // prove that both lines are marked, and -1 that the other document has none.
    EXPECT_EQ(EditorOf(active).Call(QsciScintillaBase::SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK), 0);
    EXPECT_EQ(EditorOf(active).Call(QsciScintillaBase::SCI_MARKERNEXT, 1, CMFCScintilla::BOOKMARK_MASK), 1);
    EXPECT_EQ(EditorOf(other).Call(QsciScintillaBase::SCI_MARKERNEXT, 0, CMFCScintilla::BOOKMARK_MASK), -1);

    m_boxes.Clear();
    // With a hex view in front, the text requests must do nothing at all: no message, no change,
    // and -1 from the replace. They may not fall back to the text view behind it.
    NewHex();
    frame.GetSearchRouting().FindInActiveView("beta", SearchOptions{});
    frame.GetSearchRouting().MarkAllInActiveView("beta", SearchOptions{});
    EXPECT_EQ(frame.GetSearchRouting().ReplaceInActiveView("beta", "x", SearchOptions{}, true, -1), -1);
    frame.GetSearchRouting().FindInActiveHexView("beta", HexSearchOptions{.searchAsText = true});
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
    EXPECT_EQ(TextOf(EditorOf(active)), "one beta\nbeta two\n");
}

TEST_F(SearchRoutingTest, WithoutADocumentOnlyTheHexFindComplains) {
    CMainFrame& frame = ShownFrame();
    frame.GetSearchRouting().FindInActiveView("x", SearchOptions{});
    frame.GetSearchRouting().FindInActiveHexView("x", HexSearchOptions{.searchAsText = true});
    // Both calls were made, but only one message is in the list: the text search stays silent when
    // there is no view.
    EXPECT_EQ(m_boxes.TextList(), QStringList{"Error: No Active Document to Search"});
    EXPECT_EQ(frame.GetSearchRouting().GetLastSearch(), "x");
    EXPECT_EQ(frame.GetSearchRouting().GetFocusedViewKind(), CSearchHost::ViewKind::None);
}

TEST_F(SearchRoutingTest, ReplaceStartsAfreshInAViewOtherThanTheLastOne) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* first = NewText("foo foo\n");
    CQuireDoc* second = NewText("foo foo\n");
    frame.MDIActivate(FrameOf(first));
    // The position returned by one call is meant for the next. Passing -1 means there is no
    // earlier match, so this call only finds the first "foo" at 0 and replaces nothing.
    const intptr_t found =
        frame.GetSearchRouting().ReplaceInActiveView("foo", "bar", SearchOptions{}, false, -1);
    EXPECT_EQ(found, 0);
    // Given the position of the current match, the call replaces it and moves on to the next
    // "foo", at 4.
    const intptr_t next =
        frame.GetSearchRouting().ReplaceInActiveView("foo", "bar", SearchOptions{}, false, found);
    EXPECT_EQ(TextOf(EditorOf(first)), "bar foo\n");
    EXPECT_EQ(next, 4);

    // The second view's selection is a match, but the position came from the first view.
    frame.MDIActivate(FrameOf(second));
    EditorOf(second).SetSel(0, 3);
    // Although the selected "foo" matches, it isn't replaced, because the last replace ran in
    // another view. The call only searches on from the selection and returns 4.
    EXPECT_EQ(frame.GetSearchRouting().ReplaceInActiveView("foo", "bar", SearchOptions{}, false, next), 4);
    EXPECT_EQ(TextOf(EditorOf(second)), "foo foo\n");
    // Now the view is the same as last time, so the match at 4 is replaced. The search then wraps
    // round to the untouched "foo" at 0.
    EXPECT_EQ(frame.GetSearchRouting().ReplaceInActiveView("foo", "bar", SearchOptions{}, false, 4), 0);
    EXPECT_EQ(TextOf(EditorOf(second)), "foo bar\n");

    // A view that closed and another that took its place start afresh too.
    second->OnCloseDocument();
    Settle();
    CQuireDoc* third = NewText("foo\n");
    EditorOf(third).SetSel(0, 3);
    // Position 0 fits the selection exactly, so only the change of view keeps this "foo" from
    // being replaced.
    frame.GetSearchRouting().ReplaceInActiveView("foo", "bar", SearchOptions{}, false, 0);
    EXPECT_EQ(TextOf(EditorOf(third)), "foo\n");
}

TEST_F(SearchRoutingTest, ReplaceAllReportsItsCountOrTheMissingSelection) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("a1 a2\na3\n");
    // Replace all ignores the position: the matches are at 0, 3 and 6, and passing 5 doesn't spare
    // the first two. It returns -1, as there is no next match to continue from.
    EXPECT_EQ(
        frame.GetSearchRouting().ReplaceInActiveView("a", "bb", SearchOptions{.matchCase = true}, true, 5),
        -1);
    EXPECT_EQ(TextOf(EditorOf(doc)), "bb1 bb2\nbb3\n");
    EXPECT_EQ(frame.GetSearchRouting().ReplaceInActiveView("z", "y", SearchOptions{}, true, -1), -1);
    EXPECT_EQ(
        frame.GetSearchRouting().ReplaceInActiveView("b", "c", SearchOptions{.inSelection = true}, true, -1),
        -1);
    // A count of 0 is reported like any other. A replace limited to the selection has its own
    // message when nothing is selected, and no count.
    EXPECT_EQ(m_boxes.TextList(), (QStringList{"3 occurrence(s) replaced", "0 occurrence(s) replaced",
                                               "Could not replace in selection as nothing was selected."}));
    // One undo brings back all three replacements, so they form a single undo step.
    EditorOf(doc).Undo();
    EXPECT_EQ(TextOf(EditorOf(doc)), "a1 a2\na3\n");
}

TEST_F(SearchRoutingTest, DialogsSwapAndOnlyTheUsersCloseStoresTheSwitches) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    frame.ShowFindDialog(ViewOf(doc), "seed");
    CFindDialog* find = frame.GetSearchRouting().GetSearchDialogs().GetFindDialog();
    ASSERT_NE(find, nullptr);
    find->findChild<QCheckBox*>("matchCase")->click();
    // Asking for Find again keeps the open dialog as it is: the same object, with its text still
    // "seed" and not "other".
    frame.ShowFindDialog(ViewOf(doc), "other");
    EXPECT_EQ(frame.GetSearchRouting().GetSearchDialogs().GetFindDialog(), find);
    EXPECT_EQ(find->GetFindBox()->currentText(), "seed");

    // Replace takes the place of Find. The frame closes Find here, not the user, so the clicked
    // match case switch must not be stored.
    frame.ShowReplaceDialog(ViewOf(doc), "seed");
    Settle();
    EXPECT_EQ(frame.GetSearchRouting().GetSearchDialogs().GetFindDialog(), nullptr);
    EXPECT_FALSE(HasSwitches());
    CReplaceDialog* replace = frame.GetSearchRouting().GetSearchDialogs().GetReplaceDialog();
    ASSERT_NE(replace, nullptr);
    replace->findChild<QCheckBox*>("matchCase")->click();

    // The main window's close takes the dialog without storing anything.
    EXPECT_TRUE(frame.close());
    Settle();
    EXPECT_FALSE(HasSwitches());

    // A new main window after the first one closed. Find is opened without a view or a seed text,
    // since there is no document.
    CMainFrame& again = ShownFrame();
    again.ShowFindDialog(nullptr, {});
    again.GetSearchRouting().GetSearchDialogs().GetFindDialog()->findChild<QCheckBox*>("wholeWord")->click();
    // Rejecting the dialog stands for the user's close, which does store the switches.
    again.GetSearchRouting().GetSearchDialogs().GetFindDialog()->reject();
    Settle();
    EXPECT_EQ(again.GetSearchRouting().GetSearchDialogs().GetFindDialog(), nullptr);
    EXPECT_EQ(common::CRegistryManager().GetProfileInt("FindReplace", "MatchWord", -1), 1);
    // Both earlier clicks on match case were lost with their dialogs, so a 0 is stored here; the
    // default of -1 would show a missing value.
    EXPECT_EQ(common::CRegistryManager().GetProfileInt("FindReplace", "MatchCase", -1), 0);
}

// Closing a search dialog gives the keyboard back to the main window, whose shortcuts then work
// again at once: no window manager may be there to do it.
TEST_F(SearchRoutingTest, ClosingASearchDialogGivesTheKeyboardBackToTheMainWindow) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    for (const res::UINT command : {res::ID_EDIT_FIND, res::ID_EDIT_REPLACE}) {
        ASSERT_TRUE(frame.ExecuteCommand(command));
        Settle();
        // The dialog is found as the active window, which also proves that it took the keyboard
        // from the frame.
        QWidget* dialog = QApplication::activeWindow();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(dialog, &frame);
        // The key goes to the control that has the focus inside the dialog, as it would from a
        // real keyboard, and the dialog must close from there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), &frame) << command;
        EXPECT_EQ(QApplication::focusWidget(), &EditorOf(doc)) << command;
    }
}

// Escape on a menu opened with the mouse leaves the menu bar with the keyboard, and Ctrl+F still
// opens Find; once the window had lost the keyboard to the dialog the bar shows nothing highlighted,
// so the keys typed after closing the dialog belong in the document, not in the bar.
TEST_F(SearchRoutingTest, AfterADialogTheKeyboardGoesToTheDocumentNotToAnIdleMenuBar) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    // Puts the menu bar into the state that Escape on an open menu leaves behind. Simply restoring
    // the previous focus after the dialog would return to the bar.
    frame.menuBar()->setFocus(Qt::MenuBarFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), frame.menuBar());
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_EDIT_FIND));
    Settle();
    ASSERT_NE(QApplication::activeWindow(), &frame);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), &frame);
    EXPECT_EQ(QApplication::focusWidget(), &EditorOf(doc));
}

TEST_F(SearchRoutingTest, TheToolbarBoxSearchesTheFocusedTextViewAndKeepsItsHistory) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("xx needle yy needle\n");
    // The view gets the focus first so that the routing knows it as the focused text view; the box
    // must still search that view once it has taken the focus itself.
    ViewOf(doc)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(frame.GetSearchRouting().GetFocusedViewKind(), CSearchHost::ViewKind::Text);
    CToolbarFindComboBox* box = frame.GetFindCombo();
    EXPECT_EQ(box->GetOwnerFrame(), &frame);
    box->setFocus();
    Type(box->lineEdit(), "needle");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // In "xx needle yy needle" the word lies at 3 to 9 and at 13 to 19. Enter finds the first, and
    // F3 in the box goes on to the second.
    EXPECT_EQ(Selection(EditorOf(doc)), std::make_pair(3L, 9L));
    QTest::keyClick(box->lineEdit(), Qt::Key_F3);
    EXPECT_EQ(Selection(EditorOf(doc)), std::make_pair(13L, 19L));
    EXPECT_EQ(common::CRegistryManager().GetProfileString("SearchHistory", "0"), "needle");
    EXPECT_EQ(box->itemText(0), "needle");
    EXPECT_EQ(frame.GetFindComboText(), "needle");
}

// The toolbar box is a control, not a command: idle updates leave it usable, and a click puts the
// keyboard in it, so select-all and typing change the box and never the document.
TEST_F(SearchRoutingTest, TheToolbarBoxStaysUsableAndTakesTheKeyboardWhenClicked) {
    CMainFrame& frame = ShownFrame();
    CToolbarFindComboBox* box = frame.GetFindCombo();
    // Idle updates switch commands on and off. The test repeats them with no document, a text view
    // and a hex view, as each could disable the box.
    frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(box->isEnabled()) << "no document";
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_boxes.TextList().isEmpty()) << "Enter with an empty text does nothing";
    // With text in the box but no document, Enter does report that there is nothing to do, unlike
    // the silent Enter on an empty box.
    box->setEditText("x");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(m_boxes.TextList(), QStringList{res::LoadString(res::IDS_FIND_NOTHING_TO_DO)});

    CQuireDoc* doc = NewText("keep this text\n");
    ViewOf(doc)->setFocus();
    QApplication::processEvents();
    frame.OnIdleUpdateCmdUI();
    ASSERT_TRUE(box->isEnabled()) << "a text view is active";
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(box->lineEdit()->hasFocus());
    // Sent to whatever has the focus and not to the box itself. Had the click left the focus in
    // the document, Ctrl+A and the typing would replace its text, and the last check would see it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    Type(QApplication::focusWidget(), "this");
    EXPECT_EQ(box->currentText(), "this");
    EXPECT_EQ(TextOf(EditorOf(doc)), "keep this text\n");

    NewHex();
    frame.OnIdleUpdateCmdUI();
    EXPECT_TRUE(box->isEnabled()) << "a hex view is active";
}

TEST_F(SearchRoutingTest, TheViewsSearchCommandsUseTheFindBoxAndTheDialogs) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("one two one\n");
    frame.GetFindCombo()->setEditText("one");
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FIND_NEXT));
    // The matches in "one two one" are at 0 to 3 and 8 to 11. From the caret at 0, Next takes them
    // in turn and Previous goes back to the first.
    EXPECT_EQ(Selection(EditorOf(doc)), std::make_pair(0L, 3L));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FIND_NEXT));
    EXPECT_EQ(Selection(EditorOf(doc)), std::make_pair(8L, 11L));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FIND_PREVIOUS));
    EXPECT_EQ(Selection(EditorOf(doc)), std::make_pair(0L, 3L));
    // There is no match before position 0, and these commands don't wrap, so the not found message
    // appears.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FIND_PREVIOUS));
    EXPECT_EQ(m_boxes.TextList(), QStringList{kNotFound});

    EXPECT_TRUE(frame.ExecuteCommand(res::ID_EDIT_FIND));
    EXPECT_NE(frame.GetSearchRouting().GetSearchDialogs().GetFindDialog(), nullptr);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_EDIT_REPLACE));
    Settle();
    EXPECT_EQ(frame.GetSearchRouting().GetSearchDialogs().GetFindDialog(), nullptr);
    EXPECT_NE(frame.GetSearchRouting().GetSearchDialogs().GetReplaceDialog(), nullptr);
}

// Answers the next modal dialog (the Go To Line box) by typing into it and pressing a key.
void AnswerNextDialog(const QString& typed, Qt::Key key) {
    QTimer::singleShot(0, [typed, key] {
        auto* dialog = qobject_cast<CGotoDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, key);
    });
}

TEST_F(SearchRoutingTest, GotoAndTheFormatCommandsWorkOnTheActiveView) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("\tone  \nsix      x\t \nthree\n");
    CMFCScintilla& editor = EditorOf(doc);
    const struct {
        const char* typed;
        Qt::Key key;
        CMFCScintilla::Position line;
    } gotos[] = {{"2", Qt::Key_Return, 1},
                 {"99999999999", Qt::Key_Return, 3},
                 {"1", Qt::Key_Escape, 3},
                 {"0", Qt::Key_Return, 0}};
    for (const auto& g : gotos) {
        AnswerNextDialog(QString::fromLatin1(g.typed), g.key);
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_GOTO));
        EXPECT_EQ(editor.GetCurrentLine(), g.line) << g.typed;
    }

    // The tab conversions below depend on this width. With 3, "six" ends on a tab stop and the six
    // spaces after it fill exactly two tabs.
    apptest::ChangeViewSettings(frame, [](ViewSettings& v) { v.TabWidth = 3; });
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FORMAT_TRIM_TRAILING_SPACES));
    EXPECT_EQ(TextOf(editor), "\tone\nsix      x\nthree\n");
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FORMAT_SPACES_TO_TABS));
    EXPECT_EQ(TextOf(editor), "\tone\nsix\t\tx\nthree\n");
    // The leading tab becomes three spaces, and the two tabs after "six" become six.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FORMAT_TABS_TO_SPACES));
    EXPECT_EQ(TextOf(editor), "   one\nsix      x\nthree\n");
    // One undo reverses the conversion in all lines at once and leaves the earlier trim and tab
    // conversion in place.
    editor.Undo();
    EXPECT_EQ(TextOf(editor), "\tone\nsix\t\tx\nthree\n");
}

// Places the caret and lets the editor report it, as a click would.
void MoveCaret(CMFCScintilla& editor, CMFCScintilla::Position position) {
    editor.GotoPos(position);
    QApplication::processEvents();
    // Scintilla can hold back its update notification until it paints, so a forced repaint makes
    // the caret's move known before the next one. Otherwise two moves in a row could be reported
    // as one.
    editor.repaint();
    QApplication::processEvents();
}

TEST_F(SearchRoutingTest, NavigationStepsAcrossViewsAndForgetsAClosedOne) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* left = NewText("0123456789\n0123456789\n");
    CQuireDoc* right = NewText("abcdefghij\nabcdefghij\n");
    CNavigationHistory& history = theApp.GetNavigationHistory();
    frame.MDIActivate(FrameOf(left));
    MoveCaret(EditorOf(left), 5);
    frame.MDIActivate(FrameOf(right));
    MoveCaret(EditorOf(right), 3);
    // Each line takes 11 positions with its line break, so 14 is the fourth character of the
    // second line, on another line than the stop at 3.
    MoveCaret(EditorOf(right), 14);
    // At least three and not exactly three, because activating the frames may add stops of its
    // own. The test therefore looks at the newest entry from the end of the list.
    ASSERT_GE(history.GetCount(), 3);
    EXPECT_EQ(history.GetAt(history.GetCount() - 1), (NavigationEntry{ViewOf(right), 14}));
    // The newest entry is the current one, so there is nothing to go forward to until a step back
    // has been made.
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_NAVIGATE_FORWARD));
    const int count = history.GetCount();

    EXPECT_TRUE(frame.ExecuteCommand(res::ID_NAVIGATE_BACKWARD));
    Settle();
    EXPECT_EQ(EditorOf(right).GetCurrentPos(), 3);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_NAVIGATE_BACKWARD));
    Settle();
    // The second step back crosses into the other view, so its frame has to be activated as well
    // as its caret moved.
    EXPECT_EQ(frame.MDIGetActive(), FrameOf(left));
    EXPECT_EQ(EditorOf(left).GetCurrentPos(), 5);
    // Moving through the history also moves the caret, but those moves must not be recorded, or
    // stepping back would add entries and cut off the way forward.
    EXPECT_EQ(history.GetCount(), count);
    EXPECT_TRUE(frame.IsCommandEnabled(res::ID_NAVIGATE_FORWARD));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_NAVIGATE_FORWARD));
    Settle();
    EXPECT_EQ(frame.MDIGetActive(), FrameOf(right));
    EXPECT_EQ(EditorOf(right).GetCurrentPos(), 3);

    // Closing a document must take its view's entries out of the history, as they would otherwise
    // refer to a view that no longer exists. Every remaining entry belongs to the left view, and
    // with the right view's stops gone nothing lies ahead.
    right->OnCloseDocument();
    Settle();
    for (int i = 0; i < history.GetCount(); ++i) EXPECT_EQ(history.GetAt(i).view, ViewOf(left));
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_NAVIGATE_FORWARD));
    left->OnCloseDocument();
    Settle();
    // With the last view closed the history is empty, so Backward is disabled and executing it
    // anyway reports false.
    EXPECT_EQ(history.GetCount(), 0);
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_NAVIGATE_BACKWARD));
    EXPECT_FALSE(frame.ExecuteCommand(res::ID_NAVIGATE_BACKWARD));
}

}  // namespace
