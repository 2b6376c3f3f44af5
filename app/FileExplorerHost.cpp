#include "app/FileExplorerHost.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "options/FileInfoDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileExplorerHost.h"
#include "panes/FileSysTreeCtrl.h"

#include <QWindow>

namespace {

class CAppFileExplorerHost final : public CFileExplorerHost {
public:
    void OpenFileAuto(const QString& path) override { theApp.OpenFileAuto(path); }
    void OpenFileAsHex(const QString& path) override { theApp.OpenFileAsHex(path); }
    void ShowFileProperties(QWidget* owner, const QByteArray& path) override {
        ShowFilePropertiesDialog(owner, path);
    }
};

}  // namespace

void ShowFilePropertiesDialog(QWidget* owner, const QByteArray& path) {
    CFileInfoDialog dialog(path, owner);
    RunModalDialog(dialog);
}

void ConnectFileExplorer() {
    static CAppFileExplorerHost host;
    GetFileExplorer().SetHost(&host);
}

bool CEditorApp::OnIdle(int count) {
    if (m_bFirstIdle && IsMainWindowPainted()) FillFileExplorer();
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
