#pragma once
// The caret and the selection of a listing window, apart from painting and scrolling: where the
// caret goes on each key, how keyboard and mouse selections grow, and which columns of a line are
// selected. Positions are (column, line): a byte of the listing line and a 0-based line.
#include <cstdint>
#include <utility>

namespace duoscan {

struct ListingPosition {
    int64_t column = -1;
    int64_t line = -1;
    bool IsSet() const { return column >= 0 && line >= 0; }
    bool operator==(const ListingPosition&) const = default;
};

// What the caret needs to know of the listing's lines.
class CListingLines {
public:
    virtual int64_t LineCount() const = 0;
    // Bytes of the line without its CR and LF.
    virtual int64_t VisibleLength(int64_t line) = 0;

protected:
    ~CListingLines() = default;
};

class CListingSelection {
public:
    explicit CListingSelection(CListingLines& lines) : m_lines(lines) {}

    // A new listing: the caret at the top, nothing selected.
    void Reset();

    ListingPosition Caret() const { return m_caret; }
    ListingPosition Anchor() const { return m_anchor; }
    ListingPosition End() const { return m_end; }
    bool HasSelection() const;
    // Anchor and end, the earlier first.
    std::pair<ListingPosition, ListingPosition> Ordered() const;
    // The columns [first, second) of the line that the selection covers; empty when none.
    std::pair<int64_t, int64_t> SelectedColumns(int64_t line);
    void SelectAll();

    void MoveCaret(ListingPosition to) { m_caret = to; }
    // Where the caret goes on a key; Left and Right wrap to the neighbouring line's end or start.
    ListingPosition Left();
    ListingPosition Right();
    ListingPosition Up();
    ListingPosition Down();
    // End of the caret's line, or with toEnd the end of the listing.
    ListingPosition LineEnd(bool toEnd);

    // Before a caret key: without Shift a selection is dropped (true: it was), with Shift one
    // starts at the caret unless the keys already extend one.
    bool BeginKeyMove(bool shift);
    // After the caret moved: the selection's end follows it while the keys extend one (true).
    bool EndKeyMove();

    // A press starts a mouse selection at the position; drags move its end and the caret.
    void Press(ListingPosition at);
    bool IsMouseSelecting() const { return m_mouseSelecting; }
    void Drag(ListingPosition to);
    void Release() { m_mouseSelecting = false; }
    // While the window scrolls itself during a drag, the end moves one line (direction -1 or 1).
    void StepEndLine(int direction);

private:
    CListingLines& m_lines;
    ListingPosition m_anchor;
    ListingPosition m_end;
    ListingPosition m_caret{0, 0};
    bool m_keyboardSelecting = false;
    bool m_mouseSelecting = false;
};

}  // namespace duoscan
