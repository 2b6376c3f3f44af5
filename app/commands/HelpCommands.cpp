/*
 * Finds the help topic for whatever the user is at and opens it. A highlighted menu command is
 * asked first; otherwise the search starts at the focused widget and climbs through its parents
 * until one yields a topic, with the frame's own topic as the last resort. Register must run
 * before the context help mode is entered or queried, because it creates the helper object both
 * calls use.
 */
#include "app/commands/HelpCommands.h"

#include "app/EditorApp.h"
#include "app/HelpKeys.h"
#include "app/MainFrame.h"
#include "framework/ChildFrame.h"
#include "help/HelpContexts.h"
#include "panes/ExplorerPane.h"
#include "resources/CommandIds.h"
#include "search/ToolbarFindComboBox.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>

using framework::UINT;

namespace {

// The order counts in GetPaneHelpTopic: when the bar itself is asked, the first visible pane in
// this table answers.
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
    // An item that opens a submenu is no command, so it counts as nothing highlighted.
    return action && !action->menu() ? CommandIdOf(action) : 0;
}

// The topic of the first shown window inside a dialog that has one of its own: a sheet's page.
QString ShownPageTopic(const QWidget& window) {
    // findChildren goes through all descendants, so pages that a sheet keeps hidden must be
    // skipped or one of them could answer for the page in view.
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisible()) continue;
        const QString topic = help::TopicForClass(child->metaObject()->className());
        if (!topic.isEmpty()) return topic;
    }
    return {};
}

}  // namespace

void CHelpCommands::Register() {
    m_pHelpKeys = new CHelpKeys(m_frame);
    // Zero stands for "no context given" and makes OnCommandHelp work out the topic itself.
    m_frame.AddCommand(res::ID_HELP, [this] { OnCommandHelp(0); });
    m_frame.AddCommand(res::ID_CONTEXT_HELP, [this] { EnterContextHelpMode(); });
    for (UINT finder : {res::ID_HELP_FINDER, res::ID_DEFAULT_HELP})
        m_frame.AddCommand(finder, [] { theApp.HtmlHelp(0, CEditorApp::HH_DISPLAY_TOC); });
}

void CHelpCommands::EnterContextHelpMode() {
    m_pHelpKeys->BeginMode();
}

bool CHelpCommands::IsInContextHelpMode() const {
    return m_pHelpKeys->InMode();
}

bool CHelpCommands::OnCommandHelp(UINT helpId) {
    if (helpId == 0) {
        // Has to be read before CloseMenus, since the highlighted item can be found only while its
        // menu is open.
        if (const UINT tracked = TrackedCommand()) helpId = help::HID_BASE_COMMAND + tracked;
    }
    CHelpKeys::CloseMenus();
    if (helpId != 0) return theApp.HtmlHelp(helpId, CEditorApp::HH_HELP_CONTEXT);
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget the active window is used, and that may be null too. This path
    // returns true whatever topic was found.
    theApp.ShowHelpTopic(m_frame.GetHelpTopicOf(focus ? focus : QApplication::activeWindow()));
    return true;
}

QString CHelpCommands::GetPaneHelpTopic(const QWidget* widget) const {
    const QDockWidget* output = m_frame.GetOutputBar();
    // isAncestorOf is false for the widget itself, hence the separate comparison, here and for the
    // bar and its panes below.
    if (output && (widget == output || output->isAncestorOf(widget)))
        return help::TopicForContext(help::HID_BASE_CONTROL + res::ID_VIEW_OUTPUT);
    const CSolutionBar* bar = m_frame.GetSolutionBar();
    // An empty answer means the widget is in neither bar, and GetHelpTopicOf goes on to its next
    // source.
    if (!bar || !(widget == bar || bar->isAncestorOf(widget))) return {};
    // Inside the bar, the pane that holds the widget; on the bar's tabs, the pane shown.
    for (const auto& [pane, id] : kPaneCommands) {
        const QWidget* window = CSolutionBar::GetPane(pane).GetPaneWindow();
        if (window && (window == widget || window->isAncestorOf(widget)))
            return help::TopicForContext(help::HID_BASE_CONTROL + id);
    }
    for (const auto& [pane, id] : kPaneCommands) {
        const QWidget* window = CSolutionBar::GetPane(pane).GetPaneWindow();
        if (window && window->isVisible()) return help::TopicForContext(help::HID_BASE_CONTROL + id);
    }
    return {};
}

QString CHelpCommands::GetHelpTopicOf(const QWidget* widget, UINT frameResource) const {
    // The nearest widget with a topic wins. At each step the sources are tried in a fixed order:
    // class, shown page, find box, bars, document frame. A null widget skips the loop and gets the
    // frame's topic.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString topic = help::TopicForClass(w->metaObject()->className());
        // A sheet answers with the page it shows.
        if (w->isWindow() && w != &m_frame) {
            // A page's topic replaces the dialog's own. The main frame is left out, or any visible
            // child with a topic would answer for the whole frame.
            const QString page = ShownPageTopic(*w);
            if (!page.isEmpty()) topic = page;
        }
        if (topic.isEmpty() && w == m_frame.GetFindCombo())
            topic = help::TopicForContext(help::HID_BASE_COMMAND + res::ID_FIND_COMBO);
        if (topic.isEmpty()) topic = GetPaneHelpTopic(w);
        if (topic.isEmpty()) {
            if (auto* child = qobject_cast<const CMDIChildWnd*>(w))
                topic = help::TopicForContext(help::HID_BASE_RESOURCE + child->GetMenuResourceId());
        }
        if (!topic.isEmpty()) return topic;
        // Nothing above the main frame is asked; the resource id passed in decides the topic from
        // here.
        if (w == &m_frame) break;
    }
    return help::TopicForContext(help::HID_BASE_RESOURCE + frameResource);
}
