// The main frame's modal dialogs that stand alone: the About box.
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "options/AboutDlg.h"
#include "resources/CommandIds.h"

bool CMainFrame::AddDialogCommands() {
    AddCommand(res::ID_APP_ABOUT, [this] {
        CAboutDlg dialog(this);
        RunModalDialog(dialog);
    });
    return true;
}
