// The main frame's side of the explorer bar: the bar in the left dock, the workspace commands and
// the folder commands that reach its panes from the menus, and what the panes ask of the program.
#include "app/EditorApp.h"
#include "app/FileExplorerHost.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"
#include "panes/ProjectExplorerHost.h"
#include "panes/SolutionBarProjTree.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileDialog>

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

const QString kWorkspaceSuffix = QStringLiteral("qpf");

// The label of the workspace filter ("Scrivora Project File (*.qpf)"), whose parentheses give a
// Qt file dialog its pattern.
QString WorkspaceFilter() {
    return res::LoadString(res::IDS_WORKSPACE_FILTER).section(u'|', 0, 0);
}

QString RunWorkspaceDialog(QWidget* owner, bool save) {
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(kWorkspaceSuffix);
    dialog.setNameFilter(WorkspaceFilter());
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// The Project Explorer outlives any frame, so it reaches the program through the application.
class CProgramProjectHost : public CProjectExplorerHost {
public:
    bool ActivateOpenDocument(const QString& path) override {
        return theApp.m_pMainFrame && theApp.m_pMainFrame->FindOpenDocument(path);
    }
    void FocusActiveDocument() override { theApp.FocusActiveChildFrame(); }
    void OpenFileAuto(const QString& path) override { theApp.OpenFileAuto(path); }
    QString PromptWorkspacePath() override {
        return theApp.m_pMainFrame ? theApp.m_pMainFrame->PromptSaveWorkspacePath() : QString();
    }
    bool CanShowFileProperties() const override { return true; }
    void ShowFileProperties(QWidget* owner, const QString& path) override {
        ShowFilePropertiesDialog(owner, QFile::encodeName(path));
    }
};

CProgramProjectHost& ProgramProjectHost() {
    static CProgramProjectHost host;
    return host;
}

}  // namespace

// The program always has a workspace: an empty one is started unless one is open already.
void CMainFrame::CreateExplorerBar() {
    m_wndSolutionBar = new CSolutionBar(this);
    m_wndSolutionBar->Create(this);
    CSolutionBarProjTree& project = GetProjectExplorer();
    project.SetHost(&ProgramProjectHost());
    if (!project.IsWorkspaceOpen()) project.NewWorkspace({});
    ConnectFileExplorer();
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

QString CMainFrame::PromptOpenWorkspacePath() {
    return RunWorkspaceDialog(this, false);
}

QString CMainFrame::PromptSaveWorkspacePath() {
    return RunWorkspaceDialog(this, true);
}

// The bar follows the pane switches only after the command; what comes next happens in it now.
void CMainFrame::BringProjectExplorerForward() {
    ShowProjectExplorerPane();
    UpdateExplorerBarVisibility();
    ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
}

// A new folder's name is typed in the tree: the tree must be in sight, also when it was off.
void CMainFrame::OnWorkspaceFolderCommand(void (CSolutionBar::*handler)()) {
    BringProjectExplorerForward();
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
    AddWorkspaceCommands();
}

void CMainFrame::AddWorkspaceCommands() {
    AddCommand(res::ID_FILE_NEW_WORKSPACE, [this] { OnNewWorkspace(); });
    AddCommand(res::ID_FILE_OPEN_WORKSPACE, [this] { OnOpenWorkspace(); });
    AddCommand(res::ID_FILE_SAVE_WORKSPACE, [this] { OnSaveWorkspace(); });
    AddCommand(res::ID_FILE_CLOSE_WORKSPACE, [] { GetProjectExplorer().CloseWorkspace(); });
}

void CMainFrame::ShowProjectExplorerPane() {
    if (!IsPaneShown(PANE_PROJECT_EXPLORER)) ExecuteCommand(res::ID_VIEW_PROJECT_EXPLORER);
}

void CMainFrame::OnNewWorkspace() {
    ShowProjectExplorerPane();
    GetProjectExplorer().NewWorkspace({});
}

void CMainFrame::OnOpenWorkspace() {
    const QString path = PromptOpenWorkspacePath();
    if (path.isEmpty()) return;
    ShowProjectExplorerPane();
    GetProjectExplorer().OpenWorkspace(path);
    ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
}

void CMainFrame::OnSaveWorkspace() {
    CSolutionBarProjTree& project = GetProjectExplorer();
    if (!project.IsWorkspaceOpen()) return;
    QString path = project.GetWorkspacePath();
    if (path.isEmpty()) path = PromptSaveWorkspacePath();
    if (path.isEmpty()) return;
    project.SaveWorkspace(path);
}
