#include "search/ModelessSearchDialog.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "common/DialogPlacement.h"
#include "search/SearchHost.h"

namespace {
// Where a dialog opens the first time, from the top left of its owner's window.
constexpr QPoint kFirstPlacementOffset(650, 50);
}  // namespace

CModelessSearchDialog::CModelessSearchDialog(CSearchHost& host, QWidget* owner,
                                             const QString& placementSection)
    : QDialog(owner ? owner->window() : nullptr, Qt::Tool),
      m_host(host),
      m_owner(owner),
      m_placementSection(placementSection) {}

void CModelessSearchDialog::AddAccelerator(res::UINT command) {
    m_accelerators.AddFrom(m_host.GetAcceleratorTable(), command);
}

void CModelessSearchDialog::RestorePlacement() {
    if (RestoreDialogPlacement(*this, m_placementSection)) return;
    if (parentWidget()) move(parentWidget()->geometry().topLeft() + kFirstPlacementOffset);
}

void CModelessSearchDialog::keyPressEvent(QKeyEvent* event) {
    if (const res::UINT command = m_accelerators.CommandFor(*event)) {
        event->accept();
        RunCommand(command);
        return;
    }
    QDialog::keyPressEvent(event);
}

void CModelessSearchDialog::BringForward() {
    show();
    raise();
    // A tool window is not activated by being shown, with or without a window manager.
    activateWindow();
    QComboBox* box = GetSearchTextBox();
    box->setFocus(Qt::ActiveWindowFocusReason);
    if (box->lineEdit()) box->lineEdit()->selectAll();
}

void CModelessSearchDialog::reject() {
    if (m_closing) return;
    SaveSwitches();
    ClearFromHost();
    Dismiss();
}

void CModelessSearchDialog::ForceClose() {
    if (m_closing) return;
    Dismiss();
}

// The keyboard goes back to the window the dialog belongs to: without a window manager nothing else
// gives it back, and that window's shortcuts would stay dead until a click.
void CModelessSearchDialog::Dismiss() {
    m_closing = true;
    SaveDialogPlacement(*this, m_placementSection);
    const bool hadKeyboard = isActiveWindow();
    QDialog::reject();
    if (hadKeyboard && parentWidget() && parentWidget()->isVisible()) parentWidget()->activateWindow();
    deleteLater();
}
