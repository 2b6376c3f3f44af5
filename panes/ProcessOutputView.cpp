#include "panes/ProcessOutputView.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>
#include <utility>

CProcessOutputView::CProcessOutputView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void CProcessOutputView::Clear() {
    m_strPendingText.clear();
    m_bPendingCarriageReturn = false;
    clear();
}

void CProcessOutputView::OnStdOutText(const QString& text) {
    m_strPendingText += NormaliseLineEnds(text);
    if (m_strPendingText.isEmpty() || std::exchange(m_bShowPosted, true)) return;
    QMetaObject::invokeMethod(this, &CProcessOutputView::ShowPendingText, Qt::QueuedConnection);
}

void CProcessOutputView::ShowPendingText() {
    m_bShowPosted = false;
    if (m_strPendingText.isEmpty()) return;
    // Whatever the user selected meanwhile, the output lands at the end.
    moveCursor(QTextCursor::End);
    insertPlainText(std::exchange(m_strPendingText, {}));
    ensureCursorVisible();
}

void CProcessOutputView::OnStdErrText(const QString& text) {
    OnStdOutText(QString::fromLatin1(kErrorMessagePrefix));
    OnStdOutText(text);
}

void CProcessOutputView::OnProcessFinished() {
    // A CR that no LF followed is a line end of its own.
    if (m_bPendingCarriageReturn) {
        m_bPendingCarriageReturn = false;
        OnStdOutText(QStringLiteral("\n"));
    }
    ShowPendingText();
    emit processFinished();
}

QString CProcessOutputView::NormaliseLineEnds(const QString& text) {
    QString result;
    result.reserve(text.size() + 1);
    for (const QChar c : text) {
        if (m_bPendingCarriageReturn && c != u'\n') result += u'\n';
        m_bPendingCarriageReturn = c == u'\r';
        if (!m_bPendingCarriageReturn) result += c;
    }
    return result;
}
