// The main frame's editor commands: the switches every open text editor follows, the editor font,
// and the "View As" menu of lexer definitions.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "common/NamedControl.h"
#include "common/Registry.h"
#include "resources/CommandIds.h"
#include "text/QuireFrame.h"
#include "text/lexer/LexerFolder.h"

#include <QAbstractItemView>
#include <QFontDialog>
#include <QMenu>
#include <algorithm>

using framework::UINT;

namespace {

// Each row ties a command id to the settings field it flips and to the frame method that shows the
// new value. The member pointers let one pair of handlers in AddEditorToggleCommands serve every
// row.
struct EditorToggle {
    UINT id;
    std::int32_t ViewSettings::*field;
    void (CQuireFrame::*apply)(std::int32_t);
};
// A switch that is one field plus one frame method needs just a row here. Bracket matching has no
// frame method to call, so it is registered by hand.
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
// Both ends count, hence the + 1: if the first id were 100 and "More ..." 110, the last item would
// be 109 and 10 definitions would fit.
constexpr int kMaxLexerItems = static_cast<int>(kLastLexerItem - res::ID_VIEW_AS_FIRST) + 1;
const char* const kColoringNotAvailable = "Coloring Not Available";

const QString kSettingsSection = QStringLiteral("Settings");
const QString kConfigPathValue = QStringLiteral("ConfigPath");

// Hex and compare frames have no text editor and are skipped.
template <typename Apply>
void ForEachTextFrame(Apply apply) {
    // The loop runs over its own list, so a change to m_childFrames made while apply runs does not
    // disturb it.
    for (CMDIChildWnd* frame : QList<CMDIChildWnd*>(theApp.m_childFrames)) {
        if (auto* textFrame = qobject_cast<CQuireFrame*>(frame)) apply(*textFrame);
    }
}

// Lexer items are told apart by id range alone. "More ..." lies just past the range, so it
// survives a refill of the menu.
bool IsLexerItem(const QAction* action) {
    const UINT id = CommandIdOf(action);
    return id >= res::ID_VIEW_AS_FIRST && id <= kLastLexerItem;
}

}  // namespace

void CMainFrame::AddEditorToggleCommands() {
    for (const EditorToggle& toggle : kEditorToggles) {
        AddCommand(toggle.id, [this, toggle] {
            // Flipped once, before the loop, so that all text frames get the same value however
            // many are open.
            const std::int32_t value = m_settings.FlipSwitch(toggle.field);
            ForEachTextFrame([&](CQuireFrame& frame) { (frame.*toggle.apply)(value); });
        });
        // The check mark comes from the settings and not from a frame, so it is also right when no
        // text editor is open.
        AddUpdate(toggle.id, [this, toggle](CCmdUI* ui) {
            ui->SetCheck(m_settings.GetViewSettings().*toggle.field != 0 ? 1 : 0);
        });
    }
    // Every text view reads this one at each caret move.
    AddCommand(res::ID_MATCH_BRACKET, [this] { m_settings.FlipSwitch(&ViewSettings::MatchBracket); });
    AddUpdate(res::ID_MATCH_BRACKET,
              [this](CCmdUI* ui) { ui->SetCheck(m_settings.GetViewSettings().MatchBracket != 0 ? 1 : 0); });
    AddCommand(res::ID_VIEW_FONT, [this] { OnViewFont(); });
}

// Works on a copy of the settings, so a cancelled dialog changes nothing. The face name is not
// part of that copy and goes through SetFaceName.
void CMainFrame::OnViewFont() {
    ViewSettings settings = m_settings.GetViewSettings();
    QFont font(QString::fromUtf8(m_settings.GetFaceName()));
    // QFont takes only sizes above zero; otherwise the font keeps its default size.
    if (settings.FontSize > 0) font.setPointSize(settings.FontSize);
    font.setBold(settings.FontBold == 1);
    font.setItalic(settings.FontItalic != 0);
    QFontDialog dialog(font, this);
    // This has to come before the loop below, which picks out the lists that still have no name.
    common::NameFieldsAfterTheirLabels(dialog);
    // The one list left without a label is the list of sizes beside the size field.
    for (QAbstractItemView* list : dialog.findChildren<QAbstractItemView*>()) {
        // The dialog is not shown yet, so isVisible() would be false for every list; isVisibleTo()
        // tells which ones will appear with it.
        if (list->accessibleName().isEmpty() && list->isVisibleTo(&dialog))
            list->setAccessibleName(QStringLiteral("Size"));
    }
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    const QFont chosen = dialog.selectedFont();
    SetFaceName(chosen.family());
    settings.FontItalic = chosen.italic() ? 1 : 0;
    // Only the exact Bold weight counts: a demi-bold or black choice is stored as 0.
    settings.FontBold = chosen.weight() == QFont::Bold ? 1 : 0;
    // Whole points: a 9.5-point choice is stored as 9.
    if (chosen.pointSizeF() >= kFontSizeRange.min)
        settings.FontSize = kFontSizeRange.Clamp(static_cast<std::int32_t>(chosen.pointSizeF()));
    m_settings.SetViewSettings(settings);
    ForEachTextFrame([this, &settings](CQuireFrame& frame) {
        frame.ApplyFont(m_settings.GetFaceName(), settings.FontSize, settings.FontBold, settings.FontItalic);
    });
}

// An empty "ConfigPath" names the copy of the shipped definitions made at first start.
void CMainFrame::LoadLexers() {
    const common::CRegistryManager reg;
    const QString stored = reg.GetProfileString(kSettingsSection, kConfigPathValue);
    const QString folder = ResolveLexerFolder(stored);
    // Written back only if the value was empty and a folder was found: a path already stored is
    // left alone, and after a failed search the value stays empty, so the next call searches
    // again.
    if (stored.isEmpty() && !folder.isEmpty())
        reg.WriteProfileString(kSettingsSection, kConfigPathValue, folder);
    m_lexers.LoadAll(folder);
}

void CMainFrame::ReloadLexers(bool reapply) {
    // Loading comes first, so that frames reapply from the new definitions. Without reapply, open
    // frames are not told of the reload.
    m_lexers.LoadAll();
    if (reapply) ForEachTextFrame([](CQuireFrame& frame) { frame.ReapplyLexer(); });
}

// Rebuilt at every opening, so the menu always shows the definitions as they are now.
void CMainFrame::FillLexerMenu(QMenu* popup, int checkedIndex) {
    // The first action that is not a lexer item marks where the new items go. In a menu of two
    // lexer items and "More ...", that is "More ...". If there is none, it stays null and
    // insertAction appends.
    QAction* before = nullptr;
    for (QAction* action : popup->actions()) {
        if (IsLexerItem(action)) {
            popup->removeAction(action);
            // removeAction only detaches the action; deleteLater frees it once control is back in
            // the event loop.
            action->deleteLater();
        } else if (!before) {
            before = action;
        }
    }
    // The cap keeps the ids from running into "More ...". Definitions beyond it are left out of
    // the menu, but the dialog behind "More ..." is given the whole collection.
    const int count = static_cast<int>(std::min<size_t>(m_lexers.GetCount(), kMaxLexerItems));
    if (count == 0) {
        // The placeholder uses the first lexer id, so the next refill recognises it and removes it
        // like any other item.
        popup->insertAction(before, CreateCommandAction(res::ID_VIEW_AS_FIRST,
                                                        QString::fromLatin1(kColoringNotAvailable), popup));
        return;
    }
    for (int i = 0; i < count; ++i) {
        // Item i gets the first id plus i, so the offset of an id is the definition's index, the
        // same index that checkedIndex uses.
        QAction* item = CreateCommandAction(res::ID_VIEW_AS_FIRST + static_cast<UINT>(i),
                                            m_lexers.GetDefinition(i).GetMenuName(), popup);
        item->setCheckable(true);
        item->setChecked(i == checkedIndex);
        popup->insertAction(before, item);
    }
}

// Searches submenus too, and hooks a menu only if it already holds an item in the lexer range.
// Call it once per menu: a second call would connect again and fill the menu twice at each
// opening.
void CMainFrame::HookLexerMenus(const QList<QMenu*>& menus) {
    for (QMenu* menu : menus) {
        const QList<QAction*> actions = menu->actions();
        for (QAction* action : actions) {
            if (QMenu* sub = action->menu()) HookLexerMenus({sub});
        }
        if (std::none_of(actions.cbegin(), actions.cend(), IsLexerItem)) continue;
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            // Looked up at opening time, so the tick follows the active frame. With a hex frame or
            // none active, -1 ticks nothing.
            const auto* frame = qobject_cast<const CQuireFrame*>(MDIGetActive());
            FillLexerMenu(menu, frame ? frame->GetLexerIndex() : -1);
        });
    }
}
