#include "panes/ProcessOutputView.h"

#include "common/ScintillaAccessible.h"
#include "common/ScintillaAccessibleEvents.h"
#include "common/ToolOutputBound.h"
#include "resources/CommandIds.h"

#include <QFontDatabase>
#include <algorithm>
#include <utility>

namespace {

// Edit commands and the component's message for each.
struct EditCommand {
    framework::UINT id;
    int message;
    bool needsSelection;
};
constexpr EditCommand kEditCommands[] = {
    {res::ID_EDIT_COPY, QsciScintillaBase::SCI_COPY, true},
    {res::ID_EDIT_CUT, QsciScintillaBase::SCI_CUT, true},
    {res::ID_EDIT_SELECT_ALL, QsciScintillaBase::SCI_SELECTALL, false},
    {res::ID_EDIT_COPY_LINE, QsciScintillaBase::SCI_LINECOPY, false},
    {res::ID_EDIT_CUT_LINE, QsciScintillaBase::SCI_LINECUT, false},
    {res::ID_EDIT_DELETE_LINE, QsciScintillaBase::SCI_LINEDELETE, false},
    {res::ID_EDIT_DELETE_TO_END_OF_LINE, QsciScintillaBase::SCI_DELLINERIGHT, false},
};
// Edit commands that have nothing to act on here; they must not reach the document behind.
constexpr framework::UINT kDisabledEditCommands[] = {
    res::ID_EDIT_UNDO,        res::ID_EDIT_REDO,        res::ID_EDIT_CUT_APPEND,  res::ID_EDIT_COPY_APPEND,
    res::ID_EDIT_DELETE_WORD, res::ID_EDIT_SELECT_WORD, res::ID_EDIT_SELECT_LINE,
};

// The component's margins, none of which the output shows.
constexpr unsigned long kMarginCount = 5;

// The whole text of the view is the run's output.
class ViewSpan : public CToolOutputSpan {
public:
    ViewSpan(QsciScintillaBase& view, qint64& room) : m_view(view), m_room(room) {}

    qint64 Length() const override { return m_view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH); }
    QByteArray Bytes(qint64 offset, qint64 length) const override {
        length = std::clamp<qint64>(length, 0, Length() - offset);
        const char* text = reinterpret_cast<const char*>(
            m_view.SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(offset),
                                 static_cast<long>(length)));
        return QByteArray(text, static_cast<qsizetype>(length));
    }
    void ReplaceHead(qint64 length, const QByteArray& text) override {
        m_view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0UL, static_cast<long>(length));
        m_view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(text.size()),
                             text.constData());
    }
    // Room for twice what is there, within the bound: the component grows its buffer by a sixth and
    // copies it whole each time, which a tool writing much output would pay again and again.
    void Append(const QByteArray& text) override {
        const qint64 needed = Length() + text.size();
        if (needed > m_room) {
            m_room = std::max(needed, std::min(2 * needed, tooloutput::TOOL_OUTPUT_LIMIT));
            m_view.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(m_room));
        }
        m_view.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(text.size()),
                             text.constData());
    }

private:
    QsciScintillaBase& m_view;
    qint64& m_room;
};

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
    AddEditCommands();
}

void CProcessOutputView::AddEditCommands() {
    for (const EditCommand& command : kEditCommands) {
        AddCommand(command.id, [this, message = command.message] { SendScintilla(message); });
        if (command.needsSelection) AddUpdate(command.id, [this](CCmdUI* ui) { ui->Enable(HasSelection()); });
    }
    AddCommand(res::ID_EDIT_PASTE, [this] { SendScintilla(SCI_PASTE); });
    AddUpdate(res::ID_EDIT_PASTE, [this](CCmdUI* ui) { ui->Enable(SendScintilla(SCI_CANPASTE) != 0); });
    for (const framework::UINT id : kDisabledEditCommands)
        AddUpdate(id, [](CCmdUI* ui) { ui->Enable(false); });
}

bool CProcessOutputView::HasSelection() const {
    return SendScintilla(SCI_GETSELECTIONSTART) != SendScintilla(SCI_GETSELECTIONEND);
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
    ViewSpan span(*this, m_nRoom);
    tooloutput::AppendBounded(span, std::exchange(m_pendingText, {}));
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(GetLength()));
}

void CProcessOutputView::OnStdErrText(const QString& text) {
    ShowErrorAsOutput(text);
}

void CProcessOutputView::OnProcessFinished() {
    ShowPendingText();
    emit processFinished();
}
