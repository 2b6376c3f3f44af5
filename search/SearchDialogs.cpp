/*
 * Both show methods take the same path: force-close the opposite dialog, create the wanted one if
 * its pointer is empty, then bring it forward. The QPointer members are the only record of what is
 * open, so a dialog deleted elsewhere reads as null here and the next request builds a new one.
 */
#include "search/SearchDialogs.h"

#include "search/FindDialog.h"
#include "search/ReplaceDialog.h"
#include "search/ToolbarFindComboBox.h"

namespace {
template <typename Dialog>
void ForceClose(QPointer<Dialog>& dialog) {
    if (dialog) dialog->ForceClose();
    // Cleared at once, whether or not the dialog object is gone by then, so a later show request
    // does not reuse a dialog that is closing.
    dialog = nullptr;
}
}  // namespace

CSearchDialogs::~CSearchDialogs() {
    DestroyAll();
}

void CSearchDialogs::ClearFindDialog() {
    m_pFindDialog = nullptr;
}

void CSearchDialogs::ClearReplaceDialog() {
    m_pReplaceDialog = nullptr;
}

CFindDialog* CSearchDialogs::GetFindDialog() const {
    return m_pFindDialog;
}

CReplaceDialog* CSearchDialogs::GetReplaceDialog() const {
    return m_pReplaceDialog;
}

// The owner and the seed reach only a newly created dialog; for an open one both are ignored.
void CSearchDialogs::ShowFindDialog(QWidget* owner, const QString& seed) {
    ForceClose(m_pReplaceDialog);
    if (!m_pFindDialog) m_pFindDialog = new CFindDialog(m_host, owner, seed);
    m_pFindDialog->BringForward();
}

void CSearchDialogs::ShowReplaceDialog(QWidget* owner, const QString& seed) {
    ForceClose(m_pFindDialog);
    if (!m_pReplaceDialog) m_pReplaceDialog = new CReplaceDialog(m_host, owner, seed);
    m_pReplaceDialog->BringForward();
}

void CSearchDialogs::DestroyAll() {
    ForceClose(m_pFindDialog);
    ForceClose(m_pReplaceDialog);
}
