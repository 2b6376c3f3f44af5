#pragma once
// The explorer bar's commands: the View menu's pane switches, Show All Windows and the output bar's
// check, the workspace commands and the folder commands that reach the Project Explorer's tree.
#include "app/commands/CommandArea.h"
#include "panes/SolutionBar.h"

#include <array>

class CMainFrame;
class CSolutionBar;

class CExplorerCommands : public CCommandArea {
public:
    explicit CExplorerCommands(CMainFrame& frame) : m_frame(frame) {}

    void Register() override;
    // Gives the panes of the new bar the program as their host; the program always has a workspace.
    void ConnectPanes();

    bool IsPaneShown(ExplorerPaneId pane) const;
    int GetSelectedTab() const { return m_nExplorerTab; }
    bool IsOutputShown() const;
    // The bar is shown while any of its panes is meant to be.
    void UpdateBarVisibility();
    // Switches the Project Explorer on when it is off and brings its tab forward.
    void BringProjectExplorerForward();

private:
    void AddPaneCommands();
    void AddFolderCommands();
    void AddWorkspaceCommands();
    void SetPaneVisible(bool show, int pane);
    void OnViewShowAllWindows();
    void OnWorkspaceFolderCommand(void (CSolutionBar::*handler)());
    void ShowProjectExplorerPane();
    void OnNewWorkspace();
    void OnOpenWorkspace();
    void OnSaveWorkspace();

    CMainFrame& m_frame;
    // Which explorer panes and the output bar are meant to be shown.
    std::array<bool, PANE_COUNT> m_bShowPanes = {true, true, true, true};
    int m_nExplorerTab = 0;
};
