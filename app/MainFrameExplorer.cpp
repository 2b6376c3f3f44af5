// The main frame's side of the explorer bar: the bar in the left dock, the commands that reach
// its panes from the menus, and what the bar reads from the frame.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"
#include "panes/SolutionBarProjTree.h"
#include "resources/CommandIds.h"

using framework::UINT;

namespace {

struct FolderCommand {
    UINT id;
    void (CSolutionBar::*handler)();
};
constexpr FolderCommand kFolderCommands[] = {
    {res::ID_WORKSPACE_ADD_FOLDER, &CSolutionBar::OnAddFolder},
    {res::ID_WORKSPACE_DELETE_FOLDER, &CSolutionBar::OnDeleteFolder},
    {res::ID_WORKSPACE_RENAME_FOLDER, &CSolutionBar::OnRenameFolder},
};

}  // namespace

void CMainFrame::CreateExplorerBar() {
    m_wndSolutionBar = new CSolutionBar(this);
    m_wndSolutionBar->Create(this);
}

bool CMainFrame::IsPaneShown(ExplorerPaneId pane) const {
    return pane >= 0 && pane < PANE_COUNT && m_bShowPanes[static_cast<size_t>(pane)];
}

void CMainFrame::OnHiddenPositionChange() {
    theApp.SetRefreshFlag(RF_EDIT_COMMANDS, 1);
}

void CMainFrame::ShowExplorerPane(const QMetaObject& paneClass) {
    if (m_wndSolutionBar) m_wndSolutionBar->ActivatePane(paneClass);
}

void CMainFrame::OnWorkspaceFolderCommand(void (CSolutionBar::*handler)()) {
    ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
    m_wndSolutionBar->UpdatePaneToolbar();
    (m_wndSolutionBar->*handler)();
}

void CMainFrame::AddExplorerCommands() {
    for (const FolderCommand& command : kFolderCommands) {
        AddCommand(command.id, [this, command] { OnWorkspaceFolderCommand(command.handler); });
        AddUpdate(command.id, [](CCmdUI* ui) { ui->Enable(GetProjectExplorer().IsWorkspaceOpen()); });
    }
    AddCommand(res::ID_VIEW_REFRESH_FILE_SYSTEM, [this] {
        ShowExplorerPane(CFileSysTreeCtrl::staticMetaObject);
        m_wndSolutionBar->OnRefreshFileSystem();
    });
}
