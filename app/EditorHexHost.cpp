/*
 * Passes the hex documents' requests on to the main frame, the application object and the
 * modal-dialog runner, and keeps no state of its own. The main frame is looked up anew on each
 * call, because it is null before start-up and after closing. Without it, setters do nothing and
 * getters return an empty text or null, so callers must be ready for both.
 */
#include "app/EditorHexHost.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "app/SearchRouting.h"
#include "codec/TextEncoding.h"
#include "framework/WorkspaceFiles.h"

void CEditorHexHost::SetStatusPaneText(int pane, const QString& text) {
    if (theApp.GetMainFrame()) theApp.GetMainFrame()->SetStatusPaneText(pane, text);
}

void CEditorHexHost::SetRefreshFlag(int index, std::int32_t value) {
    theApp.SetRefreshFlag(index, value);
}

QString CEditorHexHost::GetFindComboText() const {
    return theApp.GetMainFrame() ? theApp.GetMainFrame()->GetFindComboText() : QString();
}

// The search host is part of the main frame, so the pointer must not be kept beyond the frame's
// life.
CSearchHost* CEditorHexHost::GetSearchHost() {
    return theApp.GetMainFrame() ? &theApp.GetMainFrame()->GetSearchRouting() : nullptr;
}

QWidget* CEditorHexHost::GetMainWindow() const {
    return theApp.GetMainFrame();
}

CHexFindDialog* CEditorHexHost::GetHexFindDialog() const {
    return theApp.GetMainFrame() ? theApp.GetMainFrame()->GetSearchRouting().GetHexFindDialog() : nullptr;
}

void CEditorHexHost::SetHexFindDialog(CHexFindDialog* dialog) {
    if (theApp.GetMainFrame()) theApp.GetMainFrame()->SetHexFindDialog(dialog);
}

int CEditorHexHost::RunHexDialog(QDialog& dialog) {
    return RunModalDialog(dialog);
}

// Hex documents join the open workspace with the encoding detected on opening.
void CEditorHexHost::AddFileToWorkspace(const QString& path, std::int32_t type) {
    // The workspace type is the caller's; only the encoding is fixed here.
    if (CWorkspaceFiles* workspace = theApp.GetWorkspaceFiles())
        workspace->AddFile(path, type, ENCODING_AUTO);
}
