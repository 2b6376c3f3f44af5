/*
 * Shows a comparison as a painted header above a child window that holds the listing. CompareFiles
 * has the child write and load a new listing, and on success takes over the listing file and both
 * names. It then sets m_bLayout, and the next paint computes the header from the names. Resizing
 * or a font change sets the same flag and moves the child window. Create must succeed before files
 * are compared, since it makes the child.
 */
#include "compareui/CompareView.h"

#include "common/PathParts.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"

#include <QFile>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr const char* kMessageCaption = "Compare";
constexpr const char* kNameSeparator = " : ";
// The colours of left-only and right-only lines in the listing.
const QColor kFirstNameColour(248, 133, 118);
const QColor kSecondNameColour(247, 243, 121);
// Space around the header's name boxes and between the header and the comparison window.
constexpr int kHeaderMargin = 2;

// A rectangle by its edges, right and bottom excluded; empty when they cross.
QRect RectByEdges(int left, int top, int right, int bottom) {
    // Crossed edges give size 0: left 50 and right 30 yield width max(0, -20) = 0, so isEmpty()
    // holds and OnDraw skips the fill.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

}  // namespace

CCompareView::CCompareView() {
    // A font 16 pixels high gives a header of 18. PlaceCompareWindow relies on this value, so it
    // is set before Create runs.
    m_nHeaderHeight = fontMetrics().height() + kHeaderMargin;
    AddCommands();
}

// The window lets go of the listing before its file is deleted.
CCompareView::~CCompareView() {
    m_wndCompare.DestroyWindow();
    m_listing.reset();
}

bool CCompareView::Create() {
    if (!m_wndCompare.Create(this)) return false;
    // Keyboard focus given to the view goes on to the listing window.
    setFocusProxy(m_wndCompare.GetWindow());
    PlaceCompareWindow();
    return true;
}

void CCompareView::AddCommands() {
    AddCommand(res::ID_EDIT_COPY, [this] { m_wndCompare.Copy(); });
    AddUpdate(res::ID_EDIT_COPY, [this](CCmdUI* ui) { ui->Enable(m_wndCompare.HasSelection()); });
    AddCommand(res::ID_EDIT_SELECT_ALL, [this] { m_wndCompare.SelectAll(); });
}

void CCompareView::CompareFiles(const QString& first, const QString& second) {
    QString error;
    std::unique_ptr<compareui::CListingFile> listing = compareui::CListingFile::Create(error);
    if (!listing) {
        platform::MessageBox(error.toStdString(), kMessageCaption,
                             platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    // The names and the shown listing change after success only. On failure the old ones stay, and
    // the local unique_ptr drops the new file.
    if (!m_wndCompare.Compare(QFile::encodeName(first), QFile::encodeName(second), listing->Path())) return;
    // The move destroys the previous listing file, which is why it waits until the window has
    // loaded the new one.
    m_listing = std::move(listing);
    m_strFirstName = CPathParts(first).GetFileNamePart();
    m_strSecondName = CPathParts(second).GetFileNamePart();
    // No label stands beside the listing: it is read out under the header's names.
    m_wndCompare.GetWindow()->setAccessibleName(m_strFirstName + QLatin1String(kNameSeparator) +
                                                m_strSecondName);
    // The layout waits for the next paint, which has the painter's font metrics at hand.
    m_bLayout = true;
    update();
}

QByteArray CCompareView::GetListingPath() const {
    return m_listing ? m_listing->Path() : QByteArray();
}

void CCompareView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnDraw(painter);
}

void CCompareView::OnDraw(QPainter& painter) {
    if (m_bLayout) LayOutHeader(painter.fontMetrics());
    if (!m_rcFirstName.isEmpty()) painter.fillRect(m_rcFirstName, kFirstNameColour);
    if (!m_rcSecondName.isEmpty()) painter.fillRect(m_rcSecondName, kSecondNameColour);
    painter.setBackgroundMode(Qt::TransparentMode);
    // drawText takes the baseline as y, so the ascent puts the top of the text at the top of the
    // view.
    painter.drawText(QPoint(m_nTextX, painter.fontMetrics().ascent()), m_strHeader);
    painter.drawLine(0, m_nHeaderHeight, width(), m_nHeaderHeight);
}

// The text is centred; the box behind each name reaches from the name to the view's edge.
void CCompareView::LayOutHeader(const QFontMetrics& metrics) {
    m_strHeader = m_strFirstName + QLatin1String(kNameSeparator) + m_strSecondName;
    const int firstWidth = metrics.horizontalAdvance(m_strFirstName);
    const int separatorWidth = metrics.horizontalAdvance(QLatin1String(kNameSeparator));
    const int textWidth = metrics.horizontalAdvance(m_strHeader);
    // In a view 400 wide with names of 60 and 80 and a separator of 20, the text is 160 wide and
    // starts at 120. The first box then spans 2 to 180 and the second 200 to 398. A text wider
    // than the view gives a negative start.
    m_nTextX = (width() - textWidth) / 2;
    const int bottom = m_nHeaderHeight - kHeaderMargin;
    m_rcFirstName = RectByEdges(kHeaderMargin, kHeaderMargin, m_nTextX + firstWidth, bottom);
    m_rcSecondName =
        RectByEdges(m_nTextX + firstWidth + separatorWidth, kHeaderMargin, width() - kHeaderMargin, bottom);
    m_bLayout = false;
}

void CCompareView::resizeEvent(QResizeEvent* event) {
    CView::resizeEvent(event);
    m_bLayout = true;
    PlaceCompareWindow();
}

void CCompareView::changeEvent(QEvent* event) {
    CView::changeEvent(event);
    // Of the changes reported here, a new font is the one that alters the header height.
    if (event->type() != QEvent::FontChange) return;
    m_nHeaderHeight = fontMetrics().height() + kHeaderMargin;
    m_bLayout = true;
    PlaceCompareWindow();
}

void CCompareView::PlaceCompareWindow() {
    QWidget* window = m_wndCompare.GetWindow();
    // A resize can arrive before Create has made the window.
    if (!window) return;
    // A header of 18 puts the window at 20, clear of the line OnDraw draws at 18. A view 300 high
    // leaves it 280.
    const int top = m_nHeaderHeight + kHeaderMargin;
    window->setGeometry(0, top, width(), std::max(0, height() - top));
    update();
}
