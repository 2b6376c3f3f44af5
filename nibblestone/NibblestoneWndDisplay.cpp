// The hex window's display: layout from the font, painting the rows in sight, and the scroll bars
// (the vertical one scaled when the rows exceed its range).
#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include "nibblestone/HexPainter.h"
#include "nibblestone/NibblestoneWnd.h"
#include "nibblestone/ScrollMapping.h"

namespace nibblestone {
namespace {
constexpr std::uint64_t kRow = CHexLayout::kBytesPerRow;
// Where Go To puts a row that was out of sight: this fraction of the rows from the top.
constexpr int kScrollToFraction = 3;
}  // namespace

void CNibblestoneWnd::UpdateLayout() {
    m_layout.emplace(QFontMetrics(font(), viewport()));
    UpdateScrollBars();
    viewport()->update();
}

void CNibblestoneWnd::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Cell sizes come from the font, so the old layout would no longer match the text drawn.
    if (event->type() == QEvent::FontChange) UpdateLayout();
}

// Counts whole rows, and at least one, so that paging still moves in a window lower than a single
// row.
int CNibblestoneWnd::VisibleRows() const {
    return std::max(1, viewport()->height() / m_layout->LineHeight());
}

// The last row is the one the caret takes at the data's end.
std::uint64_t CNibblestoneWnd::MaxTopRow() const {
    // The extra row keeps the end position reachable: three full rows of data count as four, so
    // with three visible the top row can go to 1.
    const std::uint64_t rows = m_buffer.Length() / kRow + 1;
    const auto visible = static_cast<std::uint64_t>(VisibleRows());
    return rows > visible ? rows - visible : 0;
}

void CNibblestoneWnd::UpdateScrollBars() {
    // The data may have shrunk or the window grown since the last call, so the old top row can lie
    // too far down.
    m_topRow = std::min(m_topRow, MaxTopRow());
    const CScrollMapping mapping(MaxTopRow());
    // Changing the range or value below can call scrollContentsBy, which would take the top row
    // back from the bar. On a scaled bar one value stands for several rows, so the exact row would
    // be lost; the flag blocks that.
    m_bSettingScrollBar = true;
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, mapping.Maximum());
    vertical->setPageStep(mapping.IsScaled() ? std::max(1, mapping.Maximum() / 100) : VisibleRows());
    vertical->setSingleStep(1);
    vertical->setValue(mapping.ValueOf(m_topRow));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_layout->ContentWidth() - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(m_layout->CharWidth());
    m_bSettingScrollBar = false;
}

void CNibblestoneWnd::scrollContentsBy(int, int dy) {
    if (m_bSettingScrollBar) return;
    // Converts the bar's value only for vertical movement, so scrolling sideways does not round
    // the top row on a scaled bar.
    if (dy != 0) m_topRow = CScrollMapping(MaxTopRow()).RowOf(verticalScrollBar()->value());
    viewport()->update();
}

void CNibblestoneWnd::ScrollToRow(std::uint64_t row) {
    m_topRow = std::min(row, MaxTopRow());
    UpdateScrollBars();
    viewport()->update();
}

void CNibblestoneWnd::ScrollOffsetIntoView(std::uint64_t offset, bool centre) {
    // An offset past the end counts as the end, whose row exists even without bytes.
    const std::uint64_t row = std::min(offset, m_buffer.Length()) / kRow;
    const auto visible = static_cast<std::uint64_t>(VisibleRows());
    if (row >= m_topRow && row < m_topRow + visible) return;
    if (centre) {
        // With 30 rows visible, 10 stay above the target: row 100 puts row 90 on top.
        const std::uint64_t above = visible / kScrollToFraction;
        ScrollToRow(row > above ? row - above : 0);
    } else {
        // Scrolls as little as possible. A row above the view becomes the first; one below becomes
        // the last, so with 30 visible, row 100 gives top row 71.
        ScrollToRow(row < m_topRow ? row : row - visible + 1);
    }
}

void CNibblestoneWnd::EnsureCaretVisible() {
    ScrollOffsetIntoView(m_caret.Offset(), false);
}

void CNibblestoneWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CNibblestoneWnd::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    HexPaintState state;
    state.topRow = m_topRow;
    // One more than the whole rows that fit, to cover the strip at the bottom where a row shows in
    // part.
    state.rows = viewport()->height() / m_layout->LineHeight() + 1;
    state.scrollX = horizontalScrollBar()->value();
    state.focused = hasFocus();
    PaintHexRows(painter, *m_layout, state, m_caret, m_buffer, palette());
}

// Adds the horizontal scroll that painting subtracts, so the point is in the layout's own
// coordinates.
std::optional<CHexLayout::Hit> CNibblestoneWnd::HitAt(const QPoint& point) const {
    return m_layout->HitTest(point.x() + horizontalScrollBar()->value(), point.y(), m_topRow,
                             m_buffer.Length());
}

}  // namespace nibblestone
