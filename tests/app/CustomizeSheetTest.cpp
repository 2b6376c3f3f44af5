// The customise sheet as the user drives it: each command opens its page; keys, toolbars, tools
// and presentation options chosen on the pages take effect at once and come back after a restart.
#include "FrameTestSupport.h"
#include "app/FrameCustomizer.h"
#include "customize/CreateToolbarsPage.h"
#include "customize/CustomizeSheet.h"
#include "customize/EditToolbarsPage.h"
#include "customize/KeyboardPage.h"
#include "customize/PresentationPage.h"
#include "customize/ToolsPage.h"
#include "panes/OutputBar.h"
#include "panes/ProcessOutputView.h"
#include "resources/CommandIds.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

namespace {

// An upper limit for waiting on a started tool. The wait ends as soon as its condition holds, so a
// passing run does not spend the whole time.
constexpr int kTimeoutMs = 10000;
// Must be a key that no command has at first: the shortcut test expects an empty "assigned to"
// label and no question when it is assigned.
const QKeySequence kCtrlAltW(Qt::CTRL | Qt::ALT | Qt::Key_W);

// Lists the bar from left to right with 0 for a separator, the form in which the tests compare it
// with the shipped button table. Moving a separator therefore counts as a difference too.
std::vector<res::UINT> ButtonIds(const QToolBar* bar) {
    std::vector<res::UINT> ids;
    for (const QAction* action : bar->actions())
        ids.push_back(action->isSeparator() ? 0 : CommandIdOf(action));
    return ids;
}

// Searches the menus at every depth below the frame and returns the first match, or null. It sends
// no aboutToShow, so a caller that depends on the enabled state must send that itself.
QAction* FindItem(CMainFrame& frame, res::UINT id) {
    for (QMenu* menu : frame.findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (CommandIdOf(action) == id) return action;
        }
    }
    return nullptr;
}

// A check box takes the space bar: a click in the middle of its row can miss its text.
void Click(QAbstractButton* button) {
    // A failed assertion here leaves only this helper; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    if (qobject_cast<QCheckBox*>(button))
        QTest::keyClick(button, Qt::Key_Space);
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

class CustomizeSheetTest : public FrameWithDocumentsTest {
protected:
    // Opens the sheet with the command and lets the action work on it as the user would.
    void Customize(res::UINT command, const std::function<void(CCustomizeSheet&)>& action) {
        // Set from inside the answerer, which runs while the command is still executing. Without
        // this flag, a command that showed no sheet would skip every check in the action and the
        // test would still pass.
        bool opened = false;
        DialogAnswerer answerer([&](QDialog& dialog) {
            auto* sheet = qobject_cast<CCustomizeSheet*>(&dialog);
            EXPECT_NE(sheet, nullptr);
            // The cast gives every return of the lambda the same type, int, which its deduced
            // return type requires.
            if (!sheet) return int(QDialog::Rejected);
            opened = true;
            sheet->show();
            action(*sheet);
            sheet->hide();
            return int(QDialog::Accepted);
        });
        ASSERT_TRUE(m_frame->ExecuteCommand(command));
        ASSERT_TRUE(opened);
    }
    // Closes the frame and builds a new one in the same process, so what comes back must have been
    // stored. References and pointers to the old frame, its bars and its menu items are invalid
    // afterwards; callers must fetch them again.
    CMainFrame& Restart() {
        CloseFrame();
        return ShownFrame();
    }
    void PressOnFrame(const QKeySequence& key) {
        // The key goes to the focused widget, as real typing does, so that widget's own key
        // handling can compete with the shortcut. The frame is used only when nothing has the
        // focus. Just the first key of the sequence is sent, so it must not be empty.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_frame.get();
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        Settle();
    }
    // The command toggles this setting, so tests read it before and after and expect a difference
    // instead of a fixed value.
    bool WhitespaceOn() const { return m_frame->GetEditorSettings().GetViewSettings().Whitespace != 0; }
};

TEST_F(CustomizeSheetTest, EachCommandOpensTheSheetOnItsPageAndRemembersThePage) {
    ShownFrame();
    const struct {
        res::UINT command;
        int page;
    } cases[] = {{res::ID_CREATE_TOOLBARS, 0},
                 {res::ID_EDIT_TOOLBARS, 1},
                 {res::ID_KEYBOARD_SHORTCUTS, 2},
                 {res::ID_TOOL_WIZARD, 3},
                 {res::ID_PRESENTATION_OPTIONS, 4}};
    for (const auto& c : cases) {
        Customize(c.command, [&](CCustomizeSheet& sheet) {
            EXPECT_EQ(sheet.GetActivePage(), c.page) << c.command;
            const QStringList titles = {"Create Toolbars", "Edit Toolbars", "Keyboard Shortcuts", "Tools",
                                        "Presentation Options"};
            // Looping over the expected titles also catches a missing tab, because tabText returns
            // an empty string for an index that does not exist.
            for (int i = 0; i < titles.size(); ++i) EXPECT_EQ(sheet.GetTabs()->tabText(i), titles[i]);
        });
        // The default of -1 matches no page, so a value that was never written fails the check
        // instead of passing as page 0.
        EXPECT_EQ(common::CRegistryManager().GetProfileInt("Settings", "Active Page", -1), c.page);
    }
}

// A screen reader names every control the keyboard reaches on every page, the key field included.
TEST_F(CustomizeSheetTest, EveryControlCarriesAnAccessibleName) {
    ShownFrame();
    Customize(res::ID_CREATE_TOOLBARS, [](CCustomizeSheet& sheet) {
        const auto nameOf = [](QWidget* widget) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            // A widget without an accessible interface yields an empty name and so fails the check
            // below like an unnamed one.
            return accessible ? accessible->text(QAccessible::Name) : QString();
        };
        int checked = 0;
        for (int page = 0; page < sheet.GetTabs()->count(); ++page) {
            // Widgets on a page that is not current are not visible, and the filter below would
            // skip them, so each page is brought to the front first.
            sheet.GetTabs()->setCurrentIndex(page);
            Settle();
            for (QWidget* widget : sheet.GetTabs()->widget(page)->findChildren<QWidget*>()) {
                // The bit test also accepts strong and wheel focus, since both include tab focus.
                // The check of the parent skips the line edit inside an editable combo box.
                if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible() ||
                    qobject_cast<QComboBox*>(widget) || qobject_cast<QComboBox*>(widget->parentWidget()))
                    continue;  // a combo box is named by its text, its label by relation
                EXPECT_FALSE(nameOf(widget).isEmpty())
                    << page << " " << widget->metaObject()->className() << " "
                    << widget->parentWidget()->metaObject()->className();
                ++checked;
            }
        }
        // Guards against a filter that skips nearly everything, in which case the loop would pass
        // without having checked much.
        EXPECT_GT(checked, 20);
    });
}

TEST_F(CustomizeSheetTest, AShortcutAssignedOnThePageRunsItsCommandAndSurvivesARestart) {
    ShownFrame();
    Customize(res::ID_KEYBOARD_SHORTCUTS, [](CCustomizeSheet& sheet) {
        CKeyboardPage* page = sheet.GetKeyboardPage();
        ASSERT_TRUE(page->SelectCommand(res::ID_VIEW_WHITESPACE));
        QTest::keyClick(page->GetKeyEdit(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        // Lets the page react to the new key before its label and its Assign button are used.
        QApplication::processEvents();
        EXPECT_EQ(page->GetKeyEdit()->keySequence(), kCtrlAltW);
        // The empty label shows that the key is free, so Assign can go ahead without a question.
        EXPECT_TRUE(page->GetAssignedToLabel()->text().isEmpty());
        Click(page->GetAssignButton());
        ASSERT_EQ(page->GetKeyList()->count(), 1);
        EXPECT_EQ(page->GetKeyList()->item(0)->text(), kCtrlAltW.toString(QKeySequence::NativeText));
    });
    NewText("text");
    // Read after the new document is open, immediately before the key, so only the key press lies
    // between the two readings.
    const bool before = WhitespaceOn();
    PressOnFrame(kCtrlAltW);
    EXPECT_NE(WhitespaceOn(), before);
    // Qt shows the part of a menu text after the tab as the shortcut column, so this checks that
    // the menu displays the new key.
    EXPECT_TRUE(FindItem(*m_frame, res::ID_VIEW_WHITESPACE)
                    ->text()
                    .endsWith("\t" + kCtrlAltW.toString(QKeySequence::NativeText)));

    CMainFrame& frame = Restart();
    NewText("text");
    // Read afresh, because the restarted frame may begin with the value that the first key press
    // left behind.
    const bool after = WhitespaceOn();
    PressOnFrame(kCtrlAltW);
    EXPECT_NE(WhitespaceOn(), after);
    EXPECT_EQ(frame.GetAcceleratorTable().Find(res::ID_VIEW_WHITESPACE), kCtrlAltW);
}

// A shortcut is one key: a second press is a new key in place of the first, never a chord of both.
TEST_F(CustomizeSheetTest, EachPressInTheKeyBoxIsANewKey) {
    ShownFrame();
    Customize(res::ID_KEYBOARD_SHORTCUTS, [](CCustomizeSheet& sheet) {
        CKeyboardPage* page = sheet.GetKeyboardPage();
        ASSERT_TRUE(page->SelectCommand(res::ID_VIEW_WHITESPACE));
        QTest::keyClick(page->GetKeyEdit(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
        QApplication::processEvents();
        QTest::keyClick(page->GetKeyEdit(), Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        // A chord of both presses would be a sequence of two keys and would not equal this one.
        // The label must follow as well: it names the owner of the second key.
        EXPECT_EQ(page->GetKeyEdit()->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_F));
        EXPECT_EQ(page->GetAssignedToLabel()->text(), "Find");
    });
}

TEST_F(CustomizeSheetTest, AKeyOfAnotherCommandMovesOnlyWhenTheUserConfirms) {
    ShownFrame();
    const QKeySequence ctrlF(Qt::CTRL | Qt::Key_F);
    // The order matters. After No the key still belongs to Find, so the second round meets the
    // same conflict; after Yes there would be nothing left to ask.
    for (int answer : {platform::IDNO, platform::IDYES}) {
        m_boxes.Answer(answer);
        // Drops the boxes of the previous round, so the count of one below applies to this round
        // alone.
        m_boxes.Clear();
        Customize(res::ID_KEYBOARD_SHORTCUTS, [&](CCustomizeSheet& sheet) {
            CKeyboardPage* page = sheet.GetKeyboardPage();
            ASSERT_TRUE(page->SelectCommand(res::ID_VIEW_WHITESPACE));
            QTest::keyClick(page->GetKeyEdit(), Qt::Key_F, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(page->GetAssignedToLabel()->text(), "Find");
            Click(page->GetAssignButton());
        });
        // Exactly one question, and it names the command that would lose the key.
        ASSERT_EQ(m_boxes.TextList().size(), 1);
        EXPECT_TRUE(m_boxes.TextList()[0].contains("\"Find\"")) << m_boxes.TextList()[0].toStdString();
        const CKeyboardShortcuts& keys = m_frame->GetCustomizer().GetCustomization().Shortcuts();
        EXPECT_EQ(keys.FindCommand(ctrlF),
                  answer == platform::IDYES ? res::ID_VIEW_WHITESPACE : res::ID_EDIT_FIND);
    }
    NewText("text");
    const bool before = WhitespaceOn();
    // The key was moved in the second round, so it must now toggle whitespace from within the
    // editor.
    PressOnFrame(ctrlF);
    EXPECT_NE(WhitespaceOn(), before);
}

TEST_F(CustomizeSheetTest, AnEditedToolbarSurvivesARestartAndResetRestoresIt) {
    CMainFrame& frame = ShownFrame();
    const std::vector<res::UINT> shipped = ButtonIds(frame.GetToolBar());
    // Fixes the starting point: the bar matches the built-in table, separators included, before
    // anything is edited.
    ASSERT_EQ(shipped, res::ToolbarButtons(res::IDR_TOOLBAR_LARGE));
    std::vector<res::UINT> edited;
    Customize(res::ID_EDIT_TOOLBARS, [&](CCustomizeSheet& sheet) {
        CEditToolbarsPage* page = sheet.GetEditToolbarsPage();
        QListWidget* buttons = page->GetButtonList();
        // Removing row 6 lets the old row 7 move up into its place. The new button has to end at
        // index 6 after one press of Up, so Add must have put it at 7.
        buttons->setCurrentRow(6);  // Print
        Click(page->GetRemoveButton());
        page->GetCategoryCombo()->setCurrentText("View");
        ASSERT_TRUE(page->SelectCommand(res::ID_VIEW_WHITESPACE));
        Click(page->GetAddButton());
        Click(page->GetUpButton());
        // Read while the sheet is still open, which shows that the edit reaches the frame's bar
        // without waiting for the sheet to close.
        edited = ButtonIds(frame.GetToolBar());
    });
    // The expected bar is the shipped one with a single entry exchanged, so its length and the
    // positions of all other buttons stay the same.
    std::vector<res::UINT> expected = shipped;
    expected.erase(expected.begin() + 6);
    expected.insert(expected.begin() + 6, res::ID_VIEW_WHITESPACE);
    EXPECT_EQ(edited, expected);

    CMainFrame& restarted = Restart();
    EXPECT_EQ(ButtonIds(restarted.GetToolBar()), expected);
    // A button of the edited bar runs its command.
    NewText("text");
    const bool before = WhitespaceOn();
    // The action is taken from the bar itself because FindItem looks only in menus.
    for (QAction* action : restarted.GetToolBar()->actions()) {
        if (CommandIdOf(action) == res::ID_VIEW_WHITESPACE) action->trigger();
    }
    EXPECT_NE(WhitespaceOn(), before);

    // Reset asks first, so the answer has to be in place before the sheet opens.
    m_boxes.Answer(platform::IDYES);
    Customize(res::ID_EDIT_TOOLBARS,
              [](CCustomizeSheet& sheet) { Click(sheet.GetEditToolbarsPage()->GetResetButton()); });
    EXPECT_EQ(ButtonIds(restarted.GetToolBar()), shipped);
    // Reset leaves no stored toolbar behind. The last restart then has nothing to load and must
    // arrive at the shipped buttons by itself.
    EXPECT_TRUE(common::CRegistryManager().EnumValues("Toolbars").isEmpty());
    EXPECT_EQ(ButtonIds(Restart().GetToolBar()), shipped);
}

TEST_F(CustomizeSheetTest, AToolbarOfTheUsersOwnComesBackAfterARestartUntilReset) {
    ShownFrame();
    Customize(res::ID_CREATE_TOOLBARS, [](CCustomizeSheet& sheet) {
        CCreateToolbarsPage* create = sheet.GetCreateToolbarsPage();
        create->GetNameEdit()->setText("Mine");
        Click(create->GetNewButton());
        // Row 0 is the standard toolbar and row 1 the new one, which starts out checked, meaning
        // shown.
        EXPECT_EQ(create->GetList()->count(), 2);
        EXPECT_EQ(create->GetList()->item(1)->checkState(), Qt::Checked);
        CEditToolbarsPage* edit = sheet.GetEditToolbarsPage();
        // The other page offers the new toolbar within the same sheet, without being opened again.
        ASSERT_EQ(edit->GetToolbarCombo()->count(), 2);
        edit->SelectToolbar(1);
        edit->GetCategoryCombo()->setCurrentText("Search");
        ASSERT_TRUE(edit->SelectCommand(res::ID_EDIT_FIND));
        Click(edit->GetAddButton());
        edit->GetCategoryCombo()->setCurrentText("Other");
        ASSERT_TRUE(edit->SelectCommand(res::ID_FIND_COMBO));
        EXPECT_FALSE(edit->GetAddButton()->isEnabled()) << "the find box belongs to the standard toolbar";
    });
    QToolBar* mine = m_frame->GetCustomizer().FindUserToolbar("Mine");
    ASSERT_NE(mine, nullptr);
    // A new bar begins empty, so the one button added on the Edit page is its whole content.
    EXPECT_EQ(ButtonIds(mine), std::vector<res::UINT>({res::ID_EDIT_FIND}));

    Restart();
    // The earlier pointer went with the old frame, so the bar is looked up again in the new
    // customizer.
    mine = m_frame->GetCustomizer().FindUserToolbar("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isVisible());
    EXPECT_EQ(mine->windowTitle(), "Mine");
    EXPECT_EQ(ButtonIds(mine), std::vector<res::UINT>({res::ID_EDIT_FIND}));

    m_boxes.Answer(platform::IDYES);
    Customize(res::ID_CREATE_TOOLBARS,
              [](CCustomizeSheet& sheet) { Click(sheet.GetCreateToolbarsPage()->GetResetButton()); });
    Settle();
    EXPECT_EQ(m_frame->GetCustomizer().FindUserToolbar("Mine"), nullptr);
    // Checked besides the lookup, because a bar the customizer had merely forgotten could still be
    // a child of the frame.
    EXPECT_TRUE(m_frame->findChildren<QToolBar*>("UserToolbar:Mine").isEmpty());
    Restart();
    EXPECT_EQ(m_frame->GetCustomizer().FindUserToolbar("Mine"), nullptr);
}

TEST_F(CustomizeSheetTest, AToolDefinedOnTheToolsPageIsInTheToolsMenuRunsAndIsKept) {
    ShownFrame();
    Customize(res::ID_TOOL_WIZARD, [](CCustomizeSheet& sheet) {
        CToolsPage* page = sheet.GetToolsPage();
        Click(page->GetNewButton());
        ASSERT_EQ(page->GetList()->count(), 1);
        // A new tool starts with these values. The command is empty, so the test has to fill it in
        // before the tool can run.
        EXPECT_EQ(page->GetArgumentsEdit()->text(), "$FileName");
        EXPECT_EQ(page->GetFolderEdit()->text(), "$AppDir");
        EXPECT_EQ(page->GetCommandEdit()->text(), "");
        EXPECT_EQ(page->GetOutputCombo()->currentText(), "Program");
        QStringList modes;
        for (int i = 0; i < page->GetOutputCombo()->count(); ++i)
            modes << page->GetOutputCombo()->itemText(i);
        EXPECT_EQ(modes, QStringList({"DOS Prompt (Docked Window)", "DOS Prompt (New Document)", "Program"}));
        // The title is typed key by key, as a user would do it, and the list row below must follow
        // the typing.
        page->GetTitleEdit()->clear();
        QTest::keyClicks(page->GetTitleEdit(), "Say hello");
        page->GetCommandEdit()->setText(QStringLiteral(TOOL_HELPER_PATH));
        page->GetArgumentsEdit()->setText("print hello");
        // Index 0 is the docked window in the list checked above. The test later reads the tool's
        // output from that pane, so the choice matters.
        page->GetOutputCombo()->setCurrentIndex(0);
        EXPECT_EQ(page->GetList()->item(0)->text(), "Say hello");
    });
    // Pins the stored size of a table with one tool, so a change of the stored layout is noticed
    // here.
    EXPECT_EQ(common::CRegistryManager().GetProfileBinary("Settings", "Tools").size(), 784);
    NewText("text");
    QAction* item = FindItem(*m_frame, res::ID_USER_TOOL_FIRST);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Say hello");

    CMainFrame& frame = Restart();
    NewText("text");
    item = FindItem(frame, res::ID_USER_TOOL_FIRST);
    ASSERT_NE(item, nullptr);
    // Lets the menu refresh its items as if it were being opened, so the enabled state checked
    // next is current.
    emit qobject_cast<QMenu*>(item->parent())->aboutToShow();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    // The tool runs as a separate process, so the test must wait for its end before it reads the
    // output.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.IsToolRunning(); }, kTimeoutMs));
    Settle();
    // Only the end is compared, since other text may stand before what the tool printed.
    EXPECT_TRUE(frame.GetOutputPane()->GetToolOutput()->GetText().endsWith("arg=hello\n"));

    // Reset brings back the shipped table, which holds no tools: after asking.
    m_boxes.Answer(platform::IDNO);
    Customize(res::ID_TOOL_WIZARD,
              [](CCustomizeSheet& sheet) { Click(sheet.GetToolsPage()->GetResetButton()); });
    // The answer was No, so the tool must still be in the menu.
    EXPECT_NE(FindItem(frame, res::ID_USER_TOOL_FIRST), nullptr);
    m_boxes.Answer(platform::IDYES);
    Customize(res::ID_TOOL_WIZARD, [](CCustomizeSheet& sheet) {
        Click(sheet.GetToolsPage()->GetResetButton());
        EXPECT_EQ(sheet.GetToolsPage()->GetList()->count(), 0);
    });
    EXPECT_EQ(FindItem(frame, res::ID_USER_TOOL_FIRST), nullptr);
    // The stored value is gone as well, not just the menu item, so a later start finds no tools to
    // load.
    EXPECT_TRUE(common::CRegistryManager().GetProfileBinary("Settings", "Tools").isEmpty());
}

TEST_F(CustomizeSheetTest, PresentationOptionsShowAtOnceAndComeBackAfterARestart) {
    CMainFrame& frame = ShownFrame();
    QAction* newButton = frame.GetToolBar()->actions().first();
    EXPECT_EQ(newButton->toolTip(), "New");
    Customize(res::ID_PRESENTATION_OPTIONS, [](CCustomizeSheet& sheet) {
        CPresentationPage* page = sheet.GetPresentationPage();
        EXPECT_TRUE(page->GetLargeIconsCheck()->isChecked());
        // Each click flips one option from its default: shortcuts in tooltips go on, menu icons go
        // off and large icons go off. The toolbar icons therefore shrink from 24 to 16 pixels.
        Click(page->GetShortcutsCheck());
        Click(page->GetMenuIconsCheck());
        Click(page->GetLargeIconsCheck());
    });
    // The first action is fetched again, so the check does not depend on the old action object
    // surviving the change.
    EXPECT_EQ(frame.GetToolBar()->actions().first()->toolTip(), "New (Ctrl+N)");
    EXPECT_TRUE(QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    EXPECT_EQ(frame.GetToolBar()->iconSize(), QSize(16, 16));

    CMainFrame& restarted = Restart();
    EXPECT_EQ(restarted.GetToolBar()->actions().first()->toolTip(), "New (Ctrl+N)");
    EXPECT_TRUE(QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    EXPECT_EQ(restarted.GetToolBar()->iconSize(), QSize(16, 16));

    Customize(res::ID_PRESENTATION_OPTIONS,
              [](CCustomizeSheet& sheet) { Click(sheet.GetPresentationPage()->GetResetButton()); });
    EXPECT_EQ(restarted.GetToolBar()->actions().first()->toolTip(), "New");
    // This attribute belongs to the application and not to the frame. Reset has to clear it, or it
    // would stay set for whatever runs next in the process.
    EXPECT_FALSE(QApplication::testAttribute(Qt::AA_DontShowIconsInMenus));
    EXPECT_EQ(restarted.GetToolBar()->iconSize(), QSize(24, 24));
}

TEST_F(CustomizeSheetTest, DamagedStoredToolsAreReportedOnceAtStartAndWhatCouldBeReadIsOffered) {
    // One complete record followed by ten stray bytes. It must be stored before the frame is
    // created, because the tools are read at start.
    QByteArray bytes = usertool::EncodeRecords({{53000, "Kept", "$FileName", "make", "$AppDir", 0}});
    bytes += QByteArray(10, 'x');
    ASSERT_TRUE(common::CRegistryManager().WriteProfileBinary("Settings", "Tools", bytes));
    CMainFrame& frame = ShownFrame();
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList()[0].contains("\"Settings\" \\ \"Tools\""));
    ASSERT_EQ(frame.GetCustomizer().GetCustomization().Tools().GetCount(), 1);
    EXPECT_EQ(frame.GetCustomizer().GetCustomization().Tools().GetTool(0).strTitle, "Kept");
    // Reading does not rewrite the damaged value: the same bytes are still stored after the
    // report.
    EXPECT_EQ(common::CRegistryManager().GetProfileBinary("Settings", "Tools"), bytes);
}

}  // namespace

// Keys that close a document: Ctrl+F4, which every document window has, and a key the sheet
// assigns to File > Close, which the document windows' own keys never shadow. With three documents
// open, each press closes the active one only, asking first when it has changes.
TEST_F(CustomizeSheetTest, CtrlF4AndAKeyAssignedToCloseCloseTheActiveDocument) {
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    ShownFrame();
    Customize(res::ID_KEYBOARD_SHORTCUTS, [&](CCustomizeSheet& sheet) {
        CKeyboardPage* page = sheet.GetKeyboardPage();
        ASSERT_TRUE(page->SelectCommand(res::ID_FILE_CLOSE));
        QTest::keyClick(page->GetKeyEdit(), Qt::Key_W, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(page->GetKeyEdit()->keySequence(), ctrlW);
        Click(page->GetAssignButton());
    });
    NewText("menu");
    const QAction* item = FindItem(*m_frame, res::ID_FILE_CLOSE);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text().endsWith("\t" + ctrlW.toString(QKeySequence::NativeText)));
    // The document opened for the menu check is closed, so each round below begins with no
    // documents.
    theApp.CloseAllDocuments();
    Settle();
    for (const QKeySequence& key : {ctrlW, ctrlF4}) {
        SCOPED_TRACE(key.toString().toStdString());
        // A QPointer turns null when its object is destroyed, so the tests for null below tell
        // exactly which documents were closed.
        const QPointer<CQuireDoc> first = NewText("first");
        const QPointer<CQuireDoc> second = NewText("second");
        const QPointer<CQuireDoc> third = NewText("third");
        // Only the third document is changed, so only closing that one may ask.
        EditorOf(third).AddText("!", 1);
        m_boxes.Clear();
        // No discards the change and lets the close go on. The record is cleared just before, so
        // the count below starts at zero.
        m_boxes.Answer(platform::IDNO);
        ASSERT_EQ(m_frame->GetActiveDocument(), third.data());
        ViewOf(third)->setFocus();
        PressOnFrame(key);
        EXPECT_TRUE(third.isNull());
        EXPECT_EQ(m_boxes.Count(), 1u);
        ASSERT_TRUE(first && second);
        // Which of the two becomes active next is left open: the test takes the one it finds and
        // expects the second press to close that one.
        const QPointer<CDocument> active = m_frame->GetActiveDocument();
        ASSERT_TRUE(active == first || active == second);
        PressOnFrame(key);
        EXPECT_TRUE(active.isNull());
        // Adds two truth values: one closed and one open gives 1, while a press that closed both
        // would give 2.
        EXPECT_EQ(first.isNull() + second.isNull(), 1);
        // One document is still open after two presses, so it is removed before the next key is
        // tried.
        theApp.CloseAllDocuments();
        Settle();
    }
}

// A key the sheet gives another command runs that command, even Ctrl+F4.
TEST_F(CustomizeSheetTest, CtrlF4AssignedToAnotherCommandRunsThatCommand) {
    ShownFrame();
    Customize(res::ID_KEYBOARD_SHORTCUTS, [](CCustomizeSheet& sheet) {
        CKeyboardPage* page = sheet.GetKeyboardPage();
        ASSERT_TRUE(page->SelectCommand(res::ID_VIEW_WHITESPACE));
        QTest::keyClick(page->GetKeyEdit(), Qt::Key_F4, Qt::ControlModifier);
        QApplication::processEvents();
        Click(page->GetAssignButton());
    });
    const QPointer<CQuireDoc> first = NewText("first");
    const QPointer<CQuireDoc> second = NewText("second");
    const bool before = WhitespaceOn();
    PressOnFrame(QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_NE(WhitespaceOn(), before);
    // Both documents must survive; had the key still closed a window, one of these pointers would
    // be null.
    EXPECT_TRUE(first && second);
}

// The key question runs a nested event loop: a second Assign (or Reset) meanwhile asks nothing more,
// and Exit is refused until the sheet is done.
TEST_F(CustomizeSheetTest, TheKeyQuestionIsAskedOnceWhateverArrivesWhileItIsUp) {
    ShownFrame();
    const QKeySequence ctrlF(Qt::CTRL | Qt::Key_F);
    int asked = 0;
    Customize(res::ID_KEYBOARD_SHORTCUTS, [&](CCustomizeSheet& sheet) {
        CKeyboardPage* page = sheet.GetKeyboardPage();
        // Installed before Assign is pressed, because the box opens inside that click. The box is
        // answered only after the nested loop has delivered its events.
        m_boxes.Respond([&](const testsupport::ShownBox&) {
            // Only the first question starts the nested loop. A second one would still be counted,
            // and so fail the test, without nesting deeper.
            if (++asked == 1) {
                apptest::DeliverInNestedLoop([&] {
                    // Uses click() and not the Click helper, because the button may be disabled at
                    // this moment: click() then does nothing, while the helper would fail.
                    page->GetAssignButton()->click();
                    m_frame->ExecuteCommand(res::ID_APP_EXIT);
                });
            }
            return int(platform::IDYES);
        });
        ASSERT_TRUE(page->SelectCommand(res::ID_VIEW_WHITESPACE));
        QTest::keyClick(page->GetKeyEdit(), Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        Click(page->GetAssignButton());
    });
    EXPECT_EQ(asked, 1) << m_boxes.TextList().join(u'\n').toStdString();
    // The Exit sent during the question must have had no effect on the frame.
    EXPECT_TRUE(m_frame->isVisible());
    // The first question was answered with Yes, so its assignment must still be completed despite
    // the interruption.
    EXPECT_EQ(m_frame->GetCustomizer().GetCustomization().Shortcuts().FindCommand(ctrlF),
              res::ID_VIEW_WHITESPACE);
}
