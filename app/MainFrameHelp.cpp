// Help: the application's help commands, F1 (also on a highlighted menu item and in dialogs),
// Shift+F1 context help and the help finder.
#include "app/EditorApp.h"
#include "app/HelpKeys.h"
#include "app/MainFrame.h"
#include "framework/ChildFrame.h"
#include "help/HelpContexts.h"
#include "help/HelpWindow.h"
#include "panes/ExplorerPane.h"
#include "resources/CommandIds.h"
#include "search/ToolbarFindComboBox.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>

using framework::UINT;

namespace {

// Adding a row's command id to HID_BASE_CONTROL gives the pane's help context. The order matters
// in GetPaneHelpTopic, where the first visible pane answers for the bar's tabs.
constexpr std::pair<ExplorerPaneId, UINT> kPaneCommands[] = {
    {PANE_FILE_EXPLORER, res::ID_VIEW_FILE_EXPLORER},
    {PANE_PROJECT_EXPLORER, res::ID_VIEW_PROJECT_EXPLORER},
    {PANE_CODE_LIBRARY, res::ID_VIEW_CODE_LIBRARY},
    {PANE_LIST_EXPLORER, res::ID_VIEW_LIST_EXPLORER},
};

// The command of the highlighted item of the open menu; 0 when no command item is highlighted.
UINT TrackedCommand() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* action = menu ? menu->activeAction() : nullptr;
    // An item that opens a submenu counts as no command, so F1 on it falls back to the focused
    // widget.
    return action && !action->menu() ? CommandIdOf(action) : 0;
}

// The topic of the first shown window inside a dialog that has one of its own: a sheet's page.
QString ShownPageTopic(const QWidget& window) {
    // The search covers nested children as well. Hidden ones are skipped because a sheet can hold
    // several pages while showing one.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisible()) continue;
        const QString topic = help::TopicForClass(child->metaObject()->className());
        if (!topic.isEmpty()) return topic;
    }
    return {};
}

}  // namespace

bool CEditorApp::AddHelpCommands() {
    // The first argument is read only for HH_HELP_CONTEXT, so these commands pass 0.
    AddCommand(res::ID_HELP_TOPICS, [this] { HtmlHelp(0, HH_DISPLAY_TOC); });
    AddCommand(res::ID_HELP_CONTENTS, [this] { HtmlHelp(0, HH_DISPLAY_TOC); });
    AddCommand(res::ID_HELP_INDEX, [this] { HtmlHelp(0, HH_DISPLAY_INDEX); });
    AddCommand(res::ID_HELP_SEARCH, [this] { HtmlHelp(0, HH_DISPLAY_SEARCH); });
    return true;
}

// Made on first demand and then reused; with create false the result is null while there is no
// window. Without a main frame to belong to, the window is set to delete itself when closed.
CHelpWindow* CEditorApp::GetHelpWindow(bool create) {
    if (!m_pHelpWindow && create) {
        m_pHelpWindow = new CHelpWindow(m_pMainFrame);
        if (!m_pMainFrame) m_pHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    return m_pHelpWindow;
}

// False means only that a context id had no page to show; the contents are displayed in that case,
// so the user still gets a help window.
bool CEditorApp::HtmlHelp(std::uint32_t data, HelpCommand command) {
    CHelpWindow* window = GetHelpWindow();
    switch (command) {
        case HH_DISPLAY_INDEX:
            window->DisplayIndex();
            return true;
        case HH_DISPLAY_SEARCH:
            window->DisplaySearch();
            return true;
        case HH_HELP_CONTEXT:
            if (window->DisplayContext(data)) return true;
            window->DisplayContents();
            return false;
        case HH_DISPLAY_TOC:
            break;
    }
    window->DisplayContents();
    return true;
}

// A topic that cannot be shown falls back to the contents, and the caller is not told.
void CEditorApp::ShowHelpTopic(const QString& topic) {
    CHelpWindow* window = GetHelpWindow();
    if (!window->PresentTopic(topic)) window->DisplayContents();
}

bool CMainFrame::AddHelpCommands() {
    // Must run before context help mode is entered or queried, since both calls go straight
    // through this pointer.
    m_pHelpKeys = new CHelpKeys(*this);
    AddCommand(res::ID_HELP, [this] { OnCommandHelp(0); });
    AddCommand(res::ID_CONTEXT_HELP, [this] { EnterContextHelpMode(); });
    for (UINT finder : {res::ID_HELP_FINDER, res::ID_DEFAULT_HELP})
        AddCommand(finder, [] { theApp.HtmlHelp(0, CEditorApp::HH_DISPLAY_TOC); });
    return true;
}

void CMainFrame::EnterContextHelpMode() {
    m_pHelpKeys->BeginMode();
}

bool CMainFrame::IsInContextHelpMode() const {
    return m_pHelpKeys->InMode();
}

// A nonzero helpId is shown as it is. With 0, the highlighted menu item decides, and failing that
// the focused widget or the active window.
bool CMainFrame::OnCommandHelp(UINT helpId) {
    if (helpId == 0) {
        // Read before CloseMenus, because afterwards no popup is left to ask. A highlighted
        // command 40 would become HID_BASE_COMMAND + 40.
        if (const UINT tracked = TrackedCommand()) helpId = help::HID_BASE_COMMAND + tracked;
    }
    CHelpKeys::CloseMenus();
    if (helpId != 0) return theApp.HtmlHelp(helpId, CEditorApp::HH_HELP_CONTEXT);
    QWidget* focus = QApplication::focusWidget();
    theApp.ShowHelpTopic(GetHelpTopicOf(focus ? focus : QApplication::activeWindow()));
    return true;
}

// An empty result means the widget is in neither bar. The equality tests are needed because
// isAncestorOf is false for the widget itself.
QString CMainFrame::GetPaneHelpTopic(const QWidget* widget) const {
    if (m_wndOutputBar && (widget == m_wndOutputBar || m_wndOutputBar->isAncestorOf(widget)))
        return help::TopicForContext(help::HID_BASE_CONTROL + res::ID_VIEW_OUTPUT);
    if (!m_wndSolutionBar || !(widget == m_wndSolutionBar || m_wndSolutionBar->isAncestorOf(widget)))
        return {};
    // Inside the bar, the pane that holds the widget; on the bar's tabs, the pane shown.
    for (const auto& [pane, id] : kPaneCommands) {
        const QWidget* window = CSolutionBar::GetPane(pane).GetPaneWindow();
        if (window && (window == widget || window->isAncestorOf(widget)))
            return help::TopicForContext(help::HID_BASE_CONTROL + id);
    }
    // A separate pass, so that the pane holding the widget wins over a visible pane in an earlier
    // row.
    for (const auto& [pane, id] : kPaneCommands) {
        const QWidget* window = CSolutionBar::GetPane(pane).GetPaneWindow();
        if (window && window->isVisible()) return help::TopicForContext(help::HID_BASE_CONTROL + id);
    }
    return {};
}

// Climbs from the widget through its parents, and the nearest one with a topic wins. At each step
// the class name is tried before the find box, the panes and the child frame. A null widget gets
// the main frame's own topic.
QString CMainFrame::GetHelpTopicOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString topic = help::TopicForClass(w->metaObject()->className());
        // A sheet answers with the page it shows.
        if (w->isWindow() && w != this) {
            const QString page = ShownPageTopic(*w);
            if (!page.isEmpty()) topic = page;
        }
        if (topic.isEmpty() && w == m_wndFindCombo)
            topic = help::TopicForContext(help::HID_BASE_COMMAND + res::ID_FIND_COMBO);
        if (topic.isEmpty()) topic = GetPaneHelpTopic(w);
        if (topic.isEmpty()) {
            // Child frames are told apart by their menu resource, and only if nothing nearer to
            // the widget had a topic.
            if (auto* child = qobject_cast<const CMDIChildWnd*>(w))
                topic = help::TopicForContext(help::HID_BASE_RESOURCE + child->GetMenuResourceId());
        }
        if (!topic.isEmpty()) return topic;
        if (w == this) break;
    }
    return help::TopicForContext(help::HID_BASE_RESOURCE + m_nIDResource);
}
