/*
 * Paints a fixed sample text, centred inside a one-pixel frame, from two stored colour values. The
 * setters store the values and ask for a repaint; paintEvent converts them, or takes greys from
 * the palette while the widget is disabled.
 */
#include "options/SampleWnd.h"

#include <QFontMetrics>
#include <QPainter>

#include "options/ColourPicker.h"

namespace {
const QString kSampleText = QStringLiteral("AaBbCcXxYyZz");
constexpr int kSamplePointSize = 10;
constexpr int kSampleHeight = 40;
}  // namespace

CSampleWnd::CSampleWnd(QWidget* parent)
    : QWidget(parent), m_crBackground(CColourPicker::FromQColor(palette().color(QPalette::Base))) {
    // Qt then does not clear the background first, so paintEvent has to cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Sample"));
}

void CSampleWnd::SetColours(std::uint32_t foreground, std::uint32_t background) {
    m_crForeground = foreground;
    m_crBackground = background;
    update();
}

void CSampleWnd::SetForeground(std::uint32_t colour) {
    SetColours(colour, m_crBackground);
}

QSize CSampleWnd::sizeHint() const {
    // The base hint is -1 wide without a layout, so just the height is suggested.
    return {QWidget::sizeHint().width(), kSampleHeight};
}

void CSampleWnd::paintEvent(QPaintEvent*) {
    const bool enabled = isEnabled();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor text = enabled ? CColourPicker::ToQColor(m_crForeground) : grey;
    const QColor back = enabled ? CColourPicker::ToQColor(m_crBackground) : palette().color(QPalette::Dark);
    const QColor frame = enabled ? QColor(Qt::black) : grey;

    QPainter painter(this);
    painter.setPen(frame);
    painter.setBrush(palette().color(QPalette::Window));
    // A one-pixel pen draws one pixel past the rectangle's size, hence the -1: a widget 100 by 40
    // gets its frame on columns 0 and 99 and rows 0 and 39.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inner, back);

    QFont font(QStringLiteral("courier new"));
    font.setPointSize(kSamplePointSize);
    painter.setFont(font);
    painter.setPen(text);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(kSampleText);
    const int left = (inner.width() - width) / 2;
    const int top = (inner.height() - metrics.height()) / 2;
    painter.drawText(QRect(left, top, width, metrics.height()), Qt::AlignLeft | Qt::AlignTop, kSampleText);
}
