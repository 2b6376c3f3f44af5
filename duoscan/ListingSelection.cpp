/*
 * Keeps an anchor, an end and a caret and works out from them which columns of a line are
 * selected. Up, Down, Left, Right and LineEnd compute a new place from the caret but do not store
 * it. A key move is framed by BeginKeyMove, which fixes the anchor, and EndKeyMove, which carries
 * the end to the moved caret. With the mouse, Press must come before Drag.
 */
#include "duoscan/ListingSelection.h"

#include <algorithm>

namespace duoscan {
namespace {

bool Before(const ListingPosition& a, const ListingPosition& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

}  // namespace

void CListingSelection::Reset() {
    m_mouseSelecting = false;
    m_keyboardSelecting = false;
    m_anchor = m_end = ListingPosition{};
    m_caret = ListingPosition{0, 0};
}

bool CListingSelection::HasSelection() const {
    // An anchor and an end at the same place select nothing, although the end's cell otherwise
    // counts; so a plain click leaves no selection.
    return m_anchor.IsSet() && m_end.IsSet() && !(m_anchor == m_end);
}

std::pair<ListingPosition, ListingPosition> CListingSelection::Ordered() const {
    return Before(m_end, m_anchor) ? std::pair{m_end, m_anchor} : std::pair{m_anchor, m_end};
}

std::pair<int64_t, int64_t> CListingSelection::SelectedColumns(int64_t line) {
    if (!HasSelection()) return {0, 0};
    const auto [start, stop] = Ordered();
    if (line < start.line || line > stop.line) return {0, 0};
    const int64_t from = line == start.line ? start.column : 0;
    // The last line includes the cell under its end; the others run to their visible end.
    const int64_t to = line == stop.line ? stop.column + 1 : m_lines.VisibleLength(line);
    return {from, to};
}

void CListingSelection::SelectAll() {
    if (m_lines.LineCount() == 0) return;
    const int64_t last = m_lines.LineCount() - 1;
    m_anchor = ListingPosition{0, 0};
    m_end = ListingPosition{m_lines.VisibleLength(last), last};
}

ListingPosition CListingSelection::Up() {
    if (m_caret.line <= 0) return m_caret;
    const int64_t line = m_caret.line - 1;
    return {std::min(m_caret.column, m_lines.VisibleLength(line)), line};
}

ListingPosition CListingSelection::Down() {
    if (m_caret.line >= m_lines.LineCount() - 1) return m_caret;
    const int64_t line = m_caret.line + 1;
    return {std::min(m_caret.column, m_lines.VisibleLength(line)), line};
}

ListingPosition CListingSelection::Left() {
    if (m_caret.column > 0) return {m_caret.column - 1, m_caret.line};
    if (m_caret.line <= 0) return m_caret;
    return {m_lines.VisibleLength(m_caret.line - 1), m_caret.line - 1};
}

ListingPosition CListingSelection::Right() {
    if (m_caret.column < m_lines.VisibleLength(m_caret.line)) return {m_caret.column + 1, m_caret.line};
    if (m_caret.line >= m_lines.LineCount() - 1) return m_caret;
    return {0, m_caret.line + 1};
}

ListingPosition CListingSelection::LineEnd(bool toEnd) {
    const int64_t line = toEnd ? m_lines.LineCount() - 1 : m_caret.line;
    return {m_lines.VisibleLength(line), line};
}

// Must run before the caret moves, since the first move with shift takes the caret's present place
// as the anchor; later ones keep it. True means that a selection was dropped.
bool CListingSelection::BeginKeyMove(bool shift) {
    if (HasSelection() && !shift) {
        m_anchor = m_end = ListingPosition{};
        m_keyboardSelecting = false;
        return true;
    }
    if (!m_keyboardSelecting && shift) {
        m_anchor = m_end = m_caret;
        m_keyboardSelecting = true;
    }
    return false;
}

bool CListingSelection::EndKeyMove() {
    if (!m_keyboardSelecting) return false;
    m_end = m_caret;
    return true;
}

void CListingSelection::Press(ListingPosition at) {
    m_anchor = m_end = at;
    m_mouseSelecting = true;
    m_keyboardSelecting = false;
    m_caret = at;
}

void CListingSelection::Drag(ListingPosition to) {
    if (!m_mouseSelecting) return;
    // Shift and a key go on from a mouse selection's anchor.
    m_keyboardSelecting = true;
    m_end = m_caret = to;
}

void CListingSelection::StepEndLine(int direction) {
    const int64_t line = m_end.line + direction;
    // For a listing without lines the upper bound would be -1, below the lower one, which
    // std::clamp does not allow; the inner maximum keeps it at 0. The column stays as it is, even
    // on a shorter line.
    m_end.line = std::clamp<int64_t>(line, 0, std::max<int64_t>(0, m_lines.LineCount() - 1));
    m_caret = m_end;
}

}  // namespace duoscan
