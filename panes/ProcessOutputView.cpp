#include "panes/ProcessOutputView.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QTextCursor>

CProcessOutputView::CProcessOutputView(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setUndoRedoEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void CProcessOutputView::OnStdOutText(const QString& text) {
    const QString normalised = NormaliseLineEnds(text);
    if (normalised.isEmpty()) return;
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    insertPlainText(normalised);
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
