#pragma once
// The state and behaviour of one "CompareWin" window: the listing shown as a grid of fixed-width
// cells, one colour-marked row per line, with a caret, keyboard and mouse selection, scrolling
// and copying. Positions are (column, line): a byte of the listing line and a 0-based line.
#include "duoscan/CompareWin.h"
#include "duoscan/Listing.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <Qt>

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

struct ListingPosition {
    int64_t column = -1;
    int64_t line = -1;
    bool IsSet() const { return column >= 0 && line >= 0; }
    bool operator==(const ListingPosition&) const = default;
};

class CListingView {
public:
    explicit CListingView(CCompareWindow& window);

    platform::LRESULT Compare(const CompareRequest* request);
    bool HasSelection() const;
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
    ListingPosition Caret() const { return m_caret; }
    ListingPosition Anchor() const { return m_anchor; }
    ListingPosition End() const { return m_end; }
    bool IsAutoScrolling() const { return m_autoScroll.isActive(); }

private:
    int64_t VisibleLines() const { return m_cellHeight ? m_clientHeight / m_cellHeight : 0; }
    int64_t VisibleColumns() const;
    int64_t HorizontalMaximum() const;
    void UpdateScrollBars();
    void Reset();
    bool Load(const std::string& path);

    void PaintRow(QPainter& painter, int64_t line);
    void PaintSelection(QPainter& painter, int64_t line, const QByteArray& prepared, int y);
    void PaintCaret(QPainter& painter);
    QRect RowRect(int64_t line) const;
    void RepaintRows(int64_t fromLine, int64_t toLine);
    void RepaintCaret();

    void MoveCaret(ListingPosition to);
    void CaretLeft();
    void CaretRight();
    void CaretUp();
    void CaretDown();
    bool IsNavigationKey(int key) const;
    void BeforeKeyMove(bool shift);
    void AfterKeyMove(int64_t oldEndLine, bool pageMove);

    ListingPosition MapPoint(QPoint point);
    void StartAutoScroll(int direction);
    void StopAutoScroll();
    std::pair<ListingPosition, ListingPosition> Ordered() const;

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

    ListingPosition m_anchor;
    ListingPosition m_end;
    ListingPosition m_caret{0, 0};
    bool m_hasCaret = false;    // between focus gained and lost
    bool m_caretShown = false;  // from the first caret move on
    bool m_keyboardSelecting = false;
    bool m_mouseSelecting = false;
    QTimer m_autoScroll;
    int m_autoScrollDirection = 0;  // -1 up, 0 none, 1 down
};

}  // namespace duoscan
