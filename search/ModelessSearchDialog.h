#pragma once
// What the modeless Find and Replace dialogs share: the shortcuts they translate themselves, their
// stored placement, and the two ways they end. The user's close (Close, Escape, the close box)
// stores the switches and tells the main frame; a forced close (the other dialog opens, the main
// window closes) stores no switch. Either way the object deletes itself once, after its event.
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QString>

#include "search/AcceleratorTable.h"

class CSearchHost;

class CModelessSearchDialog : public QDialog {
    Q_OBJECT

public:
    // Closes without storing the switches.
    void ForceClose();
    bool IsClosing() const { return m_closing; }
    QWidget* GetOwner() const { return m_owner; }

    // Close, Escape and the close box.
    void reject() override;

    // Shows the dialog (again) as the active window with the search text focused and selected, so
    // that what the user types next replaces it rather than going into the document behind.
    void BringForward();

protected:
    CModelessSearchDialog(CSearchHost& host, QWidget* owner, const QString& placementSection);

    // Copies the main frame's shortcut of the command into the dialog's own table.
    void AddAccelerator(res::UINT command);
    // Places the dialog where it was last, or beside its owner's window the first time.
    void RestorePlacement();

    virtual void SaveSwitches() = 0;
    // The main frame forgets this dialog.
    virtual void ClearFromHost() = 0;
    virtual void RunCommand(res::UINT command) = 0;
    // The box that takes the focus when the dialog comes forward.
    virtual QComboBox* GetSearchTextBox() const = 0;

    void keyPressEvent(QKeyEvent* event) override;

    CSearchHost& m_host;
    QPointer<QWidget> m_owner;

private:
    void Dismiss();

    CAcceleratorTable m_accelerators;
    QString m_placementSection;
    bool m_closing = false;
};
