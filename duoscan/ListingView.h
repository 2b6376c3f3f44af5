#pragma once
// What one "CompareWin" window shows: the listing as a grid of fixed-width cells, one
// colour-marked row per line, scrolled by the window's bars, with the caret and selection of its
// CListingSelection painted over it, the mouse's auto-scroll and copying.
#include "duoscan/Listing.h"
#include "duoscan/ListingCharacters.h"
#include "duoscan/ListingSelection.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <Qt>
#include <string>

class QPainter;

namespace duoscan {

class CCompareWindow;

enum ScrollRequest {
    SCROLL_LINE_BACK,  // line up, line left
    SCROLL_LINE_FORWARD,
    SCROLL_PAGE_BACK,
    SCROLL_PAGE_FORWARD,
    SCROLL_THUMB,  // thumb position and thumb track
    SCROLL_START,  // top, left end
    SCROLL_END,    // bottom, right end
    SCROLL_OTHER,  // end of scroll
};

class CListingView {
public:
    explicit CListingView(CCompareWindow& window);

    // Shows the listing at path from its top; false (nothing changed) when it cannot be read.
    bool Load(const std::string& path);
    bool HasSelection() const { return m_selection.HasSelection(); }
    void Copy();
    void SelectAll();

    void Paint(QPainter& painter, const QRect& area);
    void Size(int width, int height);
    void FocusIn();
    void FocusOut();
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void VScroll(ScrollRequest request, int64_t thumb = 0);
    void HScroll(ScrollRequest request, int64_t thumb = 0);
    void MouseDown(QPoint point);
    void MouseMove(QPoint point);
    void MouseUp();
    void AutoScroll();
    void Wheel(bool awayFromUser);

    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int64_t TopLine() const { return m_topLine; }
    int64_t FirstColumn() const { return m_firstColumn; }
    int64_t LineCount() const { return m_listing.LineCount(); }
    ListingPosition Caret() const { return m_selection.Caret(); }
    ListingPosition Anchor() const { return m_selection.Anchor(); }
    ListingPosition End() const { return m_selection.End(); }
    bool IsAutoScrolling() const { return m_autoScroll.isActive(); }
    // Character offsets of the listing, for its accessible object.
    CListingCharacters& Characters() { return m_characters; }
    // Puts the caret at a position a screen reader asked for, dropping the selection.
    void SetCaret(ListingPosition to);

private:
    int64_t VisibleLines() const { return m_cellHeight ? m_clientHeight / m_cellHeight : 0; }
    int64_t VisibleColumns() const;
    int64_t HorizontalMaximum() const;
    void UpdateScrollBars();
    void Reset();

    void PaintRow(QPainter& painter, int64_t line);
    void PaintSelection(QPainter& painter, int64_t line, const QByteArray& prepared, int y);
    void PaintCaret(QPainter& painter);
    QRect RowRect(int64_t line) const;
    void RepaintRows(int64_t fromLine, int64_t toLine);
    void RepaintCaret();

    void MoveCaret(ListingPosition to);
    void CaretToLine(ListingPosition to);
    void MoveCaretByKey(int key, bool ctrl);

    ListingPosition MapPoint(QPoint point);
    void StartAutoScroll(int direction);
    void StopAutoScroll();

    CCompareWindow& m_window;
    CListing m_listing;
    QFont m_font;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int64_t m_topLine = 0;
    int64_t m_firstColumn = 0;
    int64_t m_paintWidth = 0;  // cells a row paints: client width / cell width + 4

    CListingSelection m_selection{m_listing};
    CListingCharacters m_characters{m_listing};
    bool m_hasCaret = false;    // between focus gained and lost
    bool m_caretShown = false;  // from the first caret move on
    QTimer m_autoScroll;
    int m_autoScrollDirection = 0;  // -1 up, 0 none, 1 down
};

}  // namespace duoscan
