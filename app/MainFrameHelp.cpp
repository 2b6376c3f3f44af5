// Help: the application's help commands, F1 (also on a highlighted menu item and in dialogs),
// Shift+F1 context help and the help finder.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "framework/ChildFrame.h"
#include "help/HelpContexts.h"
#include "help/HelpWindow.h"
#include "panes/ExplorerPane.h"
#include "resources/CommandIds.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

using framework::UINT;

namespace {

constexpr std::pair<ExplorerPaneId, UINT> kPaneCommands[] = {
    {PANE_FILE_EXPLORER, res::ID_VIEW_FILE_EXPLORER},
    {PANE_PROJECT_EXPLORER, res::ID_VIEW_PROJECT_EXPLORER},
    {PANE_CODE_LIBRARY, res::ID_VIEW_CODE_LIBRARY},
    {PANE_LIST_EXPLORER, res::ID_VIEW_LIST_EXPLORER},
};

QString CommandTopic(UINT id) {
    return help::TopicForContext(help::HID_BASE_COMMAND + id);
}

// The command of the highlighted item of the open menu; 0 when no command item is highlighted.
UINT TrackedCommand() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QAction* action = menu ? menu->activeAction() : nullptr;
    return action && !action->menu() ? CommandIdOf(action) : 0;
}

// The topic of the first shown window inside a dialog that has one of its own: a sheet's page.
QString ShownPageTopic(const QWidget& window) {
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisible()) continue;
        const QString topic = help::TopicForClass(child->metaObject()->className());
        if (!topic.isEmpty()) return topic;
    }
    return {};
}

// A box that records the keys pressed in it (the customise sheet's new shortcut) gets F1 too.
bool TakesKeys(const QObject* watched) {
    for (const QObject* o = watched; o; o = o->parent()) {
        if (qobject_cast<const QKeySequenceEdit*>(o)) return true;
    }
    return false;
}

void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Watches every window for F1 and Shift+F1 that no shortcut took (in menus and dialogs), and for
// the click that ends context-help mode.
class CHelpKeys : public QObject {
public:
    explicit CHelpKeys(CMainFrame& frame) : QObject(&frame), m_frame(frame) {
        qApp->installEventFilter(this);
    }
    ~CHelpKeys() override { EndMode(); }

    void BeginMode() {
        if (m_bMode) return;
        m_bMode = true;
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
    bool InMode() const { return m_bMode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return OnKey(watched, static_cast<QKeyEvent*>(event));
        if (m_bMode && event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
            return OnClick(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    void EndMode() {
        if (!m_bMode) return;
        m_bMode = false;
        QApplication::restoreOverrideCursor();
    }

    bool OnKey(QObject* watched, const QKeyEvent* key) {
        if (m_bMode && key->key() == Qt::Key_Escape) {
            EndMode();
            return true;
        }
        if (key->key() != Qt::Key_F1 || TakesKeys(watched)) return false;
        if (key->modifiers() == Qt::ShiftModifier) {
            CloseMenus();
            BeginMode();
            return true;
        }
        if (key->modifiers() != Qt::NoModifier) return false;
        m_frame.OnCommandHelp(0);
        return true;
    }

    bool OnClick(QWidget* widget, const QMouseEvent* mouse) {
        // A menu title opens its menu: the item chosen in it is what help is asked about.
        if (qobject_cast<QMenuBar*>(widget)) return false;
        QString topic;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            QAction* action = menu->actionAt(mouse->position().toPoint());
            if (!action || action->isSeparator()) return true;
            if (action->menu()) return false;
            topic = CommandTopic(CommandIdOf(action));
        } else if (auto* button = qobject_cast<QToolButton*>(widget); button && button->defaultAction()) {
            topic = CommandTopic(CommandIdOf(button->defaultAction()));
        }
        if (topic.isEmpty()) topic = m_frame.GetHelpTopicOf(widget);
        EndMode();
        CloseMenus();
        theApp.ShowHelpTopic(topic);
        return true;
    }

    CMainFrame& m_frame;
    bool m_bMode = false;
};

}  // namespace

bool CEditorApp::AddHelpCommands() {
    AddCommand(res::ID_HELP_TOPICS, [this] { HtmlHelp(0, HH_DISPLAY_TOC); });
    AddCommand(res::ID_HELP_CONTENTS, [this] { HtmlHelp(0, HH_DISPLAY_TOC); });
    AddCommand(res::ID_HELP_INDEX, [this] { HtmlHelp(0, HH_DISPLAY_INDEX); });
    AddCommand(res::ID_HELP_SEARCH, [this] { HtmlHelp(0, HH_DISPLAY_SEARCH); });
    return true;
}

CHelpWindow* CEditorApp::GetHelpWindow(bool create) {
    if (!m_pHelpWindow && create) {
        m_pHelpWindow = new CHelpWindow(m_pMainFrame);
        if (!m_pMainFrame) m_pHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    return m_pHelpWindow;
}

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

void CEditorApp::ShowHelpTopic(const QString& topic) {
    CHelpWindow* window = GetHelpWindow();
    if (!window->DisplayTopic(topic)) window->DisplayContents();
}

bool CMainFrame::AddHelpCommands() {
    m_pHelpKeys = new CHelpKeys(*this);
    AddCommand(res::ID_HELP, [this] { OnCommandHelp(0); });
    AddCommand(res::ID_CONTEXT_HELP, [this] { EnterContextHelpMode(); });
    for (UINT finder : {res::ID_HELP_FINDER, res::ID_DEFAULT_HELP})
        AddCommand(finder, [] { theApp.HtmlHelp(0, CEditorApp::HH_DISPLAY_TOC); });
    return true;
}

void CMainFrame::EnterContextHelpMode() {
    static_cast<CHelpKeys*>(m_pHelpKeys)->BeginMode();
}

bool CMainFrame::IsInContextHelpMode() const {
    return static_cast<const CHelpKeys*>(m_pHelpKeys)->InMode();
}

bool CMainFrame::OnCommandHelp(UINT helpId) {
    if (helpId == 0) {
        if (const UINT tracked = TrackedCommand()) helpId = help::HID_BASE_COMMAND + tracked;
    }
    CloseMenus();
    if (helpId != 0) return theApp.HtmlHelp(helpId, CEditorApp::HH_HELP_CONTEXT);
    QWidget* focus = QApplication::focusWidget();
    theApp.ShowHelpTopic(GetHelpTopicOf(focus ? focus : QApplication::activeWindow()));
    return true;
}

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
    for (const auto& [pane, id] : kPaneCommands) {
        const QWidget* window = CSolutionBar::GetPane(pane).GetPaneWindow();
        if (window && window->isVisible()) return help::TopicForContext(help::HID_BASE_CONTROL + id);
    }
    return {};
}

QString CMainFrame::GetHelpTopicOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QString topic = help::TopicForClass(w->metaObject()->className());
        // A sheet answers with the page it shows.
        if (w->isWindow() && w != this) {
            const QString page = ShownPageTopic(*w);
            if (!page.isEmpty()) topic = page;
        }
        if (topic.isEmpty()) topic = GetPaneHelpTopic(w);
        if (topic.isEmpty()) {
            if (auto* child = qobject_cast<const CMDIChildWnd*>(w))
                topic = help::TopicForContext(help::HID_BASE_RESOURCE + child->GetMenuResourceId());
        }
        if (!topic.isEmpty()) return topic;
        if (w == this) break;
    }
    return help::TopicForContext(help::HID_BASE_RESOURCE + m_nIDResource);
}
