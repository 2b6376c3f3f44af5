#include "app/FileExplorerHost.h"

#include "app/EditorApp.h"
#include "app/ModalDialog.h"
#include "options/FileInfoDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileExplorerHost.h"
#include "panes/FileSysTreeCtrl.h"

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
    if (m_bFirstIdle) FillFileExplorer();
    return CWinApp::OnIdle(count);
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
