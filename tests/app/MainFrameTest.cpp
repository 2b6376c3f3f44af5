/*
 * Drives the main frame as a user would, through commands, key presses and opened menus, and looks
 * at the result in the Qt widgets: menus, toolbar, status bar, docked panes and document tabs. The
 * document templates and child frames belong to the global theApp, so tests that open documents
 * call UsePlainDocumentKinds first and then open the frame. A second OpenFrame in one test plays a
 * restart that reads what the first frame stored.
 */
#include "AppTestSupport.h"
#include "UrlCatcher.h"
#include "platform/MessageBox.h"
#include "resources/CommandTable.h"
#include "search/ToolbarFindComboBox.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QUrl>

using apptest::AppTest;

using apptest::UrlCatcher;

namespace {

class MainFrameTest : public AppTest {
protected:
    static QStringList MenuTitles(CMainFrame& frame) {
        QStringList titles;
        for (QAction* a : frame.menuBar()->actions()) titles << a->text();
        return titles;
    }
    // Needed before keys are sent: QApplication::focusWidget() is null while no window of the
    // program is active. The focus goes to the MDI area so that no input field, such as the find
    // box, takes the keys as text. The return type has to be void for ASSERT_TRUE.
    static void Activate(CMainFrame& frame) {
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        frame.MDIClient()->setFocus();
    }
};

TEST_F(MainFrameTest, ToolbarHasItsThirtyThreeEntriesAndTheFindBox) {
    CMainFrame& frame = OpenFrame();
    const QList<QAction*> actions = frame.GetToolBar()->actions();
    // Stops the test on a wrong count, because the fixed indexes 26 and 32 below would then run
    // past the end or hit another entry.
    ASSERT_EQ(actions.size(), 33);
    EXPECT_EQ(frame.GetToolBar()->windowTitle(), "Standard Buttons");
    EXPECT_EQ(CommandIdOf(actions[26]), res::ID_FIND_COMBO);
    EXPECT_EQ(frame.GetToolBar()->widgetForAction(actions[26]),
              reinterpret_cast<QWidget*>(frame.GetFindCombo()));
    EXPECT_EQ(CommandIdOf(actions[32]), res::ID_WORD_WRAP);
}

// A screen reader names every control the keyboard reaches on the toolbar, the find box included.
TEST_F(MainFrameTest, EveryToolbarControlCarriesAnAccessibleName) {
    CMainFrame& frame = OpenFrame();
    const auto nameOf = [](QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        // A widget without an accessible interface counts as one without a name, so it fails the
        // check too.
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    QToolBar* bar = frame.GetToolBar();
    for (QAction* action : bar->actions()) {
        QWidget* widget = bar->widgetForAction(action);
        // The find box is left out here and checked after the loop through its line edit, the part
        // that takes the keyboard focus.
        if (action->isSeparator() || !widget || widget == static_cast<QWidget*>(frame.GetFindCombo()))
            continue;
        EXPECT_FALSE(nameOf(widget).isEmpty()) << CommandIdOf(action);
    }
    EXPECT_EQ(nameOf(frame.GetFindCombo()->lineEdit()), "Find Box");
}

TEST_F(MainFrameTest, CommandsWithoutHandlersAreShownDisabled) {
    CMainFrame& frame = OpenFrame();
    frame.RestoreFrameState();
    // Toolbar buttons get their enabled state from this idle pass, so it has to run before they
    // are looked at.
    frame.OnIdleUpdateCmdUI();
    for (QAction* a : frame.GetToolBar()->actions()) {
        if (CommandIdOf(a) == res::ID_FILE_OPEN) {
            EXPECT_TRUE(a->isEnabled());
        }
        if (CommandIdOf(a) == res::ID_FILE_NEW) {
            // New depends on the text template: without one, or with one that cannot create
            // documents, the button has to be grey.
            EXPECT_EQ(a->isEnabled(), theApp.GetTextTemplate() && theApp.GetTextTemplate()->CanCreate());
        }
        if (CommandIdOf(a) == res::ID_FILE_SAVE_ALL) {
            EXPECT_TRUE(a->isEnabled());
        }
        EXPECT_TRUE(a->isVisible());
    }
    QMenu* file = frame.menuBar()->actions().first()->menu();
    // A command that nobody handles, in a popup of the File menu.
    constexpr res::UINT kUnhandled = 0xFFF0;
    QMenu* popup = file->actions().first()->menu();
    ASSERT_NE(popup, nullptr);
    // The id travels in the action's data, where CommandIdOf finds it again in the loop below.
    popup->addAction(QStringLiteral("Unhandled"))->setData(kUnhandled);
    // Stands for the user opening the menu, the moment at which its entries are brought up to
    // date. The popups inside get the same signal in the loop.
    emit file->aboutToShow();
    // Shows that the loop really met the added entry; otherwise the check for a disabled entry
    // could be passed over without running.
    int unhandledSeen = 0;
    for (QAction* a : file->actions()) {
        if (CommandIdOf(a) == res::ID_FILE_OPEN_AS_HEX) {
            EXPECT_TRUE(a->isEnabled());
        }
        if (a->menu()) {
            emit a->menu()->aboutToShow();
            for (QAction* item : a->menu()->actions()) {
                if (CommandIdOf(item) == kUnhandled) {
                    EXPECT_FALSE(item->isEnabled());
                    ++unhandledSeen;
                }
            }
        }
        if (CommandIdOf(a) == res::ID_APP_EXIT) {
            EXPECT_TRUE(a->isEnabled());
        }
    }
    EXPECT_EQ(unhandledSeen, 1);
}

TEST_F(MainFrameTest, StatusBarHasSevenPanesAndAProgressBarThatKeepsItsFirstRange) {
    CMainFrame& frame = OpenFrame();
    auto* progress = frame.statusBar()->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->width(), 150);
    // Six labels and the progress bar make the seven panes.
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>().size(), 6);
    frame.SetStatusPaneText(CMainFrame::PanePosition, "Ln  1 Col  1");
    EXPECT_EQ(frame.statusBar()->findChildren<QLabel*>()[1]->text(), "Ln  1 Col  1");
    // The first call of a run sets the range. The second passes 500, but the maximum stays 100 and
    // only the value moves to 40. After the call with false ends the run, the next one takes its
    // range of 500.
    frame.SetProgress(true, 100, 10);
    frame.SetProgress(true, 500, 40);
    EXPECT_EQ(progress->maximum(), 100);
    EXPECT_EQ(progress->value(), 40);
    frame.SetProgress(false, 0, 0);
    frame.SetProgress(true, 500, 40);
    EXPECT_EQ(progress->maximum(), 500);
}

TEST_F(MainFrameTest, LayoutAndPlacementSurviveARestart) {
    CMainFrame& first = OpenFrame();
    first.RestoreFrameState();
    // Placed after RestoreFrameState, so that the restored placement does not replace it.
    first.setGeometry(40, 50, 900, 640);
    first.GetOutputBar()->hide();
    first.removeDockWidget(first.GetSolutionBar());
    first.addDockWidget(Qt::RightDockWidgetArea, first.GetSolutionBar());
    // removeDockWidget hides the pane, and adding it on the other side does not show it again.
    first.GetSolutionBar()->show();
    Settle();
    const QRect placed = first.geometry();

    CMainFrame& second = OpenFrame();
    second.RestoreFrameState();
    Settle();
    // Only the size is compared, because a window manager may put the window at another position.
    EXPECT_EQ(second.geometry().size(), placed.size());
    EXPECT_FALSE(second.GetOutputBar()->isVisible());
    EXPECT_EQ(second.dockWidgetArea(second.GetSolutionBar()), Qt::RightDockWidgetArea);
}

// The menu bar follows the active document. No document gives set 128, a text document 129 with
// Search, a hex document has Edit but no Search, and a compare document has no Edit. Closing the
// last document has to bring back 128.
TEST_F(MainFrameTest, MenuSetsSwitchWithTheDocumentKindAndFallBack) {
    UsePlainDocumentKinds();
    CMainFrame& frame = OpenFrame();
    EXPECT_EQ(MenuTitles(frame), (QStringList{"&File", "&View", "Configure", "Tools", "&Help"}));
    CDocument* text = theApp.GetTextTemplate()->OpenDocumentFile({});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(frame.GetMenuSetId(), 129u);
    EXPECT_TRUE(MenuTitles(frame).contains("Search"));
    CDocument* hex = theApp.GetHexTemplate()->OpenDocumentFile({});
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(MenuTitles(frame),
              (QStringList{"&File", "&Edit", "&View", "Configure", "Tools", "&Window", "&Help"}));
    theApp.GetCompareTemplate()->OpenDocumentFile({});
    EXPECT_FALSE(MenuTitles(frame).contains("&Edit"));
    EXPECT_EQ(theApp.GetChildFrames().size(), 3);
    theApp.CloseAllDocuments();
    // Lets pending work of the closed windows finish before the frame and the list of children are
    // checked.
    Settle();
    EXPECT_EQ(frame.GetMenuSetId(), 128u);
    EXPECT_TRUE(theApp.GetChildFrames().isEmpty());
    EXPECT_EQ(theApp.GetActiveChildFrame(), nullptr);
}

TEST_F(MainFrameTest, EveryAcceleratorReachesItsCommand) {
    CMainFrame& frame = OpenFrame();
    QList<res::UINT> reached;
    // Recorders take the place of the real handlers, so that no key opens a dialog or ends the
    // program. The id is copied into the lambda, which outlives the loop variable.
    for (const res::Accelerator& a : res::AcceleratorTable())
        frame.AddCommand(a.id, [&reached, id = a.id] { reached << id; });
    Activate(frame);
    for (const res::Accelerator& a : res::AcceleratorTable()) {
        reached.clear();
        const QKeyCombination key = a.keys[0];
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        // Comparing with a list of one entry checks two things: the command ran exactly once, and
        // the key set off no other command.
        EXPECT_EQ(reached, QList<res::UINT>{a.id}) << a.keys.toString().toStdString();
    }
}

TEST_F(MainFrameTest, ADisabledCommandDoesNothingWhenReachedByItsKey) {
    CMainFrame& frame = OpenFrame();
    int saves = 0;
    frame.AddCommand(res::ID_FILE_SAVE_ALL, [&saves] { ++saves; });
    // The handler above is present, so it is this update alone that has to keep the key from
    // running the command.
    frame.AddUpdate(res::ID_FILE_SAVE_ALL, [](CCmdUI* ui) { ui->Enable(false); });
    Activate(frame);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);  // no handler anywhere
    EXPECT_EQ(saves, 0);
}

TEST_F(MainFrameTest, TabsToggleAndMoveToTheChosenSide) {
    CMainFrame& frame = OpenFrame();
    QMdiArea* area = frame.MDIClient();
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(area->tabPosition(), QTabWidget::North);
    frame.ToggleMDITabs();
    EXPECT_FALSE((frame.MDIClient()->viewMode() == QMdiArea::TabbedView));
    EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    // Choosing a side does more than move the tabs: after the toggle to separate windows it also
    // turns tabs on again. Choosing the same side twice leaves them on, so the command is no
    // toggle.
    frame.ExecuteCommand(res::ID_TABS_ALIGN_LEFT);
    EXPECT_TRUE((frame.MDIClient()->viewMode() == QMdiArea::TabbedView));
    EXPECT_EQ(area->tabPosition(), QTabWidget::West);
    frame.ExecuteCommand(res::ID_TABS_ALIGN_LEFT);
    EXPECT_TRUE((frame.MDIClient()->viewMode() == QMdiArea::TabbedView));
    frame.ExecuteCommand(res::ID_TABS_ALIGN_BOTTOM);
    EXPECT_EQ(area->tabPosition(), QTabWidget::South);
}

TEST_F(MainFrameTest, OutputBarAndToolbarAreShownAndHiddenByTheirCommands) {
    CMainFrame& frame = OpenFrame();
    frame.RestoreFrameState();
    Settle();
    // The result tells whether the pane was already visible before the call. It is true here;
    // after ID_VIEW_OUTPUT has hidden the pane the same call returns false and shows it.
    EXPECT_TRUE(frame.ShowOutputWindow());
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_OUTPUT));
    EXPECT_FALSE(frame.GetOutputBar()->isVisible());
    EXPECT_FALSE(frame.ShowOutputWindow());
    EXPECT_TRUE(frame.GetOutputBar()->isVisible());
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_TOOLBAR));
    EXPECT_FALSE(frame.GetToolBar()->isVisible());
}

TEST_F(MainFrameTest, CancellingASaveQuestionAtCloseKeepsTheWindowWithSettingsWritten) {
    UsePlainDocumentKinds();
    CMainFrame& frame = OpenFrame();
    frame.RestoreFrameState();
    apptest::ChangeViewSettings(frame, [](ViewSettings& v) { v.TabWidth = 6; });
    common::CRegistryManager().WriteProfileString("FindReplace", "LastSelectedValue", "seed");
    theApp.GetTextTemplate()->OpenDocumentFile({})->SetModifiedFlag(true);
    {
        // The Cancel answer is limited to this block, so it covers the question asked by close()
        // and nothing later.
        testsupport::MessageBoxAnswerer cancel(platform::IDCANCEL);
        EXPECT_FALSE(frame.close());
    }
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(theApp.GetChildFrames().size(), 1);
    // Settings are written although the close was called off. The fallback 0 differs from 6, so a
    // missing value cannot pass for a stored one.
    EXPECT_EQ(common::CRegistryManager().GetProfileInt("ViewSettings", "TabWidth", 0), 6);
    EXPECT_FALSE(common::CRegistryManager().HasValue("FindReplace", "LastSelectedValue"));
    // Without this the document would still count as changed, and closing it after the test would
    // ask again.
    theApp.GetTextTemplate()->GetDocuments().first()->SetModifiedFlag(false);
}

TEST_F(MainFrameTest, CheckForUpdatesOpensOnlyWebAddresses) {
    CMainFrame& frame = OpenFrame();
    // Takes over all four schemes, so an address that is opened by mistake lands in the list
    // instead of in a program on the desktop.
    UrlCatcher catcher({"http", "https", "file", "ftp"});
    const common::CRegistryManager machine(common::RegistryRoot::LocalMachine);
    for (const char* address : {"file:///etc/passwd", "ftp://example.invalid/x", "/usr/bin/xterm", "",
                                "https://example.invalid/updates"}) {
        machine.WriteProfileString("Settings", "CheckForUpdates", address);
        // The command counts as handled even when its address is refused; the list of opened
        // addresses tells the difference.
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_CHECK_FOR_UPDATES));
    }
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://example.invalid/updates")});
}

TEST_F(MainFrameTest, SaveAllAsksOnlyTextDocuments) {
    UsePlainDocumentKinds();
    CMainFrame& frame = OpenFrame();
    testsupport::MessageBoxAnswerer boxes(platform::IDNO);
    theApp.GetHexTemplate()->OpenDocumentFile({})->SetModifiedFlag(true);
    theApp.GetTextTemplate()->OpenDocumentFile({})->SetModifiedFlag(true);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_SAVE_ALL));
    // Both documents are changed, but one question comes up. The hex document was opened first, so
    // a loop that asked it too would show here as a second box.
    EXPECT_EQ(boxes.TextList().size(), 1);
    // Only the start is compared, because a number that depends on earlier new documents follows
    // the word.
    EXPECT_TRUE(boxes.TextList().first().startsWith("Save changes to Untitled"));
}

}  // namespace
