// The editor as the receiver of a user tool's output.
#include <utility>

#include "text/MFCScintilla.h"

bool CMFCScintilla::RunCommandLine(const ToolCommand& command) {
    Close();
    return Open(command);
}

void CMFCScintilla::OnStdOutText(const QString& text) {
    m_pendingToolText += text.toUtf8();
    if (m_pendingToolText.isEmpty() || std::exchange(m_bToolTextPosted, true)) return;
    QMetaObject::invokeMethod(this, &CMFCScintilla::AddPendingToolText, Qt::QueuedConnection);
}

void CMFCScintilla::OnStdErrText(const QString& text) {
    ShowErrorAsOutput(text);
}

void CMFCScintilla::OnProcessFinished() {
    AddPendingToolText();
    emit processFinished();
}

// In at the caret, which moves behind it: a user who moves the caret moves where more output goes.
void CMFCScintilla::AddPendingToolText() {
    m_bToolTextPosted = false;
    if (m_pendingToolText.isEmpty()) return;
    const QByteArray text = std::exchange(m_pendingToolText, {});
    // Room for twice what is there: the component grows its buffer by a sixth and copies it whole
    // each time, which a tool writing much output would pay again and again.
    const Position needed = GetLength() + text.size();
    if (needed > m_toolTextRoom) {
        m_toolTextRoom = 2 * needed;
        Allocate(m_toolTextRoom);
    }
    AddText(text.constData(), static_cast<Position>(text.size()));
}
