/*
 * Answers Qt's accessibility queries about a comparison window from the window's view, keeping no
 * text or offsets of its own. A factory creates the object for such a window. Qt speaks in
 * character offsets while the view holds lines and byte columns, so the text methods convert
 * through CListingCharacters. ReportListingCaret works the other way: it announces the caret and
 * selection to Qt, and a screen reader may then query the object.
 */
#include "duoscan/ListingAccessible.h"

#include "duoscan/CompareWindow.h"
#include "platform/ScreenReader.h"
#include "platform/TextPieces.h"

#include <QAccessibleEvent>
#include <algorithm>
#include <climits>
#include <mutex>

namespace duoscan {
namespace {

// Qt counts characters in int.
int Clamped(int64_t offset) {
    // Offsets beyond INT_MAX all become INT_MAX, so a huge listing is cut short for the reader
    // instead of wrapping to negative offsets.
    return static_cast<int>(std::min<int64_t>(offset, INT_MAX));
}

QAccessibleInterface* ListingAccessibleFactory(const QString&, QObject* object) {
    auto* window = dynamic_cast<CCompareWindow*>(object);
    // Returning nullptr leaves the object to Qt's other factories.
    return window ? new CListingAccessible(*window) : nullptr;
}

}  // namespace

void InstallListingAccessible() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(ListingAccessibleFactory); });
}

void ReportListingCaret(CCompareWindow& window) {
    // Turning back here also spares the cost of the offsets: the first one asked for can make
    // CListingCharacters read every line of the listing.
    if (!platform::CScreenReader::Instance().IsOn()) return;
    CListingView& view = window.View();
    const int caret = Clamped(view.Characters().OffsetOf(view.Caret()));
    if (view.HasSelection()) {
        const int anchor = Clamped(view.Characters().OffsetOf(view.Anchor()));
        const int end = Clamped(view.Characters().OffsetOf(view.End()));
        QAccessibleTextSelectionEvent event(&window, std::min(anchor, end), std::max(anchor, end));
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleTextCursorEvent event(&window, caret);
    QAccessible::updateAccessibility(&event);
}

CListingAccessible::CListingAccessible(CCompareWindow& window)
    : QAccessibleWidget(&window, QAccessible::EditableText) {}

CCompareWindow& CListingAccessible::Window() const {
    // The constructor takes only a CCompareWindow and hands it to the base, so the cast holds.
    return *static_cast<CCompareWindow*>(widget());
}

CListingView& CListingAccessible::View() const {
    return Window().View();
}

CListingCharacters& CListingAccessible::Characters() const {
    return View().Characters();
}

void* CListingAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast picks the text interface's part of the object; with several base classes, a plain
    // pointer to this could lead to another part.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CListingAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // The role is EditableText, so this state is what tells a reader that the text cannot be
    // changed.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void CListingAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !View().HasSelection()) return;
    // After selecting backwards the end lies before the anchor: anchor 8 and end 5 give the range
    // 5 to 9, if the text is that long.
    const int anchor = Clamped(Characters().OffsetOf(View().Anchor()));
    const int end = Clamped(Characters().OffsetOf(View().End()));
    *startOffset = std::min(anchor, end);
    // The selection takes the cell at its end.
    *endOffset = std::min(std::max(anchor, end) + 1, characterCount());
}

int CListingAccessible::selectionCount() const {
    return View().HasSelection() ? 1 : 0;
}

int CListingAccessible::cursorPosition() const {
    return Clamped(Characters().OffsetOf(View().Caret()));
}

void CListingAccessible::setCursorPosition(int position) {
    View().SetCaret(Characters().PositionOf(position));
}

QString CListingAccessible::text(int startOffset, int endOffset) const {
    CListingCharacters& characters = Characters();
    endOffset = std::min(endOffset, characterCount());
    QString text;
    // With lines "ab" and "cd", each closed by an LF, offsets 1 to 5 take "b" and its LF from the
    // first line and "cd" from the second.
    for (int64_t line = characters.LineOf(startOffset); startOffset < endOffset; ++line) {
        const int64_t lineStart = characters.LineStart(line);
        const int64_t lineEnd = characters.LineStart(line + 1);
        // Past the last line LineStart stays at the total, so a line without characters ends the
        // loop rather than letting it run on.
        if (lineEnd <= lineStart) break;
        const auto from = static_cast<int>(startOffset - lineStart);
        const auto to = static_cast<int>(std::min<int64_t>(endOffset, lineEnd) - lineStart);
        text += platform::CharacterSlice(characters.LineText(line), from, to);
        startOffset = Clamped(lineEnd);
    }
    return text;
}

void CListingAccessible::BoundsAt(int offset, QAccessible::TextBoundaryType boundaryType, int* start,
                                  int* end) const {
    const int count = characterCount();
    // The count itself is accepted as the place after the last character, and LineOf puts it on
    // the last line.
    offset = std::clamp(offset, 0, count);
    CListingCharacters& characters = Characters();
    const int64_t line = characters.LineOf(offset);
    const int lineStart = Clamped(characters.LineStart(line));
    switch (boundaryType) {
        case QAccessible::NoBoundary:
            *start = 0;
            *end = count;
            return;
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            *start = lineStart;
            *end = Clamped(characters.LineStart(line + 1));
            return;
        default: {
            // PieceOfLine sees one line only and works in offsets from its start, hence the
            // subtraction here and the additions below.
            const auto [first, second] =
                platform::PieceOfLine(characters.LineText(line), offset - lineStart, boundaryType);
            *start = lineStart + first;
            *end = lineStart + second;
        }
    }
}

int CListingAccessible::characterCount() const {
    return Clamped(Characters().Count());
}

// Each byte column is a cell of the grid.
QRect CListingAccessible::characterRect(int offset) const {
    const ListingPosition position = Characters().PositionOf(offset);
    const CListingView& view = View();
    // Scrolling is taken off first: column 12 with first column 10 and cells 8 wide gives x = 16.
    // Cells scrolled out to the left or the top get negative coordinates.
    const QPoint topLeft(static_cast<int>((position.column - view.FirstColumn()) * view.CellWidth()),
                         static_cast<int>((position.line - view.TopLine()) * view.CellHeight()));
    return QRect(Window().viewport()->mapToGlobal(topLeft), QSize(view.CellWidth(), view.CellHeight()));
}

int CListingAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = Window().viewport()->mapFromGlobal(point);
    const CListingView& view = View();
    // Negative coordinates must go before the division, as -3 / 8 is 0 and would pass for the
    // first column.
    if (local.x() < 0 || local.y() < 0 || view.CellWidth() == 0 || view.CellHeight() == 0) return -1;
    const int64_t line = view.TopLine() + local.y() / view.CellHeight();
    if (line >= view.LineCount()) return -1;
    const int64_t column = view.FirstColumn() + local.x() / view.CellWidth();
    const int64_t offset = Characters().OffsetOf({column, line});
    // Right of a last line "ab" with no LF, OffsetOf gives the place after the b; the minimum
    // brings it back to the b itself.
    return Clamped(std::min(offset, Characters().LineStart(line + 1) - 1));
}

// The listing carries no attributes a screen reader reads out: one empty run over all of it.
QString CListingAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

}  // namespace duoscan
