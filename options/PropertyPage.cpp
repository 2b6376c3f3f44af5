/*
 * Tracks whether a page has been filled and whether it was changed since, and mutes change reports
 * while it is being filled.
 */
#include "options/PropertyPage.h"

CPropertyPage::CPropertyPage(const QString& caption, int dialogId) : m_strCaption(caption) {
    setObjectName(QString::number(dialogId));
    setAccessibleName(caption);
}

void CPropertyPage::EnsureInitialised() {
    if (m_bInitialised) return;
    // Set before OnInitDialog, so a nested call returns at once.
    m_bInitialised = true;
    m_bShowingValues = true;
    OnInitDialog();
    m_bShowingValues = false;
}

void CPropertyPage::SetModified() {
    if (m_bShowingValues) return;
    m_bModified = true;
    emit modified();
}

void CPropertyPage::ClearModified() {
    m_bModified = false;
}
