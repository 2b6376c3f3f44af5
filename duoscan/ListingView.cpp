/*
 * Turns window events into a scrolled, painted view of one listing. The listing supplies lines and
 * bytes, the selection object decides positions, and this code maps both to pixels through the
 * shared top line, first column and cell size. Key and mouse handlers change the selection, scroll
 * where needed and invalidate the affected cells; Paint later redraws them from the current state.
 * Because the caret's rectangle is computed from that state, VScroll, HScroll and MoveCaret
 * invalidate it both before and after a change. Size must run before painting, as it sets the
 * client size and the cells per row.
 */
#include "duoscan/ListingView.h"

#include "duoscan/CompareWindow.h"
#include "duoscan/ListingAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace duoscan {
namespace {

constexpr int kFontPixelSize = 12;
constexpr int kFallbackCellWidth = 8;
constexpr int kExtraPaintCells = 4;
constexpr int kAutoScrollIntervalMs = 10;
const QColor kLeftColour(248, 133, 118);
const QColor kRightColour(247, 243, 121);

QColor BackgroundOf(MarkerKind kind) {
    switch (kind) {
        case MARKER_LEFT_ONLY:
        case MARKER_MOVED_LEFT:
            return kLeftColour;
        case MARKER_RIGHT_ONLY:
        case MARKER_MOVED_RIGHT:
            return kRightColour;
        default:
            return Qt::white;
    }
}

// Scroll bars count in int; a listing line longer than that scrolls only as far as int reaches.
int BarValue(int64_t value) {
    // A negative value becomes 0, so a listing shorter than the window gets the bar range 0 to 0.
    return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX));
}

bool IsNavigationKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            return true;
        default:
            return false;
    }
}

}  // namespace

CListingView::CListingView(CCompareWindow& window) : m_window(window) {
    m_font = QFont("Courier");
    m_font.setPixelSize(kFontPixelSize);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    const QFontMetrics metrics(m_font);
    // Size and MapPoint divide by the cell width, so a font that reports no average width must
    // still get one.
    m_cellWidth = metrics.averageCharWidth() > 0 ? metrics.averageCharWidth() : kFallbackCellWidth;
    m_cellHeight = metrics.height() + 1;
    m_autoScroll.setInterval(kAutoScrollIntervalMs);
    // With the window as context object, Qt drops the connection when the window is destroyed.
    QObject::connect(&m_autoScroll, &QTimer::timeout, &window, [this] { AutoScroll(); });
}

// ---- listing and clipboard

bool CListingView::Load(const std::string& path) {
    if (!m_listing.Load(path)) return false;
    Reset();
    UpdateScrollBars();
    m_window.viewport()->update();
    return true;
}

// A new listing starts at its top, with nothing selected.
void CListingView::Reset() {
    StopAutoScroll();
    m_selection.Reset();
    m_characters.Reset();
    m_topLine = 0;
    m_firstColumn = 0;
}

// Turns the ordered selection into one byte range of the listing, so line ends between its lines
// are copied as they are. The end position is inclusive: columns 2 to 4 of a line at offset 100
// give from 102 and to 105, three bytes.
void CListingView::Copy() {
    if (!HasSelection()) return;
    const auto [start, stop] = m_selection.Ordered();
    const uint64_t from = m_listing.Line(start.line).offset + static_cast<uint64_t>(start.column);
    uint64_t to = m_listing.Line(stop.line).offset + static_cast<uint64_t>(stop.column) + 1;
    // A selection that ends on a CR LF line end takes the whole pair.
    if (m_listing.Bytes(to - 1, to + 1) == "\r\n") ++to;
    const std::string bytes = m_listing.Bytes(from, to);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    auto* mime = new QMimeData;
    mime->setData("text/plain", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QApplication::clipboard()->setMimeData(mime);
}

void CListingView::SelectAll() {
    if (m_listing.LineCount() == 0) return;
    m_selection.SelectAll();
    m_window.viewport()->update();
}

// ---- geometry and scroll bars

int64_t CListingView::VisibleColumns() const {
    const int64_t page = m_cellWidth ? m_clientWidth / m_cellWidth : 0;
    return std::min(page, m_paintWidth + 1);
}

int64_t CListingView::HorizontalMaximum() const {
    // The paint width is the lower bound, so short listings scroll a little too. At 800 pixels and
    // 8-pixel cells a page is 100 and the paint width 104: the bar ends at 104 - 100 + 1 = 5, or
    // at 201 when the longest line is 300.
    return std::max<int64_t>(m_paintWidth, m_listing.LongestLine());
}

void CListingView::Size(int width, int height) {
    m_clientWidth = width;
    m_clientHeight = height;
    // The division drops a cell cut by the right edge; the extra cells make the row reach past it.
    m_paintWidth = width / m_cellWidth + kExtraPaintCells;
    const int64_t oldTop = m_topLine;
    UpdateScrollBars();
    if (m_topLine != oldTop) m_window.viewport()->update();
}

void CListingView::UpdateScrollBars() {
    const int64_t lines = m_listing.LineCount();
    const int64_t visible = VisibleLines();
    if (visible < lines && lines - m_topLine < visible) m_topLine = lines - visible;
    if (lines < visible) m_topLine = 0;
    QScrollBar* vertical = m_window.verticalScrollBar();
    // The bars are set from the view's own state here; without the blockers each change would also
    // be signalled as if the user had scrolled.
    const QSignalBlocker blockVertical(vertical);
    vertical->setRange(0, BarValue(lines - visible));
    vertical->setPageStep(std::max(1, BarValue(visible)));
    vertical->setValue(BarValue(m_topLine));

    const int64_t maximum = HorizontalMaximum();
    const int64_t page = std::min(VisibleColumns(), maximum + 1);
    QScrollBar* horizontal = m_window.horizontalScrollBar();
    const QSignalBlocker blockHorizontal(horizontal);
    horizontal->setRange(0, BarValue(maximum - page + 1));
    horizontal->setPageStep(std::max(1, BarValue(page)));
    horizontal->setValue(BarValue(m_firstColumn));
}

void CListingView::VScroll(ScrollRequest request, int64_t thumb) {
    const int64_t lines = m_listing.LineCount();
    const int64_t visible = VisibleLines();
    const int64_t b = m_topLine;
    int64_t t = b;
    switch (request) {
        case SCROLL_LINE_BACK:
            t = b <= 0 ? b : b - 1;
            break;
        case SCROLL_LINE_FORWARD:
            t = b + 1;
            break;
        case SCROLL_PAGE_BACK:
            // A window lower than one row has no visible line, yet a page must still move by at
            // least one.
            t = std::max<int64_t>(0, b - std::max<int64_t>(visible, 1));
            break;
        case SCROLL_PAGE_FORWARD:
            t = b + std::max<int64_t>(visible, 1);
            break;
        case SCROLL_START:
            t = 0;
            break;
        case SCROLL_END:
            t = lines - visible;
            break;
        case SCROLL_THUMB:
            t = thumb;
            break;
        case SCROLL_OTHER:
            break;
    }
    // The outer max has to come last: when all lines fit, lines - visible is negative and the top
    // must be 0.
    t = std::max<int64_t>(0, std::min(t, lines - visible));
    const bool keepRow = request == SCROLL_PAGE_BACK || request == SCROLL_PAGE_FORWARD ||
                         request == SCROLL_START || request == SCROLL_END;
    if (t != b) {
        // The old caret cell must be invalidated while the old top line still gives its place.
        RepaintCaret();
        m_topLine = t;
        // A shift shorter than the page leaves rows that can be moved as pixels, and Qt repaints
        // just the uncovered strip. A longer one leaves nothing to reuse.
        if (std::abs(b - t) < visible) {
            m_window.viewport()->scroll(0, static_cast<int>((b - t) * m_cellHeight));
        } else {
            m_window.viewport()->update();
        }
        const QSignalBlocker block(m_window.verticalScrollBar());
        m_window.verticalScrollBar()->setValue(BarValue(t));
        // Page and start or end jumps keep the caret on its row of the window by moving it as far
        // as the top line really moved. With 100 lines, 30 visible and top 65, a page forward
        // stops at 70, so the caret goes down 5 lines, not 30.
        if (keepRow && lines > 0) {
            const ListingPosition caret = m_selection.Caret();
            m_selection.MoveCaret({caret.column, std::clamp<int64_t>(caret.line + (t - b), 0, lines - 1)});
        }
    }
    RepaintCaret();
}

void CListingView::HScroll(ScrollRequest request, int64_t thumb) {
    const int64_t c = m_firstColumn;
    const int64_t page = VisibleColumns();
    int64_t delta = 0;
    switch (request) {
        case SCROLL_LINE_BACK:
            delta = -1;
            break;
        case SCROLL_LINE_FORWARD:
            delta = 1;
            break;
        case SCROLL_PAGE_BACK:
            delta = -page;
            break;
        case SCROLL_PAGE_FORWARD:
            delta = page;
            break;
        case SCROLL_THUMB:
            delta = thumb - c;
            break;
        case SCROLL_START:
            delta = -c;
            break;
        case SCROLL_END:
        case SCROLL_OTHER:
            break;
    }
    // std::clamp needs an upper bound not below the lower one, hence the inner max with 0.
    const int64_t column =
        std::clamp<int64_t>(c + delta, 0, std::max<int64_t>(0, HorizontalMaximum() - page + 1));
    if (column != c) {
        RepaintCaret();
        m_firstColumn = column;
        m_window.viewport()->scroll(static_cast<int>((c - column) * m_cellWidth), 0);
        const QSignalBlocker block(m_window.horizontalScrollBar());
        m_window.horizontalScrollBar()->setValue(BarValue(column));
    }
    RepaintCaret();
}

void CListingView::Wheel(bool awayFromUser) {
    const int lines = QApplication::wheelScrollLines();
    // Single steps let VScroll stop at either end of the listing, whatever count the system
    // setting gives.
    for (int i = 0; i < lines; ++i) VScroll(awayFromUser ? SCROLL_LINE_BACK : SCROLL_LINE_FORWARD);
}

// ---- painting

QRect CListingView::RowRect(int64_t line) const {
    return QRect(0, static_cast<int>((line - m_topLine) * m_cellHeight), m_clientWidth, m_cellHeight);
}

void CListingView::RepaintRows(int64_t fromLine, int64_t toLine) {
    if (fromLine > toLine) std::swap(fromLine, toLine);
    fromLine = std::max(fromLine, m_topLine);
    toLine = std::min(toLine, m_topLine + VisibleLines());
    if (fromLine > toLine) return;
    m_window.viewport()->update(RowRect(fromLine).united(RowRect(toLine)));
}

// Queues a repaint of the cell where the caret is now; it draws nothing itself. It does not test
// for focus, so FocusOut can use it to erase the caret.
void CListingView::RepaintCaret() {
    if (!m_caretShown) return;
    const ListingPosition caret = m_selection.Caret();
    const int x = static_cast<int>((caret.column - m_firstColumn) * m_cellWidth);
    const int y = static_cast<int>((caret.line - m_topLine) * m_cellHeight);
    m_window.viewport()->update(QRect(x, y, m_cellWidth, m_cellHeight));
}

void CListingView::Paint(QPainter& painter, const QRect& area) {
    painter.setFont(m_font);
    const int64_t lines = m_listing.LineCount();
    const int64_t first = area.top() / m_cellHeight + m_topLine;
    // An empty listing gives -1 here, so the row loop does not run and the fill below whitens the
    // window.
    const int64_t last = std::min(lines - 1, area.bottom() / m_cellHeight + m_topLine);
    for (int64_t line = first; line <= last; ++line) PaintRow(painter, line);
    const int below = static_cast<int>(
        std::min<int64_t>(std::max<int64_t>(0, lines - m_topLine) * m_cellHeight, m_clientHeight));
    if (below < m_clientHeight)
        painter.fillRect(QRect(0, below, m_clientWidth, m_clientHeight - below), Qt::white);
    // Last, because the caret inverts what the rows have already drawn.
    PaintCaret(painter);
}

void CListingView::PaintRow(QPainter& painter, int64_t line) {
    // Starting from spaces keeps the row at full width when the line has fewer bytes left than the
    // window shows.
    QByteArray prepared(static_cast<qsizetype>(m_paintWidth), ' ');
    const std::string bytes = m_listing.LineBytes(line, m_firstColumn, static_cast<size_t>(m_paintWidth));
    std::copy(bytes.begin(), bytes.end(), prepared.begin());
    // A tab takes one cell, as each byte does in the column arithmetic of caret and mouse.
    prepared.replace('\t', ' ');
    prepared.replace("\r", "");
    prepared.replace("\n", "");
    // Removing CR and LF shortened the row, so it is padded again.
    prepared = prepared.leftJustified(static_cast<qsizetype>(m_paintWidth), ' ');

    const int y = static_cast<int>((line - m_topLine) * m_cellHeight);
    const QRect row(0, y, static_cast<int>(m_paintWidth * m_cellWidth), m_cellHeight);
    painter.fillRect(row, BackgroundOf(m_listing.Kind(line, m_firstColumn)));
    painter.setPen(m_window.palette().color(QPalette::Text));
    // drawText expects the baseline, which lies the font's ascent below the row's top.
    painter.drawText(0, y + QFontMetrics(m_font).ascent(), QString::fromUtf8(prepared));
    // A line that ends left of the first shown column has nothing to highlight.
    if (m_listing.VisibleLength(line) >= m_firstColumn) PaintSelection(painter, line, prepared, y);
}

// Redraws the selected part over the finished row. It measures the same prepared bytes that
// PaintRow drew, so the highlight lines up with the text even where a character's width differs
// from the cell's.
void CListingView::PaintSelection(QPainter& painter, int64_t line, const QByteArray& prepared, int y) {
    const auto [first, end] = m_selection.SelectedColumns(line);
    if (first >= end) return;
    // Columns become offsets into the shown part: with first column 10, a selection of 12 to 15
    // covers bytes 2 to 5. One that starts left of the window starts at 0.
    const qsizetype from = std::max<int64_t>(0, first - m_firstColumn);
    const qsizetype to = end - m_firstColumn;
    const QFontMetrics metrics(m_font);
    const int x0 = metrics.horizontalAdvance(QString::fromUtf8(prepared.left(from)));
    // A selection ending left of the window makes the length negative; it must become 0, as mid
    // reads -1 as the rest of the row.
    const QString part = QString::fromUtf8(prepared.mid(from, std::max<qsizetype>(0, to - from)));
    const int width = metrics.horizontalAdvance(part);
    const QPalette& palette = m_window.palette();
    if (width <= 0) {
        if (m_firstColumn == 0)
            painter.fillRect(QRect(x0, y, m_cellWidth / 2, m_cellHeight), palette.highlight());
        return;
    }
    painter.fillRect(QRect(x0, y, width, m_cellHeight), palette.highlight());
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(x0, y + metrics.ascent(), part);
}

void CListingView::PaintCaret(QPainter& painter) {
    if (!m_hasCaret || !m_caretShown || m_autoScroll.isActive()) return;
    const ListingPosition caret = m_selection.Caret();
    const QRect cell(static_cast<int>((caret.column - m_firstColumn) * m_cellWidth),
                     static_cast<int>((caret.line - m_topLine) * m_cellHeight), m_cellWidth, m_cellHeight);
    // XOR with white inverts the cell, so the caret shows on marker colours and highlight alike.
    // The normal mode must be restored for later drawing with this painter.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(cell, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- caret and keyboard

void CListingView::FocusIn() {
    m_hasCaret = true;
    RepaintCaret();
}

void CListingView::FocusOut() {
    // The repaint is only queued, so by the time it runs the focus flag is false and the caret is
    // not drawn again.
    RepaintCaret();
    m_hasCaret = false;
}

void CListingView::MoveCaret(ListingPosition to) {
    RepaintCaret();
    m_selection.MoveCaret(to);
    m_caretShown = true;
    RepaintCaret();
    // Reported last, when the selection already holds the new caret.
    ReportListingCaret(m_window);
}

void CListingView::SetCaret(ListingPosition to) {
    if (!to.IsSet() || to.line >= m_listing.LineCount()) return;
    if (m_selection.BeginKeyMove(false)) m_window.viewport()->update();
    if (to.line < m_topLine || to.line >= m_topLine + VisibleLines()) VScroll(SCROLL_THUMB, to.line);
    MoveCaret(to);
}

// A move to the line above or below the caret scrolls first when the caret is at the window's edge.
void CListingView::CaretToLine(ListingPosition to) {
    const int64_t line = m_selection.Caret().line;
    if (to.line < line && line == m_topLine) VScroll(SCROLL_LINE_BACK);
    if (to.line > line && line - m_topLine == VisibleLines() - 1) VScroll(SCROLL_LINE_FORWARD);
    // At the ends of the listing the position may not change; then nothing is repainted or
    // reported.
    if (!(to == m_selection.Caret())) MoveCaret(to);
}

void CListingView::MoveCaretByKey(int key, bool ctrl) {
    switch (key) {
        case Qt::Key_Left:
            CaretToLine(m_selection.Left());
            break;
        case Qt::Key_Right:
            CaretToLine(m_selection.Right());
            break;
        case Qt::Key_Up:
            CaretToLine(m_selection.Up());
            break;
        case Qt::Key_Down:
            CaretToLine(m_selection.Down());
            break;
        case Qt::Key_Home:
            if (ctrl) VScroll(SCROLL_START);
            HScroll(SCROLL_START);
            // The explicit target replaces whatever line VScroll gave the caret.
            MoveCaret({0, ctrl ? 0 : m_selection.Caret().line});
            break;
        case Qt::Key_End:
            if (ctrl) VScroll(SCROLL_END);
            MoveCaret(m_selection.LineEnd(ctrl));
            break;
        case Qt::Key_PageUp:
            VScroll(SCROLL_PAGE_BACK);
            // VScroll has already moved the caret with the page; this call makes it shown and
            // reports it.
            MoveCaret(m_selection.Caret());
            break;
        case Qt::Key_PageDown:
            VScroll(SCROLL_PAGE_FORWARD);
            MoveCaret(m_selection.Caret());
            break;
    }
}

void CListingView::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    // Other keys leave here, before BeginKeyMove, so they do not drop the selection.
    if (m_listing.LineCount() == 0 || !IsNavigationKey(key)) return;
    // This must precede the move, since a Shift selection starts at the caret's old place. A
    // dropped selection may have covered any row, hence the full repaint.
    if (m_selection.BeginKeyMove(modifiers & Qt::ShiftModifier)) m_window.viewport()->update();
    const int64_t oldEndLine = m_selection.End().line;
    MoveCaretByKey(key, modifiers & Qt::ControlModifier);
    if (!m_selection.EndKeyMove()) return;
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        m_window.viewport()->update();
        return;
    }
    // Only rows between the old and the new end changed their highlight.
    RepaintRows(oldEndLine, m_selection.End().line);
}

// ---- mouse

ListingPosition CListingView::MapPoint(QPoint point) {
    const int x = std::clamp(point.x(), 0, std::max(0, m_clientWidth - 1));
    const int y = std::clamp(point.y(), 0, std::max(0, m_clientHeight - 1));
    const int64_t line = std::clamp<int64_t>(y / m_cellHeight + m_topLine, 0, m_listing.LineCount() - 1);
    int64_t column = x / m_cellWidth + m_firstColumn;
    const int64_t visible = m_listing.VisibleLength(line);
    // A point past the text lands on its last byte: with 10 visible bytes, column 25 becomes 9. An
    // empty line gives 0, not -1.
    if (column > visible) column = std::max<int64_t>(0, visible - 1);
    return {column, line};
}

void CListingView::MouseDown(QPoint point) {
    if (m_listing.LineCount() == 0) return;
    if (!m_window.hasFocus()) m_window.setFocus(Qt::MouseFocusReason);
    if (HasSelection()) m_window.viewport()->update();
    ListingPosition position = MapPoint(point);
    if (position.line >= m_topLine + VisibleLines()) {
        VScroll(SCROLL_LINE_FORWARD);
        position.line = std::max<int64_t>(0, position.line - 1);
        position.column = std::min(position.column, m_listing.VisibleLength(position.line));
    }
    RepaintRows(position.line, position.line);
    RepaintCaret();
    m_selection.Press(position);
    m_caretShown = true;
    RepaintCaret();
}

void CListingView::MouseMove(QPoint point) {
    if (!m_selection.IsMouseSelecting()) return;
    const int64_t oldEndLine = m_selection.End().line;
    ListingPosition position = MapPoint(point);
    // Only whole rows count as inside. With 30 rows of 15 pixels, y 450 already starts scrolling
    // down, even if the window is 455 pixels high.
    const int64_t visible = VisibleLines();
    if (point.y() < 0) {
        position.line = m_topLine;
        StartAutoScroll(-1);
    } else if (point.y() < visible * m_cellHeight) {
        StopAutoScroll();
    } else {
        // A listing shorter than the window ends before the last row, so its last line is the
        // limit.
        position.line = std::min(m_topLine + visible - 1, m_listing.LineCount() - 1);
        StartAutoScroll(1);
    }
    RepaintRows(oldEndLine, position.line);
    RepaintCaret();
    m_selection.Drag(position);
    m_caretShown = true;
    RepaintCaret();
}

void CListingView::MouseUp() {
    m_selection.Release();
    StopAutoScroll();
}

void CListingView::StartAutoScroll(int direction) {
    // Set even while the timer runs, so a drag that crosses to the other edge reverses at once.
    m_autoScrollDirection = direction;
    if (m_autoScroll.isActive()) return;
    // PaintCaret skips the caret while the timer is active, so this queued repaint removes it; the
    // one in StopAutoScroll brings it back.
    RepaintCaret();
    m_autoScroll.start();
}

void CListingView::StopAutoScroll() {
    m_autoScrollDirection = 0;
    if (!m_autoScroll.isActive()) return;
    m_autoScroll.stop();
    RepaintCaret();
}

void CListingView::AutoScroll() {
    const int64_t oldEndLine = m_selection.End().line;
    const bool up = m_autoScrollDirection < 0 && m_topLine > 0;
    const bool down = m_autoScrollDirection > 0 && m_topLine + VisibleLines() < m_listing.LineCount();
    // At the listing's end a tick does nothing, but the timer runs on until the drag returns
    // inside or the button is released.
    if (!up && !down) return;
    m_selection.StepEndLine(up ? -1 : 1);
    VScroll(up ? SCROLL_LINE_BACK : SCROLL_LINE_FORWARD);
    RepaintRows(oldEndLine, m_selection.End().line);
}

}  // namespace duoscan
