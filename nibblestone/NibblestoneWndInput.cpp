// The hex window's keyboard and mouse: caret moves and selection, typing in both columns, Insert,
// Tab and Ctrl+Y.
#include <QKeyEvent>
#include <QMouseEvent>

#include "nibblestone/NibblestoneWnd.h"

namespace nibblestone {
namespace {

constexpr std::uint64_t kRow = CHexLayout::kBytesPerRow;

// Gives -1 for anything but a single hex digit, including the empty text of keys that produce
// none; both c and C give 12.
int HexDigitValue(const QString& text) {
    if (text.size() != 1) return -1;
    const char16_t c = text[0].unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<std::uint8_t> PrintableAscii(const QString& text) {
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() >= 0x7F) return std::nullopt;
    return static_cast<std::uint8_t>(text[0].unicode());
}

// Stops at 0, because an unsigned subtraction would wrap: going back 16 from 5 gives 0.
std::uint64_t Back(std::uint64_t offset, std::uint64_t by) {
    return offset > by ? offset - by : 0;
}

}  // namespace

// Handles the keys that move the caret, with Shift extending the selection for each of them. False
// means that the key was not one of these and nothing was changed.
bool CNibblestoneWnd::MoveByKey(const QKeyEvent& event) {
    const std::uint64_t caret = m_caret.Offset();
    const std::uint64_t length = m_buffer.Length();
    const bool control = event.modifiers() & Qt::ControlModifier;
    const auto page = static_cast<std::uint64_t>(VisibleRows()) * kRow;
    std::uint64_t target = caret;
    switch (event.key()) {
        case Qt::Key_Left:
            target = Back(caret, 1);
            break;
        case Qt::Key_Right:
            target = caret + 1;
            break;
        case Qt::Key_Up:
            // In the first row Up leaves the caret where it is instead of jumping to 0, which
            // would lose its place in the row. Down does the same when the data ends less than a
            // row further on.
            target = caret >= kRow ? caret - kRow : caret;
            break;
        case Qt::Key_Down:
            target = caret + kRow <= length ? caret + kRow : caret;
            break;
        case Qt::Key_PageUp:
            target = Back(caret, page);
            // The view moves by as many rows as the caret, so the caret keeps its height on the
            // screen unless an end is reached. This comes before MoveCaret, which on its own would
            // scroll just far enough to show it.
            ScrollToRow(Back(m_topRow, static_cast<std::uint64_t>(VisibleRows())));
            break;
        case Qt::Key_PageDown:
            target = std::min(caret + page, length);
            ScrollToRow(m_topRow + static_cast<std::uint64_t>(VisibleRows()));
            break;
        case Qt::Key_Home:
            target = control ? 0 : caret - caret % kRow;
            break;
        case Qt::Key_End:
            // With rows of 16 bytes, a caret at 37 goes to 47, the row's last byte. If the data
            // ends sooner it goes to the length, just after the last byte; Home would go to 32.
            target = control ? length : std::min(caret - caret % kRow + kRow - 1, length);
            break;
        default:
            return false;
    }
    MoveCaret(target, event.modifiers() & Qt::ShiftModifier);
    return true;
}

// Qt asks this before it delivers Tab as a key press; false keeps the focus here, so keyPressEvent
// receives Tab and can switch columns.
bool CNibblestoneWnd::focusNextPrevChild(bool) {
    return false;
}

void CNibblestoneWnd::keyPressEvent(QKeyEvent* event) {
    if (MoveByKey(*event)) return;
    const Qt::KeyboardModifiers commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // The offset stays, so the parent is not told; a repaint is enough to swap the solid
            // caret and the outline.
            m_caret.SetColumn(m_caret.Column() == HexColumn::Hex ? HexColumn::Text : HexColumn::Hex);
            viewport()->update();
            return;
        case Qt::Key_Insert:
            // With Ctrl, Alt or Meta the key goes on to the base class below. Shift is not among
            // these modifiers, so it makes no difference here.
            if (event->modifiers() & commandModifiers) break;
            ToggleInsertMode();
            viewport()->update();
            return;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            if (event->modifiers() & commandModifiers) break;
            DeleteBytes(event->key() == Qt::Key_Backspace);
            return;
        case Qt::Key_Y:
            // The menus show Ctrl+Y beside Redo, but no accelerator carries it.
            if (event->modifiers() != Qt::ControlModifier) break;
            ApplyUndo(true);
            return;
        default:
            break;
    }
    // Keeps shortcuts from being typed as data, while Shift is let through for capitals and
    // symbols.
    if (!(event->modifiers() & commandModifiers)) {
        if (m_caret.Column() == HexColumn::Hex) {
            if (const int digit = HexDigitValue(event->text()); digit >= 0) {
                TypeHexDigit(digit);
                return;
            }
        } else if (const std::optional<std::uint8_t> byte = PrintableAscii(event->text())) {
            TypeCharacter(*byte);
            return;
        }
    }
    // Also reached by characters that the column does not accept, such as G in the hex column.
    QAbstractScrollArea::keyPressEvent(event);
}

// A right press outside the selection moves the caret there first, so the context menu's commands
// act where the user clicked.
void CNibblestoneWnd::mousePressEvent(QMouseEvent* event) {
    const std::optional<CHexLayout::Hit> hit = HitAt(event->position().toPoint());
    if (!hit) return;
    if (event->button() == Qt::RightButton) {
        // Keeps the selection, so that the context menu can act on it.
        if (m_caret.IsSelected(hit->offset)) return;
        m_caret.SetColumn(hit->column);
        MoveCaret(hit->offset, false);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // Set before MoveCaret, whose repaint then shows the caret in the column that was clicked.
    m_caret.SetColumn(hit->column);
    // Shift extends the selection to the click. A nibble is passed only for the hex column, since
    // a character has no halves to point at.
    MoveCaret(hit->offset, event->modifiers() & Qt::ShiftModifier,
              hit->column == HexColumn::Hex ? hit->nibble : 0);
}

// Dragging forward selects the byte under the pointer too.
void CNibblestoneWnd::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the set of buttons held down is tested.
    if (!(event->buttons() & Qt::LeftButton)) return;
    const std::optional<CHexLayout::Hit> hit = HitAt(event->position().toPoint());
    if (!hit) return;
    // With the anchor at 4, pointing at byte 6 gives target 7 and selects 4 to 6; pointing at byte
    // 2 gives target 2 and selects 2 and 3. On the anchor's own byte the target is 5, which
    // selects that byte.
    const std::uint64_t target = hit->offset >= m_caret.Anchor() ? hit->offset + 1 : hit->offset;
    MoveCaret(target, true);
}

void CNibblestoneWnd::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The solid caret and the highlight colour depend on the focus, so gaining it, like losing it
    // below, needs a repaint.
    viewport()->update();
}

void CNibblestoneWnd::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

}  // namespace nibblestone
