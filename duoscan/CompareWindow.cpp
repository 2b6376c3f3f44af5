/*
 * Joins the comparison engine and the listing view to a window driven by messages. A compare
 * message runs the engine, reports a failure in a message box and then loads the written listing
 * into the view; the other messages and the Qt events go straight to the view. The scroll bars are
 * under the view's control: a bar action is translated into a request, the view answers it, and
 * the slider is set back to the value the bar then has. A static object ties the window class name
 * to the lifetime of the library.
 */
#include "duoscan/CompareWindow.h"

#include "duoscan/ComparePaths.h"
#include "duoscan/ListingAccessible.h"

#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "platform/WindowClassRegistry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstring>

namespace duoscan {
namespace {

constexpr const char* kMessageCaption = "Compare";

// The reason text is used for read and write failures only. COMPARE_OK gives an empty string, and
// Compare does not ask for it.
std::string StatusText(const CompareStatus& status) {
    const std::string reason = std::strerror(status.error);
    switch (status.result) {
        case COMPARE_BUSY:
            return "Another comparison is running.";
        case COMPARE_NOT_FOUND:
            return "\"" + status.path + "\" is not a file that can be compared.";
        case COMPARE_READ_FAILED:
            return "Cannot read \"" + status.path + "\": " + reason;
        case COMPARE_OUT_OF_MEMORY:
            return "There is not enough memory to compare the files.";
        case COMPARE_WRITE_FAILED:
            return "Cannot write the comparison listing \"" + status.path + "\": " + reason;
        default:
            return {};
    }
}

// Translates a Qt slider action into the view's own request. Both bars use it, so the requests
// speak of back and forward and not of a direction on the screen.
ScrollRequest RequestOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SCROLL_LINE_BACK;
        case QAbstractSlider::SliderSingleStepAdd:
            return SCROLL_LINE_FORWARD;
        case QAbstractSlider::SliderPageStepSub:
            return SCROLL_PAGE_BACK;
        case QAbstractSlider::SliderPageStepAdd:
            return SCROLL_PAGE_FORWARD;
        case QAbstractSlider::SliderToMinimum:
            return SCROLL_START;
        case QAbstractSlider::SliderToMaximum:
            return SCROLL_END;
        case QAbstractSlider::SliderMove:
            return SCROLL_THUMB;
        default:
            return SCROLL_OTHER;
    }
}

// Registers the window class while the library is loaded.
struct CompareWinClass {
    CompareWinClass() {
        platform::RegisterWindowClass(COMPAREWIN_CLASS_NAME,
                                      [](QWidget* parent) { return new CCompareWindow(parent); });
    }
    // Without this the registry would keep a factory whose code goes away with the library.
    ~CompareWinClass() { platform::UnregisterWindowClass(COMPAREWIN_CLASS_NAME); }
};

const CompareWinClass g_compareWinClass;

}  // namespace

CCompareWindow::CCompareWindow(QWidget* parent) : QAbstractScrollArea(parent), m_view(*this) {
    InstallListingAccessible();
    setFocusPolicy(Qt::StrongFocus);
    // With both bars always shown, a change of scroll range cannot show or hide a bar and so
    // resize the viewport.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::ArrowCursor);
    // Qt emits actionTriggered after it has set the slider position but before the value follows,
    // so the handler can still change where the bar ends up.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(true, action); });
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnScrollAction(false, action); });
}

platform::LRESULT CCompareWindow::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM) {
    switch (message) {
        case CMPWM_COMPARE:
            return Compare(reinterpret_cast<const CompareRequest*>(wParam));
        case CMPWM_HASSELECTION:
            return m_view.HasSelection() ? 1 : 0;
        case CMPWM_COPY:
            m_view.Copy();
            return 0;
        case CMPWM_SELECTALL:
            m_view.SelectAll();
            return 0;
        default:
            return 0;
    }
}

// The bar has moved its slider already; the view decides where the listing goes and the slider
// follows it.
platform::LRESULT CCompareWindow::Compare(const CompareRequest* request) {
    // Null input paths are left to ComparePaths, which reports them as not found, but without an
    // output path there is no listing to load.
    if (!request || !request->pszOutputPath) return 0;
    CompareStatus status;
    {
        // The comparison runs on the user-interface thread; the cursor says so meanwhile.
        const platform::CWaitCursor wait;
        status = ComparePaths(request->pszLeftPath, request->pszRightPath, request->pszOutputPath);
    }
    // The wait cursor's scope has ended, so the box appears with the ordinary cursor.
    if (status.result != COMPARE_OK) {
        platform::MessageBox(StatusText(status), kMessageCaption, platform::MB_OK | platform::MB_ICONWARNING);
    }
    // A busy engine wrote nothing, so the output file is not the result of this request and the
    // view keeps what it shows. After other failures the listing is still loaded: a read failure,
    // for example, leaves the lines read up to that point.
    if (status.result == COMPARE_BUSY) return 0;
    return m_view.Load(request->pszOutputPath) ? 1 : 0;
}

void CCompareWindow::OnScrollAction(bool vertical, int action) {
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    const ScrollRequest request = RequestOf(action);
    if (vertical) {
        m_view.VScroll(request, bar->sliderPosition());
        // Qt takes the slider position as the new value once this handler returns, so the position
        // is set to what the view decided. With a value of 10 and a page step of 20 the position
        // arrives as 30; if the view leaves the value at 10, the slider returns to 10 and nothing
        // scrolls.
        bar->setSliderPosition(bar->value());
    } else {
        m_view.HScroll(request, bar->sliderPosition());
        bar->setSliderPosition(bar->value());
    }
}

void CCompareWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    m_view.Paint(painter, event->rect());
}

void CCompareWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    m_view.Size(viewport()->width(), viewport()->height());
}

void CCompareWindow::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    m_view.FocusIn();
}

void CCompareWindow::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    m_view.FocusOut();
}

// Not passed to the base class, whose own handling of the arrow and page keys would move the
// scroll bars as well.
void CCompareWindow::keyPressEvent(QKeyEvent* event) {
    m_view.KeyDown(event->key(), event->modifiers());
}

void CCompareWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_view.MouseDown(event->position().toPoint());
}

// The held buttons are not passed on. The view can judge a move only by the MouseDown and MouseUp
// it received, and those are sent for the left button alone.
void CCompareWindow::mouseMoveEvent(QMouseEvent* event) {
    m_view.MouseMove(event->position().toPoint());
}

void CCompareWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_view.MouseUp();
}

// Only the direction reaches the view: deltas of 15 and 120 both become one call with true. A
// purely horizontal turn has a y of 0 and is dropped, as it would otherwise count as a turn
// forward.
void CCompareWindow::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() == 0) return;
    m_view.Wheel(event->angleDelta().y() > 0);
}

}  // namespace duoscan
