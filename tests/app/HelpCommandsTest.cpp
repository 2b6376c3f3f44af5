// Help inside the program: Help > Help Topics, F1 on what has the focus and on a highlighted menu
// item, Shift+F1 and a click, and the Find in Files dialog's Help button.
#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "findui/FindInFilesDlg.h"
#include "help/HelpWindow.h"
#include "panes/ExplorerPane.h"
#include "panes/OutputBar.h"
#include "resources/CommandIds.h"
#include "search/ToolbarFindComboBox.h"

#include <QComboBox>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

using apptest::DialogAnswerer;

namespace {

// Drives the shown main frame the way a user would, with commands, key presses and clicks, and
// then reads which help page came up. Checks of the result go mostly through Shown(), while a few
// ask the frame for a widget's topic without opening anything. The help window is reached through
// theApp and stays up from one step to the next, so steps that expect the same page twice, or no
// page, hide it first. Dialog tests run their checks inside a DialogAnswerer runner, which must be
// installed before the command that opens the dialog.
class HelpCommandsTest : public apptest::FrameWithDocumentsTest {
protected:
    // An empty result stands for no help window as well as a hidden one, so comparing with ""
    // checks that no help is on view.
    static std::string Shown() {
        CHelpWindow* window = theApp.GetHelpWindow(false);
        return window && window->isVisible() ? window->CurrentTopic().toStdString() : std::string();
    }
    // The title must match exactly, mnemonic ampersand included: "&File" is found, "File" is not.
    // The result is null when no title matches.
    static QMenu* TopMenu(CMainFrame& frame, const QString& title) {
        for (QAction* action : frame.menuBar()->actions()) {
            if (action->text() == title) return action->menu();
        }
        return nullptr;
    }
    // Looks only at the menu's own actions, not into submenus, and gives null when none carries
    // the id.
    static QAction* Item(QMenu* menu, framework::UINT id) {
        for (QAction* action : menu->actions()) {
            if (CommandIdOf(action) == id) return action;
        }
        return nullptr;
    }
    void TearDown() override {
        if (CHelpWindow* window = theApp.GetHelpWindow(false)) window->hide();
        FrameWithDocumentsTest::TearDown();
    }
};

TEST_F(HelpCommandsTest, HelpMenuCommandsOpenTheWindowOnContentsIndexAndSearch) {
    CMainFrame& frame = ShownFrame();
    struct Case {
        framework::UINT id;
        int tab;
    };
    // The window stays open between cases, and each expected tab differs from the one before it
    // (Contents, Index, Contents, Search, Contents), so a command that failed to switch tabs would
    // be noticed.
    for (const Case& c : {Case{res::ID_HELP_TOPICS, CHelpWindow::TabContents},
                          Case{res::ID_HELP_INDEX, CHelpWindow::TabIndex},
                          Case{res::ID_HELP_CONTENTS, CHelpWindow::TabContents},
                          Case{res::ID_HELP_SEARCH, CHelpWindow::TabSearch},
                          Case{res::ID_HELP_FINDER, CHelpWindow::TabContents}}) {
        EXPECT_TRUE(frame.ExecuteCommand(c.id)) << c.id;
        CHelpWindow* window = theApp.GetHelpWindow(false);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->CurrentTab(), c.tab) << c.id;
    }
    EXPECT_EQ(Shown(), "index.html");
}

TEST_F(HelpCommandsTest, F1OnAHighlightedMenuItemOpensThatCommandsPage) {
    CMainFrame& frame = ShownFrame();
    struct Case {
        const char* menu;
        framework::UINT id;
        const char* topic;
    };
    for (const Case& c : {Case{"&File", res::ID_FILE_OPEN, "menu-file.html#open"},
                          Case{"&Help", res::ID_APP_ABOUT, "menu-help.html#about"},
                          Case{"Tools", res::ID_TOOLS_COMPARE_FILES, "menu-tools.html#compare-files"}}) {
        QMenu* menu = TopMenu(frame, c.menu);
        ASSERT_NE(menu, nullptr) << c.menu;
        // popup() returns at once, where exec() would block until the menu closed and leave no
        // chance to highlight an item and press F1.
        menu->popup(frame.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Highlights the item without triggering it, so the command itself does not run and F1 has
        // an item to look up.
        menu->setActiveAction(Item(menu, c.id));
        QTest::keyClick(menu, Qt::Key_F1);
        Settle();
        EXPECT_FALSE(menu->isVisible()) << c.menu;
        EXPECT_EQ(Shown(), c.topic);
    }
}

TEST_F(HelpCommandsTest, F1ShowsThePageOfTheDocumentKindThePaneOrTheFrame) {
    CMainFrame& frame = ShownFrame();
    QWidget* explorer = CSolutionBar::GetPane(PANE_FILE_EXPLORER).GetPaneWindow();
    ASSERT_NE(explorer, nullptr);
    explorer->setFocus();
    QTest::keyClick(explorer, Qt::Key_F1);
    EXPECT_EQ(Shown(), "file-explorer.html");
    // With no focused widget left to supply a topic, the request falls back to the page of the
    // frame itself.
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    EXPECT_TRUE(frame.OnCommandHelp(0));
    EXPECT_EQ(Shown(), "main-window.html");

    CQuireDoc* doc = NewText("text\n");
    ViewOf(doc)->setFocus();
    Settle();
    QTest::keyClick(ViewOf(doc), Qt::Key_F1);
    EXPECT_EQ(Shown(), "text-editor.html");

    NewHex();
    Settle();
    // From here the topic is asked for directly, which needs neither focus nor a key press. The
    // new hex document is the active child at this point.
    EXPECT_EQ(frame.GetHelpTopicOf(frame.MDIGetActive()).toStdString(), "hex-editor.html");
    EXPECT_EQ(frame.GetHelpTopicOf(explorer).toStdString(), "file-explorer.html");
    EXPECT_EQ(frame.GetHelpTopicOf(CSolutionBar::GetPane(PANE_CODE_LIBRARY).GetPaneWindow()).toStdString(),
              "code-library.html");
    EXPECT_EQ(frame.GetHelpTopicOf(frame.GetOutputPane()).toStdString(), "output-window.html");
    // The edit field inside the combo box is asked, and the answer is a place within the frame's
    // page, not the plain "main-window.html" seen above.
    EXPECT_EQ(frame.GetHelpTopicOf(frame.GetFindCombo()->lineEdit()).toStdString(),
              "main-window.html#find-box");
}

// A help window left open behind the main window comes forward with the new page; otherwise F1
// would change a page the user cannot see.
TEST_F(HelpCommandsTest, F1BringsAnOpenHelpWindowForward) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    ViewOf(doc)->setFocus();
    Settle();
    QTest::keyClick(ViewOf(doc), Qt::Key_F1);
    CHelpWindow* window = theApp.GetHelpWindow(false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    frame.activateWindow();
    // The main window must really be active again before the second F1, or the last check would
    // pass without the help window having come forward.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QWidget* explorer = CSolutionBar::GetPane(PANE_FILE_EXPLORER).GetPaneWindow();
    ASSERT_NE(explorer, nullptr);
    explorer->setFocus();
    QTest::keyClick(explorer, Qt::Key_F1);
    EXPECT_EQ(Shown(), "file-explorer.html");
    // Activation goes through the window system and may arrive late, so it is polled for up to two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000));
}

TEST_F(HelpCommandsTest, ShiftF1ThenAClickShowsThePageOfWhatWasClicked) {
    CMainFrame& frame = ShownFrame();
    QToolButton* find = nullptr;
    for (QToolButton* button : frame.GetToolBar()->findChildren<QToolButton*>()) {
        // A tool button may have no default action, hence the test before its command id is read.
        if (button->defaultAction() && CommandIdOf(button->defaultAction()) == res::ID_EDIT_FIND)
            find = button;
    }
    ASSERT_NE(find, nullptr);
    QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(frame.IsInContextHelpMode());
    // overrideCursor() is null when no override is set; the arrow stands in so that the comparison
    // fails instead of dereferencing null.
    EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
              Qt::WhatsThisCursor);
    QTest::mouseClick(find, Qt::LeftButton);
    EXPECT_FALSE(frame.IsInContextHelpMode());
    // The override cursor applies to the whole application, so leaving the mode has to remove it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Shown(), "menu-search.html#find");
    // No Find dialog came up: the click only asked for help.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Escape leaves the mode without help.
    theApp.GetHelpWindow()->hide();
    // The window was hidden just before; otherwise Shown() would still give
    // "menu-search.html#find" after Escape.
    frame.ExecuteCommand(res::ID_CONTEXT_HELP);
    QTest::keyClick(&frame, Qt::Key_Escape);
    EXPECT_FALSE(frame.IsInContextHelpMode());
    EXPECT_EQ(Shown(), "");
}

TEST_F(HelpCommandsTest, TheFindInFilesHelpButtonAndF1InTheDialogOpenItsPage) {
    CMainFrame& frame = ShownFrame();
    DialogAnswerer answerer([](QDialog& dialog) {
        EXPECT_NE(qobject_cast<CFindInFilesDlg*>(&dialog), nullptr);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* help = dialog.findChild<QPushButton*>("help");
        // The runner returns an int, so the ASSERT macros, which return nothing, cannot be used
        // here; an EXPECT followed by an if guards the pointer instead.
        EXPECT_NE(help, nullptr);
        if (help) help->click();
        EXPECT_EQ(Shown(), "find-in-files.html");
        // The button and F1 lead to the same page, so without hiding the window the second check
        // would pass on the page left by the first.
        theApp.GetHelpWindow()->hide();
        auto* findWhat = dialog.findChild<QComboBox*>("findWhat");
        EXPECT_NE(findWhat, nullptr);
        if (findWhat) QTest::keyClick(findWhat, Qt::Key_F1);
        EXPECT_EQ(Shown(), "find-in-files.html");
        return int(QDialog::Rejected);
    });
    // The runner above is called during this command and answers as a cancelled dialog would.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FIND_IN_FILES));
}

// A sheet answers with the page it shows, whatever control has the focus.
TEST_F(HelpCommandsTest, F1InASheetOpensThePageOfThePageShown) {
    CMainFrame& frame = ShownFrame();
    struct Case {
        framework::UINT command;
        const char* topic;
    };
    for (const Case& c : {Case{res::ID_EDITOR_PROPERTIES, "document-properties.html#general-settings"},
                          Case{res::ID_TOOL_WIZARD, "customize.html#tools"},
                          Case{res::ID_KEYBOARD_SHORTCUTS, "customize.html#keyboard-shortcuts"}}) {
        // Counts runs of the runner: if no dialog came up, its checks would be skipped silently,
        // and the count of 1 expected below catches that.
        int shown = 0;
        DialogAnswerer answerer([&](QDialog& dialog) {
            ++shown;
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
            EXPECT_FALSE(buttons.isEmpty());
            // The last button found takes the focus, or the dialog itself when it has none; the
            // cast gives both branches one type.
            QWidget* target = buttons.isEmpty() ? static_cast<QWidget*>(&dialog) : buttons.last();
            target->setFocus();
            QTest::keyClick(target, Qt::Key_F1);
            EXPECT_EQ(Shown(), c.topic);
            // Needed for the shortcut box check below, where an empty Shown() must mean that F1
            // opened nothing.
            theApp.GetHelpWindow()->hide();
            // F1 pressed into a shortcut box is the key to record, not a request for help.
            if (auto* keys = dialog.findChild<QKeySequenceEdit*>(); keys && keys->isVisible()) {
                keys->setFocus();
                QTest::keyClick(keys, Qt::Key_F1);
                EXPECT_EQ(Shown(), "");
                // The box must also have received the key: an empty Shown() alone would hold if F1
                // had simply been lost.
                EXPECT_EQ(keys->keySequence(), QKeySequence(Qt::Key_F1));
            }
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(frame.ExecuteCommand(c.command));
        EXPECT_EQ(shown, 1) << c.topic;
    }
}

}  // namespace
