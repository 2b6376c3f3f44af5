#include "panes/ProcessOutputView.h"

#include "common/ScintillaAccessible.h"
#include "common/ScintillaAccessibleEvents.h"

#include <QFontDatabase>
#include <utility>

namespace {
// The component's margins, none of which the output shows.
constexpr unsigned long kMarginCount = 5;
}  // namespace

CProcessOutputView::CProcessOutputView(QWidget* parent) : QsciScintillaBase(parent) {
    common::UseScintillaAccessible(*this);
    setAccessibleName(QStringLiteral("Tool Results"));
    SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0UL);
    // No insert or delete notices, for which the component would pay with a walk from the start; only
    // those before a change, which tell a screen reader what came.
    SendScintilla(SCI_SETMODEVENTMASK,
                  static_cast<unsigned long>(common::CScintillaAccessibleEvents::MODIFICATION_EVENTS));
    for (unsigned long margin = 0; margin < kMarginCount; ++margin)
        SendScintilla(SCI_SETMARGINWIDTHN, margin, 0L);
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_SETLEXER, SCLEX_NULL);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QByteArray family = font.family().toUtf8();
    SendScintilla(SCI_STYLESETFONT, STYLE_DEFAULT, family.constData());
    SendScintilla(SCI_STYLESETSIZE, STYLE_DEFAULT, static_cast<long>(font.pointSize()));
    SendScintilla(SCI_STYLECLEARALL);
}

void CProcessOutputView::Clear() {
    m_pendingText.clear();
    SendScintilla(SCI_CLEARALL);
    m_nRoom = 0;
}

QString CProcessOutputView::GetText() const {
    const auto length = static_cast<unsigned long>(GetLength());
    const char* text =
        reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, static_cast<long>(length)));
    return QString::fromUtf8(text, static_cast<qsizetype>(length));
}

qint64 CProcessOutputView::GetLength() const {
    return SendScintilla(SCI_GETLENGTH);
}

void CProcessOutputView::OnStdOutText(const QString& text) {
    m_pendingText += text.toUtf8();
    if (m_pendingText.isEmpty() || std::exchange(m_bShowPosted, true)) return;
    QMetaObject::invokeMethod(this, &CProcessOutputView::ShowPendingText, Qt::QueuedConnection);
}

// Whatever the user selected meanwhile, the output lands at the end and the caret follows it.
void CProcessOutputView::ShowPendingText() {
    m_bShowPosted = false;
    if (m_pendingText.isEmpty()) return;
    const QByteArray text = std::exchange(m_pendingText, {});
    // Room for twice what is there: the component grows its buffer by a sixth and copies it whole
    // each time, which a tool writing much output would pay again and again.
    const qint64 needed = GetLength() + text.size();
    if (needed > m_nRoom) {
        m_nRoom = 2 * needed;
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(m_nRoom));
    }
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(GetLength()));
}

void CProcessOutputView::OnStdErrText(const QString& text) {
    ShowErrorAsOutput(text);
}

void CProcessOutputView::OnProcessFinished() {
    ShowPendingText();
    emit processFinished();
}
