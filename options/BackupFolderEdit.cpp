/*
 * Pairs a line edit with a browse button whose click runs a folder dialog through m_runner and
 * puts the chosen folder into the edit.
 */
#include "options/BackupFolderEdit.h"

#include <QEvent>
#include <QFileDialog>
#include <QToolButton>

CBackupFolderEdit::CBackupFolderEdit(DialogRunner runner, QWidget* parent)
    : QLineEdit(parent), m_runner(std::move(runner)), m_wndBrowse(new QToolButton) {
    m_wndBrowse->setText(QStringLiteral("..."));
    m_wndBrowse->setFocusPolicy(Qt::StrongFocus);
    m_wndBrowse->setAccessibleName(QStringLiteral("Browse"));
    m_wndBrowse->setToolTip(QStringLiteral("Browse"));
    connect(m_wndBrowse, &QToolButton::clicked, this, &CBackupFolderEdit::Browse);
    // The page's layout takes the button over; until then the edit owns it.
    m_wndBrowse->setParent(this);
}

void CBackupFolderEdit::Browse() {
    QFileDialog dialog(parentWidget(), QStringLiteral("Choose Directory Name:"), text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Cancelling leaves the edit's text as it was.
    if (m_runner(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    setText(dialog.selectedFiles().first());
    // setText emits only textChanged, so textEdited is sent by hand; listeners then treat a
    // browsed folder like a typed one.
    emit textEdited(text());
}

void CBackupFolderEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // The button may belong to another parent by now, so it would not follow the edit by itself.
    if (event->type() == QEvent::EnabledChange) m_wndBrowse->setEnabled(isEnabled());
}
