#pragma once
// The frame's dialogs that stand alone: the About box, View As > More, Configure > Editor
// Properties, File > Page Setup, and Help > Check for Updates.
#include "app/commands/CommandArea.h"

class CMainFrame;

class CDialogCommands : public CCommandArea {
public:
    explicit CDialogCommands(CMainFrame& frame) : m_frame(frame) {}

    void Register() override;

private:
    void OnFilePageSetup();

    CMainFrame& m_frame;
};
