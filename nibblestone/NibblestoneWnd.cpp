/*
 * Turns window messages into operations on a byte buffer and a caret, and holds the editing and
 * clipboard commands, which the keyboard code shares. Methods that change the data note the old
 * caret offset and modified flag, alter the buffer, place the caret using the new length and then
 * call AfterChange, which refreshes the view and tells the parent what differs. The old values
 * must be taken first, or a change would go unreported. The reason for a failed open or save stays
 * in m_errorText until a message asks for it.
 */
#include "nibblestone/NibblestoneWnd.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMimeData>

#include "nibblestone/HexClipboard.h"
#include "nibblestone/NibblestoneWin.h"
#include "platform/MessageBox.h"

namespace nibblestone {
namespace {

// Saturates instead of wrapping, because the messages carry 32-bit values: 0x100000000 is reported
// as 0xFFFFFFFF, not as 0.
std::uint32_t ToOffset32(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
}

QString TooLargeForClipboard(std::uint64_t bytes) {
    return QStringLiteral(
               "The selection is too large for the clipboard (%1 bytes): at most %2 bytes can be "
               "copied or pasted.")
        .arg(bytes)
        .arg(kClipboardLimit);
}

}  // namespace

CNibblestoneWnd::CNibblestoneWnd(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QLatin1String(NIBBLESTONE_WINDOW_NAME));
    setAccessibleName(QStringLiteral("Hex editor"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Comes after setFont because it measures the font. Until it has run m_layout is empty, and
    // the painting and scrolling code dereferences it without a check.
    UpdateLayout();
}

CNibblestoneWnd::~CNibblestoneWnd() = default;

platform::LRESULT CNibblestoneWnd::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam) {
    switch (message) {
        case HXWM_GETPOS:
            return ToOffset32(m_caret.Offset());
        case HXWM_SETPOS:
            SetPosition(static_cast<std::uint32_t>(wParam));
            return 0;
        case HXWM_SETSEL:
            SetSelection(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
            return 0;
        case HXWM_OPENFILE:
            return OpenFile(reinterpret_cast<const char*>(wParam)) ? 1 : 0;
        case HXWM_SAVEFILE:
            return SaveFile(reinterpret_cast<const char*>(wParam)) ? 1 : 0;
        case HXWM_PASTESTATE:
            return CanPaste() ? 0 : 1;
        case HXWM_GETMODIFY:
            return m_buffer.IsModified() ? 1 : 0;
        case HXWM_INIT:
            Init();
            return 0;
        case HXWM_GETINSERTMODE:
            return m_bInsertMode ? 1 : 0;
        case HXWM_UNDO:
        case HXWM_REDO:
            ApplyUndo(message == HXWM_REDO);
            return 0;
        case HXWM_CANUNDO:
            return m_buffer.CanUndo() ? 1 : 0;
        case HXWM_CANREDO:
            return m_buffer.CanRedo() ? 1 : 0;
        case HXWM_SCROLLTO:
            ScrollOffsetIntoView(static_cast<std::uint32_t>(wParam), true);
            return 0;
        case HXWM_GETLENGTH:
            return ToOffset32(m_buffer.Length());
        case HXWM_SETSEARCH:
            return SetSearch(reinterpret_cast<const HexSearchPattern*>(wParam)) ? 1 : 0;
        case HXWM_FINDNEXT:
            return FindNext(reinterpret_cast<const HexFindRequest*>(wParam)) ? 1 : 0;
        case HXWM_HASSELECTION:
            return m_caret.HasSelection() ? 1 : 0;
        case WM_CUT:
        case WM_COPY:
            return Copy(message == WM_CUT);
        case WM_PASTE:
            return Paste();
        case HXWM_CLIPBOARDDONE:
            viewport()->update();
            return 0;
        case HXWM_GETERRORTEXT:
            return reinterpret_cast<platform::LRESULT>(m_errorText.c_str());
        default:
            return 0;
    }
}

void CNibblestoneWnd::Init() {
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    m_buffer.Clear();
    m_caret = CHexCaret();
    m_pattern.reset();
    m_topRow = 0;
    // Uses the toggle rather than setting the flag, so that the parent hears of the switch; in
    // overwrite mode nothing is sent.
    if (m_bInsertMode) ToggleInsertMode();
    AfterChange(oldCaret, wasModified);
}

// Also wipes the text of an earlier failure, so a name that passes leaves m_errorText empty for
// the open or save that follows.
bool CNibblestoneWnd::IsNamed(const char* path) {
    m_errorText = path && *path ? "" : "No file was named.";
    return m_errorText.empty();
}

bool CNibblestoneWnd::OpenFile(const char* path) {
    if (!IsNamed(path)) return false;
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    // A failed open returns before the caret, the top row or the parent is touched. After a
    // successful one the insert mode and search pattern stay as they were, unlike in Init.
    if (!m_buffer.Open(path, m_errorText)) return false;
    m_caret = CHexCaret();
    m_topRow = 0;
    AfterChange(oldCaret, wasModified);
    return true;
}

bool CNibblestoneWnd::SaveFile(const char* path) {
    if (!IsNamed(path)) return false;
    const bool wasModified = m_buffer.IsModified();
    if (!m_buffer.Save(path, m_errorText)) return false;
    // Passing the present caret as the old one rules out a position notification; only a change of
    // the modified flag is reported. The call also ends a half-typed byte, so the next digit does
    // not join an edit made before the save.
    AfterChange(m_caret.Offset(), wasModified);
    return true;
}

void CNibblestoneWnd::SetPosition(std::uint64_t offset) {
    MoveCaret(offset, false);
}

void CNibblestoneWnd::SetSelection(std::uint64_t start, std::uint64_t length) {
    const std::uint64_t oldCaret = m_caret.Offset();
    m_caret.Select(start, length, m_buffer.Length());
    // Selecting leaves the data alone, so the current flag serves as the old one. Unlike MoveCaret
    // this does not scroll; the sender has HXWM_SCROLLTO for that.
    AfterChange(oldCaret, m_buffer.IsModified());
}

// A refused pattern leaves the previous one in force. The pattern's bSearchUp is not read here,
// because each find request brings its own direction.
bool CNibblestoneWnd::SetSearch(const HexSearchPattern* pattern) {
    if (!pattern || !pattern->pPattern || pattern->nLength == 0) return false;
    m_pattern.emplace(pattern->pPattern, pattern->nLength, pattern->bMatchCase != 0);
    return true;
}

// Down from a selection that starts at the start offset goes past it, so Find Next moves on.
bool CNibblestoneWnd::FindNext(const HexFindRequest* request) {
    if (!request || !request->pOffset || !m_pattern) return false;
    std::uint64_t start = request->nStart;
    const bool up = request->bSearchUp != 0;
    // With a selection at 10 and nStart 10, the search begins at 11. It steps one byte, not the
    // selection's length, so overlapping matches are found too.
    if (!up && m_caret.HasSelection() && m_caret.SelectionStart() == start) ++start;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<std::uint64_t> found = m_buffer.Find(*m_pattern, start, up);
    QApplication::restoreOverrideCursor();
    // On failure *pOffset keeps its old value. On success the caret stays put as well: selecting
    // the match is up to the sender.
    if (!found) return false;
    *request->pOffset = ToOffset32(*found);
    return true;
}

void CNibblestoneWnd::ApplyUndo(bool redo) {
    // Leaves early when there is nothing to undo or redo, so callers such as Ctrl+Y need not ask
    // first.
    if (redo ? !m_buffer.CanRedo() : !m_buffer.CanUndo()) return;
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    const EditRange range = redo ? m_buffer.Redo() : m_buffer.Undo();
    // Selects the range that the step reports, measured against the length after the step, so the
    // user can see what it affected.
    m_caret.Select(range.offset, range.length, m_buffer.Length());
    AfterChange(oldCaret, wasModified);
    EnsureCaretVisible();
}

// The view is refreshed even if the offset stays the same, since the nibble or the selection may
// have changed; the parent is notified only of a new offset.
void CNibblestoneWnd::MoveCaret(std::uint64_t offset, bool extend, int nibble) {
    const std::uint64_t oldCaret = m_caret.Offset();
    m_caret.MoveTo(offset, m_buffer.Length(), extend, nibble);
    AfterChange(oldCaret, m_buffer.IsModified());
    EnsureCaretVisible();
}

// Reports nothing itself. After true the caller must place the caret and call AfterChange; after
// false it leaves both alone.
bool CNibblestoneWnd::Edit(std::uint64_t offset, std::uint64_t removeLength, const QByteArray& bytes,
                           bool joinLast) {
    return m_buffer.Replace(offset, removeLength, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()), joinLast);
}

// Dropping the half-typed state here means that a digit typed after a click, a move or an undo
// starts an undo step of its own. The notifications go last because the parent answers them by
// asking for values, which must be up to date by then.
void CNibblestoneWnd::AfterChange(std::uint64_t oldCaret, bool wasModified) {
    m_bByteHalfTyped = false;
    UpdateScrollBars();
    viewport()->update();
    if (m_caret.Offset() != oldCaret) Notify(HXN_POSCHANGED);
    if (m_buffer.IsModified() != wasModified) Notify(HXN_MODIFIED);
}

void CNibblestoneWnd::Notify(std::int32_t code) {
    platform::NMHDR header{this, platform::GetWindowId(this), code};
    platform::SendNotify(header);
}

void CNibblestoneWnd::ToggleInsertMode() {
    m_bInsertMode = !m_bInsertMode;
    Notify(HXN_INSERTMODE);
}

std::uint8_t CNibblestoneWnd::ByteAt(std::uint64_t offset) {
    std::uint8_t byte = 0;
    m_buffer.Read(offset, &byte, 1);
    return byte;
}

// A selection is replaced by what is typed.
void CNibblestoneWnd::TypeHexDigit(int digit) {
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    const std::uint64_t at = m_caret.HasSelection() ? m_caret.SelectionStart() : m_caret.Offset();
    const bool atEnd = at >= m_buffer.Length();
    // The second digit replaces in insert mode too, because the first one has already inserted the
    // byte that it completes.
    const bool replacing = m_caret.HasSelection() || (!m_bInsertMode && !atEnd) || m_caret.Nibble() == 1;
    const std::uint8_t old = replacing && !m_caret.HasSelection() && !atEnd ? ByteAt(at) : 0;
    const bool high = m_caret.HasSelection() || m_caret.Nibble() == 0;
    // Over 0x3C, typing A gives 0xAC and then 5 gives 0xA5. Where a new byte is inserted, or a
    // selection is replaced, old is 0, so the A gives 0xA0 first.
    const auto value = static_cast<char>(high ? (digit << 4) | (old & 0x0F) : (old & 0xF0) | digit);
    const std::uint64_t removed =
        m_caret.HasSelection() ? m_caret.SelectionLength() : (replacing && !atEnd ? 1 : 0);
    // The second digit completes the byte the first one changed: one step to undo.
    if (!Edit(at, removed, QByteArray(1, value), !high && m_bByteHalfTyped)) return;
    // After the first digit the caret stays on the byte, at its second nibble; only the second
    // digit moves it on.
    if (high)
        m_caret.MoveTo(at, m_buffer.Length(), false, 1);
    else
        m_caret.MoveTo(at + 1, m_buffer.Length(), false, 0);
    AfterChange(oldCaret, wasModified);
    // Must follow AfterChange, which clears the flag; set earlier, it would be lost and the two
    // digits would take two undo steps.
    m_bByteHalfTyped = high;
    EnsureCaretVisible();
}

void CNibblestoneWnd::TypeCharacter(std::uint8_t byte) {
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    const std::uint64_t at = m_caret.HasSelection() ? m_caret.SelectionStart() : m_caret.Offset();
    std::uint64_t removed = m_caret.HasSelection() ? m_caret.SelectionLength() : 0;
    // Overwrite mode replaces one byte, but at the data's end there is none to replace, so the
    // character is appended as in insert mode.
    if (!m_caret.HasSelection() && !m_bInsertMode && at < m_buffer.Length()) removed = 1;
    if (!Edit(at, removed, QByteArray(1, static_cast<char>(byte)))) return;
    m_caret.MoveTo(at + 1, m_buffer.Length(), false);
    AfterChange(oldCaret, wasModified);
    EnsureCaretVisible();
}

void CNibblestoneWnd::DeleteBytes(bool backwards) {
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    // Without a selection the length is 0 and the start is taken to be the caret's offset. With
    // one, the whole selection goes, whichever key was pressed.
    std::uint64_t at = m_caret.SelectionStart();
    std::uint64_t count = m_caret.SelectionLength();
    if (count == 0) {
        // Backspace at offset 0 has nothing before it, and at - 1 would wrap to a huge offset.
        if (backwards && at == 0) return;
        if (!backwards && at >= m_buffer.Length()) return;
        // At offset 5, Backspace erases byte 4 and leaves the caret at 4, while Delete erases byte
        // 5 and the caret stays. Overwrite mode makes no difference: the data gets shorter.
        at = backwards ? at - 1 : at;
        count = 1;
    }
    if (!m_buffer.Erase(at, count)) return;
    m_caret.MoveTo(at, m_buffer.Length(), false);
    AfterChange(oldCaret, wasModified);
    EnsureCaretVisible();
}

int CNibblestoneWnd::Copy(bool cut) {
    if (!m_caret.HasSelection()) return 1;
    const std::uint64_t count = m_caret.SelectionLength();
    // Tested before the allocation below, so a huge selection costs no memory.
    if (count > static_cast<std::uint64_t>(kClipboardLimit)) {
        platform::MessageBox(TooLargeForClipboard(count).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return 1;
    }
    QByteArray bytes(static_cast<qsizetype>(count), '\0');
    const std::size_t got =
        m_buffer.Read(m_caret.SelectionStart(), reinterpret_cast<std::uint8_t*>(bytes.data()),
                      static_cast<std::size_t>(count));
    // A partly read selection is given up whole: the clipboard keeps its contents and a cut
    // deletes nothing.
    if (got < count) {
        platform::MessageBox(m_buffer.ReadProblem() + " Nothing was copied.", nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return 1;
    }
    // The clipboard takes ownership of the data, hence release. The caret's column is passed along
    // because it influences what is offered.
    QApplication::clipboard()->setMimeData(MakeClipboardData(bytes, m_caret.Column()).release());
    // Deletes only once the clipboard has been given the bytes. The direction does not matter, as
    // a selection exists.
    if (cut) DeleteBytes(false);
    return 0;
}

// Checked at every idle moment, so the clipboard's text is measured, not converted.
bool CNibblestoneWnd::CanPaste() const {
    const qsizetype size = ClipboardSizeEstimate(QApplication::clipboard()->mimeData());
    const std::uint64_t removed = m_caret.SelectionLength();
    // Reckons with the longest result, that of inserting; overwriting can never end up longer than
    // that.
    return size <= kClipboardLimit &&
           m_buffer.Length() - removed + static_cast<std::uint64_t>(size) < CHexBuffer::kLengthLimit;
}

// Overwrite mode writes over as many bytes as it pastes, insert mode inserts; a selection is
// replaced either way.
int CNibblestoneWnd::Paste() {
    const std::optional<QByteArray> bytes =
        ClipboardBytes(QApplication::clipboard()->mimeData(), m_caret.Column());
    if (!bytes) return 1;
    if (bytes->size() > kClipboardLimit) {
        platform::MessageBox(TooLargeForClipboard(static_cast<std::uint64_t>(bytes->size())).toStdString(),
                             nullptr, platform::MB_OK | platform::MB_ICONWARNING);
        return 1;
    }
    const bool wasModified = m_buffer.IsModified();
    const std::uint64_t oldCaret = m_caret.Offset();
    const std::uint64_t at = m_caret.SelectionStart();
    std::uint64_t removed = m_caret.SelectionLength();
    // Overwriting stops at the data's end and the rest is appended: with 10 bytes, the caret at 8
    // and 5 bytes pasted, 2 are replaced and the length becomes 13.
    if (removed == 0 && !m_bInsertMode)
        removed = std::min<std::uint64_t>(static_cast<std::uint64_t>(bytes->size()), m_buffer.Length() - at);
    if (!Edit(at, removed, *bytes)) return 1;
    m_caret.MoveTo(at + static_cast<std::uint64_t>(bytes->size()), m_buffer.Length(), false);
    AfterChange(oldCaret, wasModified);
    EnsureCaretVisible();
    return 0;
}

}  // namespace nibblestone
