/*
 * Paginates a document once, then draws its pages on demand. BeginPrinting measures the font and
 * runs the editor's FormatRange without drawing to record where pages start; PrintPage looks up
 * its start there, draws, and stores the position it reached as the next page's start. Both take
 * the text area from GetBodyRect, so they must be given equal rectangles for the pages to break
 * alike. EndPrinting drops this state, and BeginPrinting calls it first.
 */
#include "text/document/PrintLayout.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

constexpr int kMetricUnitsPerInch = 2540;
constexpr int kImperialUnitsPerInch = 1000;
constexpr int kLinesPerBand = 2;
constexpr int kRuleOffsetDivisor = 4;

// Multiplies in 64 bits and rounds to nearest: 800 hundredths of a millimetre at 600 dpi give
// (480000 + 1270) / 2540 = 189, where plain division would give 188.
int MulDivRounded(int value, int numerator, int denominator) {
    const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

}  // namespace

QMargins CPrintLayout::DeviceMargins(const PrintOptions& options, int dpiX, int dpiY) {
    const QMargins& m = options.margins;
    if (m.left() == 0 && m.top() == 0 && m.right() == 0 && m.bottom() == 0) return {};
    const int units = options.metric ? kMetricUnitsPerInch : kImperialUnitsPerInch;
    return QMargins(MulDivRounded(m.left(), dpiX, units), MulDivRounded(m.top(), dpiY, units),
                    MulDivRounded(m.right(), dpiX, units), MulDivRounded(m.bottom(), dpiY, units));
}

QRect CPrintLayout::GetBodyRect(const QRect& drawRect) const {
    QRect body = drawRect.marginsRemoved(m_margins);
    // Each call moves one edge and leaves the opposite one, so the body shrinks; bands taller than
    // the page leave no positive height, which BeginPrinting refuses.
    if (m_options.header) body.setTop(body.top() + m_bandHeight);
    if (m_options.footer) body.setBottom(body.bottom() - m_bandHeight);
    return body;
}

CPrintLayout::Position CPrintLayout::GetPageStart(int page) const {
    if (page < 1 || static_cast<size_t>(page) > m_pageStarts.size()) return -1;
    return m_pageStarts[static_cast<size_t>(page - 1)];
}

bool CPrintLayout::BeginPrinting(QPainter& painter, const QRect& pageRect, const PrintOptions& options,
                                 const QString& face, int pointSize, CMFCScintilla& editor) {
    EndPrinting();
    QPaintDevice* device = painter.device();
    m_options = options;
    m_font = QFont(face);
    m_font.setPointSize(std::max(1, pointSize));
    // Measured for the painter's device, so that the line height is in the same units as the
    // margins and the page rectangle.
    const QFontMetrics metrics(m_font, device);
    m_lineHeight = metrics.height() + std::max(0, metrics.leading());
    m_bandHeight = kLinesPerBand * m_lineHeight;
    m_margins = DeviceMargins(options, device->logicalDpiX(), device->logicalDpiY());

    const QRect body = GetBodyRect(pageRect);
    const Position length = editor.GetLength();
    bool fits = body.width() > 0 && body.height() > 0;
    Position position = 0;
    // An empty document still gets one page: start 0 is recorded before the length check ends the
    // loop.
    do {
        if (!fits) break;
        m_pageStarts.push_back(position);
        ++m_pageCount;
        if (position >= length) break;
        painter.save();
        const Position next = editor.FormatRange(false, &painter, body, position, length);
        painter.restore();
        // A page that takes no text would be counted for ever: the geometry is refused.
        fits = next > position;
        position = next;
    } while (position < length);
    if (!fits) {
        EndPrinting();
        return false;
    }
    return true;
}

void CPrintLayout::PrintPage(QPainter& painter, int page, const QRect& drawRect, const QString& header,
                             CMFCScintilla& editor) {
    const Position start = GetPageStart(page);
    if (start < 0) return;
    painter.save();
    painter.setFont(m_font);
    const QRect body = GetBodyRect(drawRect);
    if (m_options.header) DrawHeader(painter, body, header);

    // Read at the first page drawn and kept until EndPrinting, so later pages of the job share one
    // end.
    if (m_endPosition == 0) m_endPosition = editor.GetLength();
    painter.save();
    const Position next = editor.FormatRange(true, &painter, body, start, m_endPosition);
    painter.restore();
    const auto nextIndex = static_cast<size_t>(page);
    // Pages count from 1, so index page belongs to the following page: drawing page 3 updates
    // entry 3, the start of page 4. Past the last entry, one is added only if text remains.
    if (nextIndex < m_pageStarts.size()) {
        m_pageStarts[nextIndex] = next;
    } else if (next < m_endPosition) {
        m_pageStarts.resize(nextIndex + 1, next);
    }

    if (m_options.footer) DrawFooter(painter, body, page);
    painter.restore();
}

void CPrintLayout::DrawHeader(QPainter& painter, const QRect& body, const QString& header) const {
    // With a line height of 40 and the body at 200, the text line starts at 120 and the rule lies
    // at 120 + 40 + 10 = 170.
    const QRect line(body.left(), body.top() - kLinesPerBand * m_lineHeight, body.width(), m_lineHeight);
    painter.fillRect(line, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    const QFontMetrics metrics(m_font, painter.device());
    painter.drawText(QPoint(line.left(), line.top() + metrics.ascent()), header);
    const int ruleY = line.top() + m_lineHeight + m_lineHeight / kRuleOffsetDivisor;
    painter.drawLine(body.left(), ruleY, body.left() + body.width(), ruleY);
}

void CPrintLayout::DrawFooter(QPainter& painter, const QRect& body, int page) const {
    // Top plus height is the first row below the body; QRect::bottom() would be one less.
    const int top = body.top() + body.height() + m_lineHeight / kRuleOffsetDivisor;
    const QRect footer(body.left(), top, body.width(), kLinesPerBand * m_lineHeight);
    const QString text = QStringLiteral("Page %1").arg(page);
    const QFontMetrics metrics(m_font, painter.device());
    painter.fillRect(footer, Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    const int textLeft = body.left() + body.width() - metrics.horizontalAdvance(text);
    const int textTop = top + m_lineHeight + m_lineHeight / kRuleOffsetDivisor;
    painter.drawText(QPoint(textLeft, textTop + metrics.ascent()), text);
    const int ruleY = top + m_lineHeight / kRuleOffsetDivisor;
    painter.drawLine(body.left(), ruleY, body.left() + body.width(), ruleY);
}

void CPrintLayout::EndPrinting() {
    m_options = PrintOptions();
    m_font = QFont();
    m_lineHeight = 0;
    m_bandHeight = 0;
    m_margins = QMargins();
    m_endPosition = 0;
    m_pageStarts.clear();
    m_pageCount = 0;
}
