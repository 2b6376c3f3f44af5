/*
 * Turns the stored customisation into live menus, toolbars and keys on the main frame.
 * LoadAndApply reads it and runs each apply step once; afterwards ApplyChange repeats just the
 * step that matches what changed. The steps can be repeated because each first clears or
 * recomputes what it put there before: tool items are recognised by a property, menu labels are
 * remembered on their actions, and toolbars are emptied and refilled. Keys feed menu texts, tool
 * items and screen tips alike, so a change of shortcuts refreshes all three.
 */
#include "app/FrameCustomizer.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "app/MainFrame.h"
#include "framework/MDIFrameWnd.h"
#include "platform/MessageBox.h"
#include "resources/CommandTable.h"

namespace {

constexpr int kLargeIcon = 24;
constexpr int kSmallIcon = 16;
const char* const kUserToolProperty = "userTool";
const char* const kLabelProperty = "menuLabel";
const char* const kShippedKeyProperty = "menuShippedKey";
const QString kUserToolbarPrefix = QStringLiteral("UserToolbar:");

// Walks submenus to any depth and visits only the leaves that carry a command, so separators and
// items with id 0 are passed over.
void ForEachCommandItem(const QList<QMenu*>& menus, const std::function<void(QAction*)>& visit) {
    for (QMenu* menu : menus) {
        for (QAction* action : menu->actions()) {
            if (action->menu())
                ForEachCommandItem({action->menu()}, visit);
            else if (CommandIdOf(action) != 0)
                visit(action);
        }
    }
}

// The Tools menu of a menu set: the one that holds Stop User Tool.
QMenu* ToolsMenu(QMenu* menu) {
    // Only the menu's direct items are looked at, so the command inside a submenu does not make
    // its parent the Tools menu.
    for (QAction* action : menu->actions()) {
        if (CommandIdOf(action) == res::ID_TOOLS_STOP_USER_TOOL) return menu;
    }
    return nullptr;
}

// The first of a command's keys as a menu or tip shows it; empty when it has none.
QString FirstKeyText(const QList<QKeySequence>& keys) {
    return keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText);
}

}  // namespace

CFrameCustomizer::CFrameCustomizer(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

CFrameCustomizer::~CFrameCustomizer() = default;

void CFrameCustomizer::LoadAndApply() {
    m_customization.Load();
    for (QAction* action : m_frame.GetToolBar()->actions()) {
        // Must be found before ApplyToolbars runs: FillToolbar deletes each action it takes off a
        // bar except this one, and the find box could not be put back.
        if (CommandIdOf(action) == res::ID_FIND_COMBO) m_findBoxAction = action;
    }
    ApplyShortcuts();
    ApplyToolbars();
    ApplyPresentation();
    // Reported last, so whatever could be read is already in effect when the message appears.
    const QString errors = m_customization.LoadErrors();
    if (!errors.isEmpty())
        platform::MessageBox(errors.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

bool CFrameCustomizer::Save() {
    if (m_customization.Save()) return true;
    platform::MessageBox("The customisation could not be stored in the settings.", nullptr,
                         platform::MB_OK | platform::MB_ICONWARNING);
    return false;
}

void CFrameCustomizer::OnMenusBuilt(const QList<QMenu*>& menus) {
    FillToolsMenus(menus);
    ShowShortcutTexts(menus);
}

void CFrameCustomizer::ApplyChange(Change change) {
    switch (change) {
        case Change::UserTools:
            FillToolsMenus(m_frame.GetBuiltMenus());
            break;
        case Change::Shortcuts:
            ApplyShortcuts();
            break;
        case Change::Toolbars:
            ApplyToolbars();
            break;
        case Change::Presentation:
            ApplyPresentation();
            break;
    }
}

void CFrameCustomizer::ApplyShortcuts() {
    m_frame.SetKeyTable(m_customization.Shortcuts().GetTable());
    ShowShortcutTexts(m_frame.GetBuiltMenus());
    // ShowShortcutTexts skips the tool items, so they are rebuilt here to pick up their new keys.
    FillToolsMenus(m_frame.GetBuiltMenus());
    ShowScreenTips();
}

// An item shows the first of its keys when the user changed them, else the text it was built with.
void CFrameCustomizer::ShowShortcutTexts(const QList<QMenu*>& menus) {
    const CKeyboardShortcuts& shortcuts = m_customization.Shortcuts();
    ForEachCommandItem(menus, [&shortcuts](QAction* action) {
        if (action->property(kUserToolProperty).toBool()) return;
        // Taken once, while the text is still the one the item was built with; a later call would
        // read back a key written below. "Open\tCtrl+O" is kept as "Open" and "Ctrl+O": with the
        // key changed to F9 the item reads "Open\tF9", and once unchanged again it reads
        // "Open\tCtrl+O".
        if (!action->property(kLabelProperty).isValid()) {
            const QString text = action->text();
            action->setProperty(kLabelProperty, text.section(u'\t', 0, 0));
            action->setProperty(kShippedKeyProperty, text.section(u'\t', 1));
        }
        const res::UINT id = CommandIdOf(action);
        QString key = action->property(kShippedKeyProperty).toString();
        // A command whose keys the user removed counts as changed too; the key is then empty and
        // the label stands alone.
        if (shortcuts.IsChanged(id)) key = FirstKeyText(shortcuts.GetKeys(id));
        const QString label = action->property(kLabelProperty).toString();
        action->setText(key.isEmpty() ? label : label + u'\t' + key);
    });
}

// The tools go below the menu's own items, after a separator.
void CFrameCustomizer::FillToolsMenus(const QList<QMenu*>& menus) {
    for (QMenu* top : menus) {
        QMenu* menu = ToolsMenu(top);
        if (!menu) continue;
        // The loop runs over a copy of the action list, so deleting an action, which also takes it
        // out of the menu, does not disturb it.
        for (QAction* action : menu->actions()) {
            if (action->property(kUserToolProperty).toBool()) delete action;
        }
        const std::vector<UserTool>& tools = m_customization.Tools().GetTools();
        if (tools.empty()) continue;
        // The separator is marked like the tools, so the next fill removes it with them.
        menu->addSeparator()->setProperty(kUserToolProperty, true);
        for (const UserTool& tool : tools) {
            const QString key = FirstKeyText(m_customization.Shortcuts().GetKeys(tool.nCommandId));
            const QString text = key.isEmpty() ? tool.strTitle : tool.strTitle + u'\t' + key;
            QAction* action = m_frame.CreateCommandAction(tool.nCommandId, text, menu);
            action->setProperty(kUserToolProperty, true);
            menu->addAction(action);
        }
    }
}

void CFrameCustomizer::ApplyToolbars() {
    const CToolbarLayout& layout = m_customization.Toolbars();
    // Toolbar 0 is the frame's own bar; the user's toolbars start at index 1.
    FillToolbar(m_frame.GetToolBar(), layout.GetToolbar(0).buttons);
    std::map<QString, QPointer<QToolBar>> kept;
    for (int i = 1; i < layout.GetCount(); ++i) {
        const ToolbarButtons& definition = layout.GetToolbar(i);
        // A new name gets a null entry here and so a new bar. Bars are matched by name alone, so a
        // renamed toolbar is built anew and its old bar is dropped below.
        QPointer<QToolBar> bar = m_userToolbars[definition.strName];
        if (!bar) {
            bar = new QToolBar(definition.strName, &m_frame);
            bar->setObjectName(kUserToolbarPrefix + definition.strName);
            m_frame.addToolBar(Qt::TopToolBarArea, bar);
        }
        FillToolbar(bar, definition.buttons);
        kept[definition.strName] = bar;
    }
    for (auto& [name, bar] : m_userToolbars) {
        if (!bar || kept.count(name)) continue;
        m_frame.removeToolBar(bar);
        bar->deleteLater();
    }
    m_userToolbars = std::move(kept);
}

void CFrameCustomizer::FillToolbar(QToolBar* bar, const std::vector<res::UINT>& buttons) {
    for (QAction* action : bar->actions()) {
        bar->removeAction(action);
        // The find box is only taken off the bar, since the same action is added again below if
        // the layout has it.
        if (action != m_findBoxAction) delete action;
    }
    bar->setIconSize(QSize(IconSize(), IconSize()));
    for (res::UINT id : buttons) {
        if (id == 0)
            bar->addSeparator();
        else if (id == res::ID_FIND_COMBO && m_findBoxAction)
            bar->addAction(m_findBoxAction);
        else if (id != res::ID_FIND_COMBO)
            bar->addAction(CreateButton(id, bar));
    }
    m_frame.AddToolBarCommands(bar);
    // Refilling makes new buttons, so the tip filter has to be installed again each time.
    for (QToolButton* button : bar->findChildren<QToolButton*>()) button->installEventFilter(this);
}

QAction* CFrameCustomizer::CreateButton(res::UINT id, QToolBar* bar) {
    const QString tooltip = res::CommandTooltip(id);
    auto* action = new QAction(res::CommandIcon(id), tooltip.isEmpty() ? res::CommandName(id) : tooltip, bar);
    action->setData(id);
    action->setStatusTip(res::CommandPrompt(id));
    action->setToolTip(ScreenTip(id));
    return action;
}

QString CFrameCustomizer::ScreenTip(res::UINT id) const {
    const QString tooltip = res::CommandTooltip(id);
    QString tip = tooltip.isEmpty() ? res::CommandName(id) : tooltip;
    const QString key = FirstKeyText(m_customization.Shortcuts().GetKeys(id));
    // With the option on, a tip "Save" with the key Ctrl+S becomes "Save (Ctrl+S)"; a command
    // without keys gets no brackets.
    if (m_customization.Presentation().GetShortcutsInScreenTips() && !key.isEmpty())
        tip += QStringLiteral(" (%1)").arg(key);
    return tip;
}

void CFrameCustomizer::ShowScreenTips() {
    for (int i = 0; i < m_customization.Toolbars().GetCount(); ++i) {
        QToolBar* bar = ToolbarAt(i);
        if (!bar) continue;
        for (QAction* action : bar->actions()) {
            const res::UINT id = CommandIdOf(action);
            if (id != 0 && id != res::ID_FIND_COMBO) action->setToolTip(ScreenTip(id));
        }
    }
}

// Without ScreenTips, the toolbar buttons keep their tips to themselves.
bool CFrameCustomizer::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event before the button sees it. The setting is read at each
    // event, so a change needs no refresh.
    if (event->type() == QEvent::ToolTip && !m_customization.Presentation().GetScreenTips()) return true;
    return QObject::eventFilter(watched, event);
}

void CFrameCustomizer::ApplyPresentation() {
    // The Qt attribute is a negative one, hence the inversion.
    QApplication::setAttribute(Qt::AA_DontShowIconsInMenus, !m_customization.Presentation().GetMenuIcons());
    for (int i = 0; i < m_customization.Toolbars().GetCount(); ++i) {
        if (QToolBar* bar = ToolbarAt(i)) bar->setIconSize(QSize(IconSize(), IconSize()));
    }
    ShowScreenTips();
}

QToolBar* CFrameCustomizer::ToolbarAt(int index) const {
    if (index == 0) return m_frame.GetToolBar();
    if (index < 0 || index >= m_customization.Toolbars().GetCount()) return nullptr;
    return FindUserToolbar(m_customization.Toolbars().GetToolbar(index).strName);
}

QToolBar* CFrameCustomizer::FindUserToolbar(const QString& name) const {
    const auto it = m_userToolbars.find(name);
    // The entry may also hold null if its bar was destroyed elsewhere, so callers test the result
    // either way.
    return it == m_userToolbars.end() ? nullptr : it->second.data();
}

bool CFrameCustomizer::IsToolbarVisible(int index) const {
    const QToolBar* bar = ToolbarAt(index);
    // Asks whether the bar itself was hidden, not whether it is on screen, so a bar still counts
    // as visible while the frame is not shown.
    return bar && !bar->isHidden();
}

void CFrameCustomizer::SetToolbarVisible(int index, bool visible) {
    if (QToolBar* bar = ToolbarAt(index)) bar->setVisible(visible);
}

bool CFrameCustomizer::GetLargeIcons() const {
    // Any stored value other than 1 means small icons.
    return m_frame.GetEditorSettings().GetViewSettings().LargeTBIcons == 1;
}

void CFrameCustomizer::SetLargeIcons(bool large) {
    ViewSettings settings = m_frame.GetEditorSettings().GetViewSettings();
    settings.LargeTBIcons = large ? 1 : 0;
    m_frame.GetEditorSettings().SetViewSettings(settings);
    ApplyPresentation();
}

int CFrameCustomizer::IconSize() const {
    return GetLargeIcons() ? kLargeIcon : kSmallIcon;
}
