#include "app/commands/ExplorerCommands.h"

#include "app/EditorApp.h"
#include "app/EditorFileExplorerHost.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"
#include "panes/ProjectExplorerHost.h"
#include "panes/SolutionBarProjTree.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <algorithm>

using framework::UINT;

namespace {

struct PaneCommand {
    UINT id;
    ExplorerPaneId pane;
};
// In the order Show All Windows switches them on.
constexpr PaneCommand kPaneCommands[] = {
    {res::ID_VIEW_FILE_EXPLORER, PANE_FILE_EXPLORER},
    {res::ID_VIEW_PROJECT_EXPLORER, PANE_PROJECT_EXPLORER},
    {res::ID_VIEW_CODE_LIBRARY, PANE_CODE_LIBRARY},
    {res::ID_VIEW_LIST_EXPLORER, PANE_LIST_EXPLORER},
};

struct FolderCommand {
    UINT id;
    void (CSolutionBar::*handler)();
};
constexpr FolderCommand kFolderCommands[] = {
    {res::ID_WORKSPACE_ADD_FOLDER, &CSolutionBar::OnAddFolder},
    {res::ID_WORKSPACE_DELETE_FOLDER, &CSolutionBar::OnDeleteFolder},
    {res::ID_WORKSPACE_RENAME_FOLDER, &CSolutionBar::OnRenameFolder},
};

// Every pane goes in at the first tab position, so the last one switched on comes first.
constexpr int kNewPaneTabPosition = 0;

const QString kWorkspaceSuffix = QStringLiteral("qpf");

// The label of the workspace filter ("Scrivora Project File (*.qpf)"), whose parentheses give a
// Qt file dialog its pattern.
QString WorkspaceFilter() {
    return res::LoadString(res::IDS_WORKSPACE_FILTER).section(u'|', 0, 0);
}

// The workspace file dialogs; empty when cancelled.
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
        return theApp.GetMainFrame() && theApp.GetMainFrame()->FindOpenDocument(path);
    }
    void FocusActiveDocument() override { theApp.FocusActiveChildFrame(); }
    void OpenFileAuto(const QString& path) override { theApp.OpenFileAuto(path); }
    QString PromptWorkspacePath() override {
        return theApp.GetMainFrame() ? RunWorkspaceDialog(theApp.GetMainFrame(), true) : QString();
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

void CExplorerCommands::Register() {
    AddPaneCommands();
    AddFolderCommands();
    AddWorkspaceCommands();
}

void CExplorerCommands::ConnectPanes() {
    CSolutionBarProjTree& project = GetProjectExplorer();
    project.SetHost(&ProgramProjectHost());
    if (!project.IsWorkspaceOpen()) project.NewWorkspace({});
    CEditorFileExplorerHost::Connect();
}

bool CExplorerCommands::IsPaneShown(ExplorerPaneId pane) const {
    return pane >= 0 && pane < PANE_COUNT && m_bShowPanes[static_cast<size_t>(pane)];
}

void CExplorerCommands::UpdateBarVisibility() {
    CSolutionBar* bar = m_frame.GetSolutionBar();
    if (!bar) return;
    bar->setVisible(std::any_of(m_bShowPanes.begin(), m_bShowPanes.end(), [](bool shown) { return shown; }));
}

void CExplorerCommands::AddPaneCommands() {
    for (const PaneCommand& command : kPaneCommands) {
        const auto pane = static_cast<size_t>(command.pane);
        m_frame.AddCommand(command.id, [this, command, pane] {
            m_bShowPanes[pane] = !m_bShowPanes[pane];
            SetPaneVisible(m_bShowPanes[pane], command.pane);
        });
        // The bar's own close box hides it: its panes count as switched off from then on.
        m_frame.AddUpdate(command.id, [this, command, pane](CCmdUI* ui) {
            if (m_frame.GetSolutionBar()->isHidden() && m_bShowPanes[pane]) {
                m_bShowPanes[pane] = false;
                SetPaneVisible(false, command.pane);
            }
            ui->SetCheck(m_bShowPanes[pane] ? 1 : 0);
        });
    }
    m_frame.AddCommand(res::ID_VIEW_SHOW_ALL_WINDOWS, [this] { OnViewShowAllWindows(); });
    m_frame.AddUpdate(res::ID_VIEW_SHOW_ALL_WINDOWS, [](CCmdUI* ui) { ui->Enable(); });
    m_frame.AddUpdate(res::ID_VIEW_OUTPUT, [this](CCmdUI* ui) { ui->SetCheck(IsOutputShown() ? 1 : 0); });
}

bool CExplorerCommands::IsOutputShown() const {
    return !m_frame.GetOutputBar()->isHidden();
}

// The bar follows the flags once the current command or menu update is over, so the panes that one
// update switches off in turn do not bring the closed bar back in between.
void CExplorerCommands::SetPaneVisible(bool show, int pane) {
    if (show) m_nExplorerTab = kNewPaneTabPosition;
    m_frame.GetSolutionBar()->ShowPane(static_cast<ExplorerPaneId>(pane), show, kNewPaneTabPosition);
    QMetaObject::invokeMethod(
        &m_frame, [this] { UpdateBarVisibility(); }, Qt::QueuedConnection);
}

void CExplorerCommands::OnViewShowAllWindows() {
    for (const PaneCommand& command : kPaneCommands) {
        if (m_bShowPanes[static_cast<size_t>(command.pane)]) continue;
        m_bShowPanes[static_cast<size_t>(command.pane)] = true;
        SetPaneVisible(true, command.pane);
    }
    if (!IsOutputShown()) m_frame.ExecuteCommand(res::ID_VIEW_OUTPUT);
}

// The bar follows the pane switches only after the command; what comes next happens in it now.
void CExplorerCommands::BringProjectExplorerForward() {
    ShowProjectExplorerPane();
    UpdateBarVisibility();
    m_frame.ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
}

// A new folder's name is typed in the tree: the tree must be in sight, also when it was off.
void CExplorerCommands::OnWorkspaceFolderCommand(void (CSolutionBar::*handler)()) {
    BringProjectExplorerForward();
    m_frame.GetSolutionBar()->UpdatePaneToolbar();
    (m_frame.GetSolutionBar()->*handler)();
}

void CExplorerCommands::AddFolderCommands() {
    for (const FolderCommand& command : kFolderCommands) {
        m_frame.AddCommand(command.id, [this, command] { OnWorkspaceFolderCommand(command.handler); });
        m_frame.AddUpdate(command.id, [](CCmdUI* ui) { ui->Enable(GetProjectExplorer().IsWorkspaceOpen()); });
    }
    m_frame.AddCommand(res::ID_VIEW_REFRESH_FILE_SYSTEM, [this] {
        m_frame.ShowExplorerPane(CFileSysTreeCtrl::staticMetaObject);
        m_frame.GetSolutionBar()->OnRefreshFileSystem();
    });
}

void CExplorerCommands::AddWorkspaceCommands() {
    m_frame.AddCommand(res::ID_FILE_NEW_WORKSPACE, [this] { OnNewWorkspace(); });
    m_frame.AddCommand(res::ID_FILE_OPEN_WORKSPACE, [this] { OnOpenWorkspace(); });
    m_frame.AddCommand(res::ID_FILE_SAVE_WORKSPACE, [this] { OnSaveWorkspace(); });
    m_frame.AddCommand(res::ID_FILE_CLOSE_WORKSPACE, [] { GetProjectExplorer().CloseWorkspace(); });
}

void CExplorerCommands::ShowProjectExplorerPane() {
    if (!IsPaneShown(PANE_PROJECT_EXPLORER)) m_frame.ExecuteCommand(res::ID_VIEW_PROJECT_EXPLORER);
}

void CExplorerCommands::OnNewWorkspace() {
    ShowProjectExplorerPane();
    GetProjectExplorer().NewWorkspace({});
}

void CExplorerCommands::OnOpenWorkspace() {
    const QString path = RunWorkspaceDialog(&m_frame, false);
    if (path.isEmpty()) return;
    ShowProjectExplorerPane();
    GetProjectExplorer().OpenWorkspace(path);
    m_frame.ShowExplorerPane(CSolutionBarProjTree::staticMetaObject);
}

void CExplorerCommands::OnSaveWorkspace() {
    CSolutionBarProjTree& project = GetProjectExplorer();
    if (!project.IsWorkspaceOpen()) return;
    QString path = project.GetWorkspacePath();
    if (path.isEmpty()) path = RunWorkspaceDialog(&m_frame, true);
    if (path.isEmpty()) return;
    project.SaveWorkspace(path);
}
