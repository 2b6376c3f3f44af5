// Help: the application's help commands and the help window.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "help/HelpWindow.h"
#include "resources/CommandIds.h"

// Topics and Contents open the same page, the table of contents.
void CEditorApp::AddHelpCommands() {
    AddCommand(res::ID_HELP_TOPICS, [this] { HtmlHelp(0, HH_DISPLAY_TOC); });
    AddCommand(res::ID_HELP_CONTENTS, [this] { HtmlHelp(0, HH_DISPLAY_TOC); });
    AddCommand(res::ID_HELP_INDEX, [this] { HtmlHelp(0, HH_DISPLAY_INDEX); });
    AddCommand(res::ID_HELP_SEARCH, [this] { HtmlHelp(0, HH_DISPLAY_SEARCH); });
}

// With a main frame the window is its child and goes with it. Without one it deletes itself on
// closing; the guarded pointer then turns null, and the next call makes a new window.
CHelpWindow* CEditorApp::GetHelpWindow(bool create) {
    if (!m_pHelpWindow && create) {
        m_pHelpWindow = new CHelpWindow(m_pMainFrame);
        if (!m_pMainFrame) m_pHelpWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    return m_pHelpWindow;
}

// The data matters only for HH_HELP_CONTEXT. For instance, a context id without a page shows the
// contents and returns false, while the other commands return true.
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
    // An unknown topic falls back to the contents, so the user still gets a page.
    if (!window->PresentTopic(topic)) window->DisplayContents();
}
