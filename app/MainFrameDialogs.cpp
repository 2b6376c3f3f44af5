// The main frame's modal dialogs that stand alone: the About box and the View As dialog.
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "options/AboutDlg.h"
#include "options/ViewAsDlg.h"
#include "resources/CommandIds.h"
#include "text/QuireFrame.h"
#include "text/QuireView.h"

namespace {

// The chosen index becomes the frame's; an index the list does not hold (an empty list) colours
// the panes with the built-in fallback that every such index stands for.
void ApplyChosenLexer(const CMainFrame& frame, CQuireFrame& child, int index) {
    child.SetLexerIndex(index);
    if (index >= 0 && static_cast<size_t>(index) < frame.GetLexerDefinitions().GetCount()) {
        child.ReapplyLexer();
        return;
    }
    const CLexerDefinition fallback = frame.GetLexerDefinitions().GetDefinition(index);
    for (CQuireView* pane : child.GetPanes()) pane->ApplyDefinition(fallback);
}

void ShowViewAsDialog(CMainFrame& frame) {
    auto* child = qobject_cast<CQuireFrame*>(frame.MDIGetActive());
    if (!child) return;
    CViewAsManagerDialog dialog(frame.GetLexerDefinitions(), child);
    dialog.SetSelection(child->GetLexerIndex());
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    ApplyChosenLexer(frame, *child, dialog.GetSelection());
}

}  // namespace

bool CMainFrame::AddDialogCommands() {
    AddCommand(res::ID_APP_ABOUT, [this] {
        CAboutDlg dialog(this);
        RunModalDialog(dialog);
    });
    AddCommand(res::ID_VIEW_AS_MORE, [this] { ShowViewAsDialog(*this); });
    AddUpdate(res::ID_VIEW_AS_MORE,
              [this](CCmdUI* ui) { ui->Enable(qobject_cast<CQuireFrame*>(MDIGetActive()) != nullptr); });
    return true;
}
