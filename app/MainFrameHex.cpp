// The main frame as the hub of hex searching: the one Hex Find dialog, and every hex search request
// routed to the active hex view.
#include "app/MainFrame.h"
#include "framework/View.h"
#include "hex/HexEditView.h"
#include "hex/HexFindDialog.h"
#include "platform/MessageBox.h"

namespace {
const char* const kNoActiveDocument = "Error: No Active Document to Search";
const char* const kNotFound = "Not found.";
}  // namespace

CHexFindDialog* CMainFrame::GetHexFindDialog() const {
    return m_pHexFindDialog;
}

void CMainFrame::SetHexFindDialog(CHexFindDialog* dialog) {
    m_pHexFindDialog = dialog;
}

void CMainFrame::ClearHexFindDialog() {
    m_pHexFindDialog = nullptr;
}

// The window closes: the dialog goes without storing its switches.
void CMainFrame::DestroyHexFindDialog() {
    if (m_pHexFindDialog) m_pHexFindDialog->ForceClose();
    m_pHexFindDialog = nullptr;
}

void CMainFrame::FindInActiveHexView(const QString& text, bool searchUp, bool matchCase, bool searchAsText) {
    m_strLastSearch = text;
    CView* view = GetActiveView();
    if (!view) {
        platform::MessageBox(kNoActiveDocument, nullptr, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    auto* hexView = qobject_cast<CHexEditView*>(view);
    if (!hexView || hexView->Search(text, searchUp, matchCase, searchAsText)) return;
    platform::MessageBox(kNotFound, nullptr, platform::MB_OK | platform::MB_ICONINFORMATION);
}
