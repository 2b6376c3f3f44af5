// The editor as the receiver of a user tool's output.
#include <utility>

#include "text/core/MFCScintilla.h"

bool CMFCScintilla::RunCommandLine(const ToolCommand& command) {
    Close();
    m_toolOutput.BeginRun();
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
    m_toolOutput.EndRun();
    emit processFinished();
}

// In at the caret, which moves behind it: a user who moves the caret moves where more output goes.
void CMFCScintilla::AddPendingToolText() {
    m_bToolTextPosted = false;
    if (m_pendingToolText.isEmpty()) return;
    m_toolOutput.Add(std::exchange(m_pendingToolText, {}));
}
