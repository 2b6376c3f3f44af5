#include "app/EditorFileExplorerHost.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "options/FileInfoDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"

#include <QWindow>

void CEditorFileExplorerHost::OpenFileAuto(const QString& path) {
    theApp.OpenFileAuto(path);
}

void CEditorFileExplorerHost::OpenFileAsHex(const QString& path) {
    theApp.OpenFileAsHex(path);
}

void CEditorFileExplorerHost::ShowFileProperties(QWidget* owner, const QByteArray& path) {
    ShowFilePropertiesDialog(owner, path);
}

void CEditorFileExplorerHost::Connect() {
    static CEditorFileExplorerHost host;
    GetFileExplorer().SetHost(&host);
}

void ShowFilePropertiesDialog(QWidget* owner, const QByteArray& path) {
    CFileInfoDialog dialog(path, owner);
    RunModalDialog(dialog);
}

bool CEditorApp::OnIdle(int count) {
    if (m_bFirstIdle && IsMainWindowPainted()) FillFileExplorer();
    if (m_bFilesToOpenPending) CheckFilesToOpen();
    return CWinApp::OnIdle(count);
}

// A window is painted as it is exposed; the window comes up first and the tree's listing after it.
bool CEditorApp::IsMainWindowPainted() const {
    const QWindow* window = m_pMainFrame ? m_pMainFrame->windowHandle() : nullptr;
    return window && window->isExposed();
}

// When no top item can be added, the next idle moment tries again.
void CEditorApp::FillFileExplorer() {
    CFileSysTreeCtrl& tree = GetFileExplorer();
    if (!tree.AddRootItems()) return;
    m_bFirstIdle = 0;
    QTreeWidgetItem* first = tree.topLevelItem(0);
    tree.expandItem(first);
    tree.setCurrentItem(first);
}
