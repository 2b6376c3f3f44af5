#include "common/CaptionWidth.h"

#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace common {
namespace {

// The frame's icon, close button and padding beside a caption, in title-bar heights.
constexpr int kCaptionFrameRoom = 5;

}  // namespace

int CaptionWidth(const QWidget& window) {
    QFont titleFont = window.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) +
           kCaptionFrameRoom * window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

}  // namespace common
