#pragma once
// The main frame's one Find dialog and one Replace dialog: opening one closes the other without
// storing its switches, and opening an open one only gives it the focus.
#include <QPointer>
#include <QString>

class QWidget;
class CSearchHost;
class CFindDialog;
class CReplaceDialog;

class CSearchDialogs {
public:
    explicit CSearchDialogs(CSearchHost& host) : m_host(host) {}
    ~CSearchDialogs();
    CSearchDialogs(const CSearchDialogs&) = delete;
    CSearchDialogs& operator=(const CSearchDialogs&) = delete;

    void ShowFindDialog(QWidget* owner, const QString& seed);
    void ShowReplaceDialog(QWidget* owner, const QString& seed);
    void ClearFindDialog();
    void ClearReplaceDialog();
    // The main window closes: both dialogs go without storing their switches.
    void DestroyAll();

    CFindDialog* GetFindDialog() const;
    CReplaceDialog* GetReplaceDialog() const;

private:
    CSearchHost& m_host;
    QPointer<CFindDialog> m_pFindDialog;
    QPointer<CReplaceDialog> m_pReplaceDialog;
};
