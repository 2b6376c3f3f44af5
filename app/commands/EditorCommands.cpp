/*
 * Connects the editor-wide commands to the shared editor settings, the lexer definitions and the
 * navigation history. A switch or font change is written to the settings first and then pushed to
 * every open text frame, so the frames and the menu checks follow one state. The View As popups
 * are hooked once and refill themselves from the loaded definitions whenever they open. File
 * commands ask the active document for its paths at the moment they run, and navigation steps
 * through the application's history.
 */
#include "app/commands/EditorCommands.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "common/FileUtils.h"
#include "common/NamedControl.h"
#include "common/PathParts.h"
#include "common/Registry.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/View.h"
#include "resources/CommandIds.h"
#include "text/document/QuireFrame.h"
#include "text/document/QuireView.h"
#include "text/lexer/LexerFolder.h"

#include <QAbstractItemView>
#include <QFontDialog>
#include <QMenu>
#include <algorithm>

using framework::UINT;

namespace {

// Ties a command to the setting it flips and to the frame method that shows the new value.
// AddToggleCommands registers every row in the same way, so a further switch of this kind needs
// only a row here.
struct EditorToggle {
    UINT id;
    std::int32_t ViewSettings::*field;
    void (CQuireFrame::*apply)(std::int32_t);
};
constexpr EditorToggle kEditorToggles[] = {
    {res::ID_WORD_WRAP, &ViewSettings::WordWrap, &CQuireFrame::ApplyWordWrap},
    {res::ID_VIEW_WHITESPACE, &ViewSettings::Whitespace, &CQuireFrame::ApplyWhitespace},
    {res::ID_VIEW_LINE_ENDINGS, &ViewSettings::LineEndings, &CQuireFrame::ApplyLineEndings},
    {res::ID_VIEW_CARET_LINE, &ViewSettings::CaretLine, &CQuireFrame::ApplyCaretLine},
    {res::ID_VIEW_LINE_NUMBERS, &ViewSettings::LineNumbers, &CQuireFrame::ApplyLineNumbers},
    {res::ID_VIEW_CODE_FOLDING, &ViewSettings::CodeFolding, &CQuireFrame::EnableFolding},
    {res::ID_BLOCK_SELECT_MODE, &ViewSettings::BlockSelect, &CQuireFrame::ApplyBlockSelect},
};

// The ids the text view accepts for its definitions; "More ..." follows them.
constexpr UINT kLastLexerItem = res::ID_VIEW_AS_MORE - 1;
// Both ends of the range count, hence the + 1: if the first id were 100 and "More ..." 110, the
// last item would be 109 and ten items would fit. The ids between the two must stay reserved for
// definitions.
constexpr int kMaxLexerItems = static_cast<int>(kLastLexerItem - res::ID_VIEW_AS_FIRST) + 1;
const char* const kColoringNotAvailable = "Coloring Not Available";

const QString kSettingsSection = QStringLiteral("Settings");
const QString kConfigPathValue = QStringLiteral("ConfigPath");

// Hex and compare frames have no text editor and are skipped.
template <typename Apply>
void ForEachTextFrame(Apply apply) {
    // The loop walks a list of its own, so a change to the application's list during apply does
    // not disturb it.
    for (CMDIChildWnd* frame : QList<CMDIChildWnd*>(theApp.GetChildFrames())) {
        if (auto* textFrame = qobject_cast<CQuireFrame*>(frame)) apply(*textFrame);
    }
}

// Also true for the "Coloring Not Available" item, which carries the first id of the range, and
// false for "More ...", which lies just past it.
bool IsLexerItem(const QAction* action) {
    const UINT id = CommandIdOf(action);
    return id >= res::ID_VIEW_AS_FIRST && id <= kLastLexerItem;
}

}  // namespace

void CEditorCommands::Register() {
    AddToggleCommands();
    AddDocumentFileCommands();
    AddNavigationCommands();
}

CEditorSettings& CEditorCommands::Settings() const {
    return m_frame.GetEditorSettings();
}

void CEditorCommands::AddToggleCommands() {
    for (const EditorToggle& toggle : kEditorToggles) {
        m_frame.AddCommand(toggle.id, [this, toggle] {
            // The frames receive the value returned by the one flip instead of flipping their own,
            // so they all end in the same state.
            const std::int32_t value = Settings().FlipSwitch(toggle.field);
            ForEachTextFrame([&](CQuireFrame& frame) { (frame.*toggle.apply)(value); });
        });
        m_frame.AddUpdate(toggle.id, [this, toggle](CCmdUI* ui) {
            ui->SetCheck(Settings().GetViewSettings().*toggle.field != 0 ? 1 : 0);
        });
    }
    // Every text view reads this one at each caret move.
    m_frame.AddCommand(res::ID_MATCH_BRACKET, [this] { Settings().FlipSwitch(&ViewSettings::MatchBracket); });
    m_frame.AddUpdate(res::ID_MATCH_BRACKET, [this](CCmdUI* ui) {
        ui->SetCheck(Settings().GetViewSettings().MatchBracket != 0 ? 1 : 0);
    });
    m_frame.AddCommand(res::ID_VIEW_FONT, [this] { OnViewFont(); });
}

void CEditorCommands::OnViewFont() {
    // A working copy: the choices are gathered in it and reach the settings only after the dialog
    // is accepted.
    ViewSettings settings = Settings().GetViewSettings();
    QFont font(QString::fromUtf8(Settings().GetFaceName()));
    // Qt refuses a point size of zero or less, so without a stored size the font keeps its default
    // one.
    if (settings.FontSize > 0) font.setPointSize(settings.FontSize);
    font.setBold(settings.FontBold == 1);
    font.setItalic(settings.FontItalic != 0);
    QFontDialog dialog(font, &m_frame);
    common::NameFieldsAfterTheirLabels(dialog);
    // The one list left without a label is the list of sizes beside the size field.
    for (QAbstractItemView* list : dialog.findChildren<QAbstractItemView*>()) {
        // isVisibleTo asks whether the list would show once the dialog does; isVisible would be
        // false for all of them here, before the dialog runs.
        if (list->accessibleName().isEmpty() && list->isVisibleTo(&dialog))
            list->setAccessibleName(QStringLiteral("Size"));
    }
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    // A chosen size below kFontSizeRange.min leaves the stored FontSize alone; others lose their
    // fraction and are then clamped to the range.
    const QFont chosen = dialog.selectedFont();
    // Must come before the frames are updated, since the loop below reads the face name back from
    // the settings.
    Settings().SetFaceName(chosen.family());
    settings.FontItalic = chosen.italic() ? 1 : 0;
    // Only the exact Bold weight counts: a DemiBold or Black choice is stored as not bold.
    settings.FontBold = chosen.weight() == QFont::Bold ? 1 : 0;
    // Whole points: a 9.5-point choice is stored as 9.
    if (chosen.pointSizeF() >= kFontSizeRange.min)
        settings.FontSize = kFontSizeRange.Clamp(static_cast<std::int32_t>(chosen.pointSizeF()));
    Settings().SetViewSettings(settings);
    ForEachTextFrame([this, &settings](CQuireFrame& frame) {
        frame.ApplyFont(Settings().GetFaceName(), settings.FontSize, settings.FontBold, settings.FontItalic);
    });
}

// An empty "ConfigPath" names the copy of the shipped definitions made at first start.
void CEditorCommands::LoadLexers() {
    const common::CRegistryManager reg;
    const QString stored = reg.GetProfileString(kSettingsSection, kConfigPathValue);
    const QString folder = ResolveLexerFolder(stored);
    // Written back only when nothing was stored, so a folder already set is never replaced. If no
    // folder was found the value stays empty, and the next call resolves it again.
    if (stored.isEmpty() && !folder.isEmpty())
        reg.WriteProfileString(kSettingsSection, kConfigPathValue, folder);
    m_frame.GetLexerDefinitions().LoadAll(folder);
}

void CEditorCommands::ReloadLexers(bool reapply) {
    // Passes no folder and does not read "ConfigPath" again; LoadLexers is the method that does.
    m_frame.GetLexerDefinitions().LoadAll();
    if (reapply) ForEachTextFrame([](CQuireFrame& frame) { frame.ReapplyLexer(); });
}

// Rebuilt at every opening, so the menu always shows the definitions as they are now.
void CEditorCommands::FillLexerMenu(QMenu* popup, int checkedIndex) {
    // The first action that is not a definition, such as "More ...", marks where the new items go.
    // If there is none it stays null, and insertAction appends.
    QAction* before = nullptr;
    // actions() returns a copy of the list, so removing actions inside the loop does not upset it.
    for (QAction* action : popup->actions()) {
        if (IsLexerItem(action)) {
            popup->removeAction(action);
            // Taken out of the menu at once but deleted only when control is back in the event
            // loop.
            action->deleteLater();
        } else if (!before) {
            before = action;
        }
    }
    // Definitions past the id range get no item, because their ids would run into "More ..." and
    // beyond; the dialog behind that command is given the whole list.
    const int count =
        static_cast<int>(std::min<size_t>(m_frame.GetLexerDefinitions().GetCount(), kMaxLexerItems));
    if (count == 0) {
        // Using the first definition id lets the next refill recognise this placeholder and remove
        // it.
        popup->insertAction(before,
                            m_frame.CreateCommandAction(res::ID_VIEW_AS_FIRST,
                                                        QString::fromLatin1(kColoringNotAvailable), popup));
        return;
    }
    for (int i = 0; i < count; ++i) {
        // The offset from the first id is the definition's index: the third item has
        // ID_VIEW_AS_FIRST + 2 and shows definition 2.
        QAction* item =
            m_frame.CreateCommandAction(res::ID_VIEW_AS_FIRST + static_cast<UINT>(i),
                                        m_frame.GetLexerDefinitions().GetDefinition(i).GetMenuName(), popup);
        item->setCheckable(true);
        item->setChecked(i == checkedIndex);
        popup->insertAction(before, item);
    }
}

// Searches submenus to any depth. A popup is hooked only if it directly holds an item in the
// definition range at this moment, so it needs at least one such item beforehand. Each call adds
// new connections, so a menu should be passed in once.
void CEditorCommands::HookLexerMenus(const QList<QMenu*>& menus) {
    for (QMenu* menu : menus) {
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            if (QMenu* sub = action->menu()) HookLexerMenus({sub});
        }
        if (std::none_of(actions.cbegin(), actions.cend(), IsLexerItem)) continue;
        QObject::connect(menu, &QMenu::aboutToShow, &m_frame, [this, menu] {
            // Looked up at each opening, not when hooked. Without an active text frame the index
            // is -1, which matches no item, so none is checked.
            const auto* frame = qobject_cast<const CQuireFrame*>(m_frame.MDIGetActive());
            FillLexerMenu(menu, frame ? frame->GetLexerIndex() : -1);
        });
    }
}

// One rule for the documents of every kind: the commands act on the files the active document shows
// (a compare document shows two: their paths are copied one a line, and each folder is opened once).
void CEditorCommands::AddDocumentFileCommands() {
    // Asks anew at every call, so commands and update handlers follow the document active then.
    // The handlers keep copies of this lambda because the local one ends with this method.
    const auto activeFiles = [this] {
        const CDocument* document = m_frame.GetActiveDocument();
        return document ? document->GetFilePaths() : QStringList();
    };
    const auto hasFiles = [activeFiles](CCmdUI* ui) { ui->Enable(!activeFiles().isEmpty()); };
    m_frame.AddCommand(res::ID_EDIT_COPY_FILEPATH,
                       [activeFiles] { common::CopyTextToClipboard(activeFiles().join(u'\n')); });
    m_frame.AddUpdate(res::ID_EDIT_COPY_FILEPATH, hasFiles);
    m_frame.AddCommand(res::ID_TOOLS_OPEN_IN_FILE_MANAGER, [activeFiles] {
        QStringList opened;
        for (const QString& path : activeFiles()) {
            const QString folder = CPathParts(path).GetFolderPart();
            // For /a/x.txt and /a/y.txt the folder /a is already listed at the second path, so
            // only the first is passed on.
            if (opened.contains(folder)) continue;
            opened << folder;
            common::OpenWithShell(path);
        }
    });
    m_frame.AddUpdate(res::ID_TOOLS_OPEN_IN_FILE_MANAGER, hasFiles);
}

void CEditorCommands::AddNavigationCommands() {
    m_frame.AddCommand(res::ID_NAVIGATE_BACKWARD, [this] { OnNavigate(true); });
    m_frame.AddCommand(res::ID_NAVIGATE_FORWARD, [this] { OnNavigate(false); });
    m_frame.AddUpdate(res::ID_NAVIGATE_BACKWARD,
                      [](CCmdUI* ui) { ui->Enable(theApp.GetNavigationHistory().CanGoBack()); });
    m_frame.AddUpdate(res::ID_NAVIGATE_FORWARD,
                      [](CCmdUI* ui) { ui->Enable(theApp.GetNavigationHistory().CanGoForward()); });
}

// Activating the frame and moving its caret report caret moves of their own; the scope keeps them
// out of the history, so two steps back go back two places.
void CEditorCommands::OnNavigate(bool back) {
    CNavigationHistory& history = theApp.GetNavigationHistory();
    if (history.GetCount() == 0) return;
    // Must exist before the step is taken and last until the caret has moved, so it stays in scope
    // to the end of the method.
    CNavigationHistory::NavigationScope scope(history);
    const NavigationEntry entry = back ? history.Back() : history.Forward();
    // Back or Forward may have no place to give, and then the active frame and the focus stay as
    // they are.
    if (entry.IsEmpty()) return;
    if (CMDIChildWnd* frame = entry.view->GetParentFrame()) {
        // The frame comes forward first, then its view becomes the active one, and only then is
        // the focus set. A view without a parent frame still gets the focus.
        m_frame.MDIActivate(frame);
        frame->SetActiveView(entry.view);
    }
    entry.view->setFocus();
    // Only text views take a caret position; a view of another kind is just activated and focused.
    if (auto* view = qobject_cast<CQuireView*>(entry.view)) view->NavigateTo(entry.position);
}
