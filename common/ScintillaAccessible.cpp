/*
 * Presents a Scintilla view to screen readers as editable text. Qt counts in character offsets
 * while Scintilla counts in byte positions of UTF-8 text, so offsets coming in pass through
 * PositionOf and positions going out through OffsetOf, both answered by the CScintillaOffsets that
 * the view's events object supplies. UseScintillaAccessible has to be called on a view first: it
 * installs the factory and creates that events object, without which the factory declines the
 * view. The text itself is not kept here but asked of the view on each call.
 */
#include "common/ScintillaAccessible.h"

#include <algorithm>
#include <mutex>

#include "common/ScintillaAccessibleEvents.h"
#include "common/ScintillaOffsets.h"
#include "platform/TextPieces.h"

namespace common {
namespace {

using Sci = QsciScintillaBase;

// Qt offers objects of every kind to an installed factory. Returning nullptr for anything but a
// prepared Scintilla view lets Qt go on to its other ways of finding an interface.
QAccessibleInterface* ScintillaAccessibleFactory(const QString&, QObject* object) {
    auto* view = qobject_cast<QsciScintillaBase*>(object);
    if (!view) return nullptr;
    auto* events = view->findChild<CScintillaAccessibleEvents*>(QString(), Qt::FindDirectChildrenOnly);
    return events ? new CScintillaAccessible(*view, events->Offsets()) : nullptr;
}

}  // namespace

// Call it once for each view. The factory is installed a single time per process, but every call
// creates another events object, which the factory looks for among the view's direct children.
void UseScintillaAccessible(QsciScintillaBase& view) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(ScintillaAccessibleFactory); });
    new CScintillaAccessibleEvents(view);
}

// The role stays EditableText for a read-only view too; state() and interface_cast() make the
// difference known.
CScintillaAccessible::CScintillaAccessible(QsciScintillaBase& view, CScintillaOffsets& offsets)
    : QAccessibleWidget(&view, QAccessible::EditableText), m_offsets(offsets) {}

QsciScintillaBase& CScintillaAccessible::View() const {
    // The constructor accepts nothing but a QsciScintillaBase, so the widget can be cast without a
    // check.
    return *static_cast<QsciScintillaBase*>(widget());
}

long CScintillaAccessible::Send(unsigned message, unsigned long wParam, long lParam) const {
    return View().SendScintilla(message, wParam, lParam);
}

long CScintillaAccessible::PositionOf(int offset) const {
    return m_offsets.PositionOf(offset);
}

int CScintillaAccessible::OffsetOf(long position) const {
    return m_offsets.OffsetOf(position);
}

void* CScintillaAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    // Asked anew at each query, because a view can change between read-only and writable. While it
    // is read-only the request goes to the base class.
    if (type == QAccessible::EditableTextInterface && Send(Sci::SCI_GETREADONLY) == 0)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CScintillaAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    // The same question to Scintilla as in interface_cast, so the state reported and the interface
    // offered agree.
    state.readOnly = Send(Sci::SCI_GETREADONLY) != 0;
    state.editable = !state.readOnly;
    return state;
}

void CScintillaAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // For an unknown index or a bare caret both offsets stay 0.
    if (selectionIndex != 0 || selectionCount() == 0) return;
    *startOffset = OffsetOf(Send(Sci::SCI_GETSELECTIONSTART));
    *endOffset = OffsetOf(Send(Sci::SCI_GETSELECTIONEND));
}

int CScintillaAccessible::selectionCount() const {
    // A caret without a selection has equal start and end, so the count is 0 or 1.
    return Send(Sci::SCI_GETSELECTIONSTART) == Send(Sci::SCI_GETSELECTIONEND) ? 0 : 1;
}

// The view has one selection; a new one replaces it.
void CScintillaAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void CScintillaAccessible::removeSelection(int selectionIndex) {
    // Collapses the selection at the caret; the selected text itself stays.
    if (selectionIndex == 0)
        Send(Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(Send(Sci::SCI_GETCURRENTPOS)));
}

void CScintillaAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // SCI_SETSEL takes the anchor first and the caret second, so the caret lands on endOffset.
    Send(Sci::SCI_SETSEL, static_cast<unsigned long>(PositionOf(startOffset)), PositionOf(endOffset));
}

int CScintillaAccessible::cursorPosition() const {
    return OffsetOf(Send(Sci::SCI_GETCURRENTPOS));
}

void CScintillaAccessible::setCursorPosition(int position) {
    // Also drops any selection and scrolls the caret into view.
    Send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(PositionOf(position)));
}

QString CScintillaAccessible::text(int startOffset, int endOffset) const {
    const long start = PositionOf(startOffset);
    const long end = PositionOf(endOffset);
    // An empty or reversed range gives an empty string, and the length passed on below is above
    // zero.
    if (end <= start) return {};
    // The pointer leads into Scintilla's own buffer and holds only until the next call that may
    // change it, so the bytes are copied into a QString at once. Lengths are in bytes: for the
    // text "é", offsets 0 to 1 are positions 0 to 2.
    const auto* bytes = reinterpret_cast<const char*>(
        View().SendScintilla(Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    return bytes ? QString::fromUtf8(bytes, end - start) : QString();
}

void CScintillaAccessible::LineAt(int offset, int* start, int* end) const {
    // The end is the start of the next line, so the line break belongs to the line. For the last
    // line this asks for the start of a line one past it.
    const long line = m_offsets.LineOf(offset);
    *start = m_offsets.LineStart(line);
    *end = m_offsets.LineStart(line + 1);
}

void CScintillaAccessible::PieceAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start,
                                   int* end) const {
    int lineStart = 0;
    int lineEnd = 0;
    LineAt(offset, &lineStart, &lineEnd);
    // PieceOfLine sees only this line and works relative to its start. With a line from 10 to 20
    // and offset 13 it is asked about index 3; an answer of 2 to 6 becomes 12 to 16.
    const auto [first, second] =
        platform::PieceOfLine(text(lineStart, lineEnd), offset - lineStart, boundaryType);
    *start = lineStart + first;
    *end = lineStart + second;
}

void CScintillaAccessible::BoundsAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start,
                                    int* end) const {
    const int count = characterCount();
    // An offset outside the text is moved to the nearer end before anything is looked up.
    offset = std::clamp(offset, 0, count);
    switch (boundaryType) {
        case QAccessible::NoBoundary:
            *start = 0;
            *end = count;
            return;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            LineAt(offset, start, end);
            return;
        default:
            // No character follows the end of the text, so the smaller pieces are empty there:
            // with 5 characters, offset 9 gives 5 to 5. Lines are handled above and still have an
            // answer at that place.
            if (offset == count) {
                *start = *end = count;
                return;
            }
            PieceAt(offset, boundaryType, start, end);
    }
}

int CScintillaAccessible::characterCount() const {
    return m_offsets.CharacterCount();
}

QRect CScintillaAccessible::characterRect(int offset) const {
    const long position = PositionOf(offset);
    const long next = Send(Sci::SCI_POSITIONAFTER, static_cast<unsigned long>(position));
    const long line = Send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const auto x = static_cast<int>(Send(Sci::SCI_POINTXFROMPOSITION, 0, position));
    const auto y = static_cast<int>(Send(Sci::SCI_POINTYFROMPOSITION, 0, position));
    // The next position is on another line after a line's last character, and equal to this one at
    // the end of the text. In neither case does its x give a width, so that of a space is used.
    const bool sameLine =
        next > position && Send(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(next)) == line;
    const int width =
        sameLine
            ? static_cast<int>(Send(Sci::SCI_POINTXFROMPOSITION, 0, next)) - x
            : static_cast<int>(Send(Sci::SCI_TEXTWIDTH, Sci::STYLE_DEFAULT, reinterpret_cast<long>(" ")));
    const auto height = static_cast<int>(Send(Sci::SCI_TEXTHEIGHT, static_cast<unsigned long>(line)));
    // Scintilla's points are relative to the viewport, while accessibility wants screen
    // coordinates. On a wrapped line the next character may lie further left, at x 0 after x 40;
    // the width of -40 is then raised to 1.
    return QRect(View().viewport()->mapToGlobal(QPoint(x, y)), QSize(std::max(width, 1), height));
}

int CScintillaAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = View().viewport()->mapFromGlobal(point);
    const long position =
        Send(Sci::SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(local.x()), local.y());
    // The CLOSE form of the message answers -1 when no character is near the point, which is
    // passed on and not converted.
    return position < 0 ? -1 : OffsetOf(position);
}

void CScintillaAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The second position has priority when the range does not fit the window, so the start is
    // what stays visible.
    Send(Sci::SCI_SCROLLRANGE, static_cast<unsigned long>(PositionOf(endIndex)), PositionOf(startIndex));
}

// The text carries no attributes a screen reader reads out: one empty run over all of it.
QString CScintillaAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void CScintillaAccessible::deleteText(int startOffset, int endOffset) {
    const long start = PositionOf(startOffset);
    const long end = PositionOf(endOffset);
    // Scintilla wants a start and a length in bytes, not two ends; an empty or reversed range
    // deletes nothing.
    if (end > start) Send(Sci::SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
}

void CScintillaAccessible::insertText(int offset, const QString& text) {
    // Kept in a variable so that the bytes live until the message has returned. QByteArray ends
    // them with the zero byte SCI_INSERTTEXT relies on.
    const QByteArray bytes = text.toUtf8();
    View().SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(PositionOf(offset)),
                         bytes.constData());
}

void CScintillaAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Both offsets are converted before the text changes, since the replacement shifts the
    // positions after it. Working on the target needs no selection, so the user's is not used for
    // the edit.
    Send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(PositionOf(startOffset)), PositionOf(endOffset));
    // The size is in bytes: "né" counts 3. An empty text deletes the range, and an empty range
    // makes this an insertion.
    View().SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

}  // namespace common
