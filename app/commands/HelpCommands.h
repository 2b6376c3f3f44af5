#pragma once
// F1, Shift+F1 and the help finder on the frame, and F1 in menus and dialogs: which help page
// belongs to the highlighted menu item or to the window that has the focus.
#include "app/commands/CommandArea.h"
#include "framework/StandardIds.h"

#include <QString>

class CHelpKeys;
class CMainFrame;
class QWidget;

class CHelpCommands : public CCommandArea {
public:
    explicit CHelpCommands(CMainFrame& frame) : m_frame(frame) {}

    void Register() override;

    // Help for a context id; with 0, for the highlighted menu item or else for what has the focus.
    bool OnCommandHelp(framework::UINT helpId);
    // The help page of a window: its dialog, sheet page, pane, document kind, or else the page of
    // the frame's resource.
    QString GetHelpTopicOf(const QWidget* widget, framework::UINT frameResource) const;
    // Shift+F1: the pointer becomes a question mark and the next click shows help for what it hit.
    void EnterContextHelpMode();
    bool IsInContextHelpMode() const;

private:
    QString GetPaneHelpTopic(const QWidget* widget) const;

    CMainFrame& m_frame;
    CHelpKeys* m_pHelpKeys = nullptr;
};
