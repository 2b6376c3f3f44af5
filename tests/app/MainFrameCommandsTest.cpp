// The main frame's commands for all documents: editor switches, font, page setup, panes, tabs,
// Close All But Selected and the View As menu.
#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "resources/CommandIds.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <functional>

using apptest::DialogAnswerer;
using apptest::FrameWithDocumentsTest;

namespace {

// Asks for the command's state by sending a CCmdUI through the same OnCmdMsg route that serves the
// frame's commands, and returns the check left in it. The result is empty when the handler sets no
// check at all, which is different from 0, an explicit unchecked state.
std::optional<int> CheckOf(CMainFrame& frame, framework::UINT id) {
    CCmdUI ui(id);
    frame.OnCmdMsg(id, &ui);
    return ui.GetCheck();
}

class MainFrameCommandsTest : public FrameWithDocumentsTest {
protected:
    // The "View As ..." popup of the text menus.
    static QMenu* ViewAsMenu(CMainFrame& frame) {
        // The menu is recognised by an entry it contains, not by its title, so the search works
        // before the popup has been filled. It returns null when no menu has that entry, and
        // callers assert on this before opening it.
        for (QMenu* menu : frame.findChildren<QMenu*>()) {
            for (QAction* action : menu->actions()) {
                if (CommandIdOf(action) == res::ID_VIEW_AS_MORE) return menu;
            }
        }
        return nullptr;
    }
    // Picks the entries by command id in the half-open range from ID_VIEW_AS_FIRST up to, but not
    // including, ID_VIEW_AS_MORE, so the closing "more" entry is left out. The disabled
    // placeholder of an empty list has an id in this range and is returned too.
    static QList<QAction*> LexerItems(QMenu* menu) {
        QList<QAction*> items;
        for (QAction* action : menu->actions()) {
            const auto id = CommandIdOf(action);
            if (id >= res::ID_VIEW_AS_FIRST && id < res::ID_VIEW_AS_MORE) items << action;
        }
        return items;
    }
    // Opens the popup as the menu bar would: its fill and then every item's update.
    static void Open(QMenu* menu) { emit menu->aboutToShow(); }

    // Makes a folder with the given number of definition files, all copies of one shipped
    // definition. The count is part of the folder's name, so calls with different counts never
    // share files. With 0 copies the folder exists but is empty, and the source file is not
    // touched.
    QString LexerFolderWith(int copies) {
        const QString folder = m_dir.path() + QStringLiteral("/lexers%1").arg(copies);
        QDir().mkpath(folder);
        const QString source =
            theApp.GetMainFrame()->GetLexerDefinitions().GetFolder() + QStringLiteral("/cpp.config");
        // The number is padded to two digits, so i = 7 gives lexer07.config and 30 copies run from
        // lexer00 to lexer29.
        for (int i = 0; i < copies; ++i)
            QFile::copy(source, folder + QStringLiteral("/lexer%1.config").arg(i, 2, 10, QLatin1Char('0')));
        return folder;
    }
};

// Ties a menu command to the stored setting it flips and to a probe that reads the result back
// from an editor. The pointer to member lets one loop clear and read whichever field belongs to
// the switch.
struct EditorSwitch {
    const char* name;
    framework::UINT id;
    std::int32_t ViewSettings::*field;
    std::function<bool(const CMFCScintilla&)> isOn;
};

// The probes ask Scintilla itself and not the settings, so a switch that is stored but never
// applied fails the test. Wrap and whitespace have more than one "on" mode, hence the comparison
// with zero.
const EditorSwitch kSwitches[] = {
    {"WordWrap", res::ID_WORD_WRAP, &ViewSettings::WordWrap,
     [](const CMFCScintilla& e) { return e.Call(QsciScintillaBase::SCI_GETWRAPMODE) != 0; }},
    {"Whitespace", res::ID_VIEW_WHITESPACE, &ViewSettings::Whitespace,
     [](const CMFCScintilla& e) { return e.Call(QsciScintillaBase::SCI_GETVIEWWS) != 0; }},
    {"LineEndings", res::ID_VIEW_LINE_ENDINGS, &ViewSettings::LineEndings,
     [](const CMFCScintilla& e) { return e.Call(QsciScintillaBase::SCI_GETVIEWEOL) != 0; }},
    {"CaretLine", res::ID_VIEW_CARET_LINE, &ViewSettings::CaretLine,
     [](const CMFCScintilla& e) { return e.Call(QsciScintillaBase::SCI_GETCARETLINEVISIBLE) != 0; }},
    {"LineNumbers", res::ID_VIEW_LINE_NUMBERS, &ViewSettings::LineNumbers,
     [](const CMFCScintilla& e) {
         // Scintilla has no separate flag for line numbers: a margin of width 0 is a hidden one,
         // so the width serves as the state.
         return e.Call(QsciScintillaBase::SCI_GETMARGINWIDTHN, CMFCScintilla::MARGIN_LINE_NUMBERS) > 0;
     }},
    {"BlockSelect", res::ID_BLOCK_SELECT_MODE, &ViewSettings::BlockSelect,
     [](const CMFCScintilla& e) { return e.GetBlockSelect(); }},
};

TEST_F(MainFrameCommandsTest, EditorSwitchesReachTheActivePaneOfEveryTextFrameAndNewViews) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* single = NewText("one\n");
    CQuireDoc* split = NewText("two\n");
    ASSERT_TRUE(FrameOf(split)->Split());
    const QList<CQuireView*> panes = FrameOf(split)->GetPanes();
    ASSERT_EQ(panes.size(), 2);
    // The second pane is made the active one, so a command that simply took the first pane of each
    // frame would fail the checks below.
    FrameOf(split)->SetActiveView(panes[1]);
    NewHex();
    for (const EditorSwitch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        // Starting from a stored 0 makes the first command switch on and the second switch off,
        // whatever the setting's default is.
        apptest::ChangeViewSettings(frame, [&s](ViewSettings& v) { v.*s.field = 0; });
        EXPECT_TRUE(frame.ExecuteCommand(s.id));
        EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().*s.field, 1);
        EXPECT_EQ(CheckOf(frame, s.id), 1);
        EXPECT_TRUE(s.isOn(EditorOf(single)));
        EXPECT_TRUE(s.isOn(panes[1]->GetScintilla()));
        EXPECT_FALSE(s.isOn(panes[0]->GetScintilla()));
        // A view created while the switch is on must pick it up from the settings, as the command
        // ran before this view existed.
        CQuireDoc* later = NewText("three\n");
        EXPECT_TRUE(s.isOn(EditorOf(later)));
        EXPECT_TRUE(frame.ExecuteCommand(s.id));
        EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().*s.field, 0);
        EXPECT_EQ(CheckOf(frame, s.id), 0);
        EXPECT_FALSE(s.isOn(EditorOf(later)));
        // Closing the extra document gives the next switch the same three documents to start from.
        later->OnCloseDocument();
    }
}

TEST_F(MainFrameCommandsTest, SwitchesFlipAnyStoredValueAndMatchBracketOnlyChangesTheSetting) {
    CMainFrame& frame = ShownFrame();
    // Any nonzero value counts as on, so one toggle must turn 7 into 0. Flipping only the lowest
    // bit would give 6, which still reads as on.
    apptest::ChangeViewSettings(frame, [](ViewSettings& v) { v.WordWrap = 7; });
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_WORD_WRAP));
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().WordWrap, 0);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_MATCH_BRACKET));
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().MatchBracket, 1);
    EXPECT_EQ(CheckOf(frame, res::ID_MATCH_BRACKET), 1);
}

TEST_F(MainFrameCommandsTest, FontDialogStartsFromTheSettingsAndCancelKeepsThem) {
    CMainFrame& frame = ShownFrame();
    NewText("text\n");
    apptest::ChangeViewSettings(frame, [](ViewSettings& v) { v.FontSize = 11; });
    QFont offered;
    QFont taken;
    {
        // The answerer handles the modal dialog that the command opens, so the command can return
        // without a user. The enclosing braces end its life before the cancelling answerer is
        // created.
        DialogAnswerer answer([&](QDialog& dialog) {
            auto& fonts = static_cast<QFontDialog&>(dialog);
            offered = fonts.currentFont();
            QFont chosen(QStringLiteral("DejaVu Sans Mono"), 13);
            chosen.setBold(true);
            chosen.setItalic(true);
            fonts.setCurrentFont(chosen);
            fonts.accept();
            // selectedFont is filled in by accepting, so it is read after accept. The stored
            // family is compared with this font and not with the requested name, because the
            // dialog may settle on another family where the requested one is not installed.
            taken = fonts.selectedFont();
            return fonts.result();
        });
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_FONT));
    }
    EXPECT_EQ(offered.pointSize(), 11);
    EXPECT_FALSE(offered.bold());
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().FontSize, 13);
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().FontBold, 1);
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().FontItalic, 1);
    EXPECT_EQ(QString::fromUtf8(frame.GetEditorSettings().GetViewSettings().FontStyle), taken.family());

    // Cancelling must leave size and family as the accepted run stored them, so the values
    // compared are 13 and the taken family, not the initial ones.
    DialogAnswerer cancel([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_FONT));
    EXPECT_EQ(frame.GetEditorSettings().GetViewSettings().FontSize, 13);
    EXPECT_EQ(QString::fromUtf8(frame.GetEditorSettings().GetViewSettings().FontStyle), taken.family());
}

TEST_F(MainFrameCommandsTest, PageSetupKeepsTheChosenMarginsInTheFramesUnit) {
    CMainFrame& frame = ShownFrame();
    for (const bool metric : {true, false}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        // Stored margins are whole numbers in hundredths of a millimetre or thousandths of an
        // inch: 1500 is offered as 15 mm and 600 as 0.6 inch. The flag passed along decides which
        // unit applies.
        frame.GetEditorSettings().SetMargins(
            metric ? QMargins(1500, 1500, 1500, 1500) : QMargins(600, 600, 600, 600), metric);
        QMarginsF offered;
        {
            DialogAnswerer answer([&](QDialog& dialog) {
                QPrinter* printer = static_cast<QPageSetupDialog&>(dialog).printer();
                const QPageLayout::Unit unit = metric ? QPageLayout::Millimeter : QPageLayout::Inch;
                offered = printer->pageLayout().margins(unit);
                // Four different sides would reveal a swapped pair, and the fractions check the
                // scaling: 12.5 mm becomes 1250 and 0.25 inch becomes 250.
                printer->setPageMargins(metric ? QMarginsF(20, 10, 25, 12.5) : QMarginsF(1, 0.5, 0.75, 0.25),
                                        unit);
                // Only the return value reports acceptance here; the margins travel through the
                // dialog's printer, which was changed just above.
                return int(QDialog::Accepted);
            });
            EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_PAGE_SETUP));
        }
        EXPECT_EQ(offered, metric ? QMarginsF(15, 15, 15, 15) : QMarginsF(0.6, 0.6, 0.6, 0.6));
        EXPECT_EQ(frame.GetEditorSettings().GetPrintOptions().margins,
                  metric ? QMargins(2000, 1000, 2500, 1250) : QMargins(1000, 500, 750, 250));
        DialogAnswerer cancel([](QDialog&) { return int(QDialog::Rejected); });
        const QMargins kept = frame.GetEditorSettings().GetPrintOptions().margins;
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_PAGE_SETUP));
        EXPECT_EQ(frame.GetEditorSettings().GetPrintOptions().margins, kept);
    }
}

TEST_F(MainFrameCommandsTest, ClosingTheExplorerBarUnchecksThePanesAndShowAllWindowsBringsThemBack) {
    CMainFrame& frame = ShownFrame();
    const framework::UINT panes[] = {res::ID_VIEW_FILE_EXPLORER, res::ID_VIEW_PROJECT_EXPLORER,
                                     res::ID_VIEW_CODE_LIBRARY, res::ID_VIEW_LIST_EXPLORER};
    for (framework::UINT id : panes) EXPECT_EQ(CheckOf(frame, id), 1);
    frame.GetSolutionBar()->close();
    frame.GetOutputBar()->close();
    // These checks run before Settle, so the panes must count as hidden as soon as their bars are
    // closed, without waiting for pending events.
    for (framework::UINT id : panes) EXPECT_EQ(CheckOf(frame, id), 0);
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_OUTPUT), 0);
    EXPECT_FALSE(frame.IsPaneShown(PANE_FILE_EXPLORER) || frame.IsPaneShown(PANE_LIST_EXPLORER) ||
                 frame.IsOutputShown());
    Settle();
    EXPECT_TRUE(frame.GetSolutionBar()->isHidden());

    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_SHOW_ALL_WINDOWS));
    Settle();
    for (framework::UINT id : panes) EXPECT_EQ(CheckOf(frame, id), 1);
    EXPECT_FALSE(frame.GetSolutionBar()->isHidden());
    EXPECT_FALSE(frame.GetOutputBar()->isHidden());
    // Show All Windows is an action and not a switch, so it reports no check, which differs from
    // reporting 0.
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_SHOW_ALL_WINDOWS), std::nullopt);

    // Each command now hides one pane. The bar has to be visible before every step, including the
    // fourth, because one pane is still left then; hiding that last pane takes the bar away.
    for (framework::UINT id : panes) {
        EXPECT_FALSE(frame.GetSolutionBar()->isHidden());
        EXPECT_TRUE(frame.ExecuteCommand(id));
        Settle();
    }
    EXPECT_TRUE(frame.GetSolutionBar()->isHidden());
    // Showing a single pane must bring the bar back with that pane only, so File Explorer stays
    // unchecked.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_CODE_LIBRARY));
    Settle();
    EXPECT_FALSE(frame.GetSolutionBar()->isHidden());
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_CODE_LIBRARY), 1);
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_FILE_EXPLORER), 0);
}

TEST_F(MainFrameCommandsTest, TabCommandsHideAndMoveTheTabsWithTheirChecks) {
    CMainFrame& frame = ShownFrame();
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_HIDE_TABS), 0);
    EXPECT_EQ(CheckOf(frame, res::ID_TABS_ALIGN_TOP), 1);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_HIDE_TABS));
    EXPECT_EQ(frame.MDIClient()->viewMode(), QMdiArea::SubWindowView);
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_HIDE_TABS), 1);
    // Cascading needs free subwindows, so the command is available only while the tabs are hidden
    // and is disabled again below once they return.
    EXPECT_TRUE(frame.IsCommandEnabled(res::ID_WINDOW_CASCADE));

    // Choosing an alignment while the tabs are hidden also shows them again, which is why the hide
    // check falls back to 0.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_TABS_ALIGN_LEFT));
    EXPECT_EQ(frame.MDIClient()->viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(frame.MDIClient()->tabPosition(), QTabWidget::West);
    EXPECT_EQ(CheckOf(frame, res::ID_TABS_ALIGN_LEFT), 1);
    EXPECT_EQ(CheckOf(frame, res::ID_TABS_ALIGN_TOP), 0);
    EXPECT_EQ(CheckOf(frame, res::ID_VIEW_HIDE_TABS), 0);
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_WINDOW_CASCADE));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_TABS_ALIGN_RIGHT));
    EXPECT_EQ(frame.MDIClient()->tabPosition(), QTabWidget::East);
}

// Moving the tabs, also by way of hiding them, leaves the frame as a fresh start shows it: the
// menu bar holds only the menus and the title names the document once.
TEST_F(MainFrameCommandsTest, EveryTabAlignmentLeavesTheFrameAsAFreshStartShowsIt) {
    CMainFrame& frame = ShownFrame();
    NewText("first\n");
    CQuireDoc* second = NewText("second\n");
    // The untitled number depends on the documents made before, in this test or an earlier one.
    const std::string name = second->GetTitle().toStdString();
    ASSERT_EQ(name.rfind("Untitled", 0), 0u);
    // The edit leaves the document modified, so the titles below carry a star. The name was taken
    // before the edit and therefore has none.
    EditorOf(second).AddText("x", 1);
    Settle();
    // Qt places the buttons of a maximised subwindow in a corner of the menu bar. The corner may
    // have no widget or a hidden one, and both count as not shown.
    const auto cornerShown = [&](Qt::Corner corner) {
        QWidget* widget = frame.menuBar()->cornerWidget(corner);
        return widget && widget->isVisible();
    };
    const QString title = frame.windowTitle();
    ASSERT_EQ(title, "Scrivora - " + second->GetTitle());
    ASSERT_FALSE(cornerShown(Qt::TopLeftCorner));
    ASSERT_FALSE(cornerShown(Qt::TopRightCorner));
    // Each sequence ends with visible tabs at the top, so the same checks fit them all. The third
    // gets there by toggling Hide Tabs twice.
    const std::vector<std::vector<framework::UINT>> sequences = {
        {res::ID_TABS_ALIGN_LEFT, res::ID_TABS_ALIGN_TOP},
        {res::ID_TABS_ALIGN_BOTTOM, res::ID_TABS_ALIGN_RIGHT, res::ID_TABS_ALIGN_TOP},
        {res::ID_VIEW_HIDE_TABS, res::ID_VIEW_HIDE_TABS},
        {res::ID_VIEW_HIDE_TABS, res::ID_TABS_ALIGN_BOTTOM, res::ID_TABS_ALIGN_TOP},
    };
    for (const auto& sequence : sequences) {
        for (framework::UINT id : sequence) {
            EXPECT_TRUE(frame.ExecuteCommand(id));
            // Settling after every command lets its delayed effects happen before the next one, as
            // they would between two clicks.
            Settle();
        }
        SCOPED_TRACE(testing::PrintToString(sequence));
        EXPECT_EQ(frame.MDIClient()->viewMode(), QMdiArea::TabbedView);
        EXPECT_EQ(frame.MDIClient()->tabPosition(), QTabWidget::North);
        EXPECT_EQ(frame.windowTitle().toStdString(), title.toStdString());
        EXPECT_FALSE(cornerShown(Qt::TopLeftCorner));
        EXPECT_FALSE(cornerShown(Qt::TopRightCorner));
        EXPECT_EQ(frame.MDIGetActive(), FrameOf(second));
    }
    // Hidden tabs bring the maximised frame's buttons back, and its name shows once, in brackets.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_VIEW_HIDE_TABS));
    Settle();
    EXPECT_TRUE(FrameOf(second)->isMaximized());
    EXPECT_TRUE(cornerShown(Qt::TopRightCorner));
    EXPECT_EQ(frame.windowTitle().toStdString(), "Scrivora - [" + name + "*]");
    // Undoing the only edit returns the document to its unmodified state, so the star goes while
    // the brackets of the maximised frame stay.
    EditorOf(second).Undo();
    Settle();
    EXPECT_EQ(frame.windowTitle().toStdString(), "Scrivora - [" + name + "]");
    // A restored frame gives up both the brackets and the menu bar buttons, and must do so at
    // once, as no Settle comes before the checks.
    FrameOf(second)->showNormal();
    EXPECT_FALSE(cornerShown(Qt::TopRightCorner));
    EXPECT_EQ(frame.windowTitle().toStdString(), "Scrivora - " + name);
}

TEST_F(MainFrameCommandsTest, CloseAllButSelectedClosesTheOthersAsTheUserWould) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* first = NewText("first\n");
    // With one document open there is nothing else to close, so the command is disabled, as it is
    // again at the end.
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_FILE_CLOSE_ALL_BUT_SELECTED));
    NewHex();
    CQuireDoc* kept = NewText("kept\n");
    // Only the first document is edited, so it alone asks about saving, and a single answer is
    // enough for each run.
    EditorOf(first).AddText("edit ", 5);
    EXPECT_TRUE(first->IsModified());
    // Cancel stops the command: the frames after the one that asked stay too.
    m_boxes.Answer(platform::IDCANCEL);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_CLOSE_ALL_BUT_SELECTED));
    Settle();
    EXPECT_EQ(m_boxes.Count(), 1);
    ASSERT_EQ(theApp.GetChildFrames().size(), 3);
    EXPECT_EQ(theApp.GetChildFrames().first(), FrameOf(first));

    // The command spares the active frame, so the document to keep is activated again before the
    // second run instead of relying on what the cancelled run left active.
    frame.MDIActivate(FrameOf(kept));
    // Answering No drops the edit and lets the closing go on, so all frames but the kept one
    // disappear.
    m_boxes.Answer(platform::IDNO);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_FILE_CLOSE_ALL_BUT_SELECTED));
    Settle();
    ASSERT_EQ(theApp.GetChildFrames().size(), 1);
    EXPECT_EQ(theApp.GetChildFrames().first(), FrameOf(kept));
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_FILE_CLOSE_ALL_BUT_SELECTED));
}

TEST_F(MainFrameCommandsTest, ViewAsListsTheDefinitionsAtEveryOpeningWithTheFramesChecked) {
    CMainFrame& frame = ShownFrame();
    const size_t shipped = frame.GetLexerDefinitions().GetCount();
    // Guards against a run with few or no definitions, in which the loop below would prove little
    // and items[3] might not exist.
    ASSERT_GT(shipped, 20u);
    CQuireDoc* doc = NewText("int main() {}\n");
    QMenu* menu = ViewAsMenu(frame);
    ASSERT_NE(menu, nullptr);
    Open(menu);
    QList<QAction*> items = LexerItems(menu);
    ASSERT_EQ(static_cast<size_t>(items.size()), shipped);
    for (int i = 0; i < items.size(); ++i) {
        // The offset from ID_VIEW_AS_FIRST is the definition's index, so the items must be in
        // definition order without gaps: item 3 selects definition 3.
        EXPECT_EQ(CommandIdOf(items[i]), res::ID_VIEW_AS_FIRST + static_cast<framework::UINT>(i));
        EXPECT_EQ(items[i]->text(), frame.GetLexerDefinitions().GetDefinition(i).GetMenuName());
        EXPECT_TRUE(items[i]->isEnabled());
        EXPECT_EQ(items[i]->isChecked(), i == FrameOf(doc)->GetLexerIndex());
    }
    EXPECT_TRUE(menu->actions()[menu->actions().indexOf(items.last()) + 1]->isSeparator());
    EXPECT_EQ(CommandIdOf(menu->actions().last()), res::ID_VIEW_AS_MORE);

    items[3]->trigger();
    EXPECT_EQ(FrameOf(doc)->GetLexerIndex(), 3);
    // The check marks are refreshed when the popup opens, so it is opened again after the choice.
    // The items are also collected anew, because a refill may replace the earlier actions.
    Open(menu);
    items = LexerItems(menu);
    EXPECT_EQ(static_cast<size_t>(items.size()), shipped);
    EXPECT_TRUE(items[3]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
}

TEST_F(MainFrameCommandsTest, ViewAsFollowsReloadedDefinitionsUpToTheViewsIdRange) {
    CMainFrame& frame = ShownFrame();
    NewText("text\n");
    QMenu* menu = ViewAsMenu(frame);
    ASSERT_NE(menu, nullptr);
    frame.GetLexerDefinitions().LoadAll(LexerFolderWith(30));
    Open(menu);
    const QList<QAction*> items = LexerItems(menu);
    // 30 definitions are loaded but the range holds 26 ids, so the last 4 get no item. A 27th item
    // would take the id of ID_VIEW_AS_MORE itself.
    ASSERT_EQ(items.size(), 26);
    EXPECT_EQ(CommandIdOf(items.last()), res::ID_VIEW_AS_MORE - 1);

    // Loading an empty folder must clear the earlier items and leave one disabled placeholder, so
    // the popup neither keeps stale entries nor offers a choice that has no definition.
    frame.GetLexerDefinitions().LoadAll(LexerFolderWith(0));
    Open(menu);
    const QList<QAction*> none = LexerItems(menu);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none.first()->text(), "Coloring Not Available");
    EXPECT_FALSE(none.first()->isEnabled());
}

TEST_F(MainFrameCommandsTest, ReloadingDefinitionsReappliesEachTextFramesOwn) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("text\n");
    ViewOf(doc)->ApplyLexerIndex(2);
    CMFCScintilla& editor = EditorOf(doc);
    // The null lexer is set behind the frame's back as a marker: it stays until something applies
    // a definition again. This relies on definition 2 using a lexer other than the null one.
    editor.Call(QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_NULL);
    frame.ReloadLexers(false);
    // With false the open editors are left alone, so the marker survives; with true each frame
    // applies its own index again, which replaces the marker while the index remains 2.
    EXPECT_EQ(editor.GetLexer(), QsciScintillaBase::SCLEX_NULL);
    frame.ReloadLexers(true);
    EXPECT_NE(editor.GetLexer(), QsciScintillaBase::SCLEX_NULL);
    EXPECT_EQ(FrameOf(doc)->GetLexerIndex(), 2);
}

}  // namespace
