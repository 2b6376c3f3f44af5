/*
 * Puts a tab widget, with a hidden strip area above it, into a dock widget and manages its pages
 * by window, index or class. A change of the current tab, by the user or by code, arrives as
 * currentChanged and runs the virtual OnSelChange, which copies the tab's label to the caption.
 * Tab images have to be set before the views that use them, since AddView picks the icon when it
 * inserts the tab.
 */
#include "panes/TabCtrlBar.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

CTabCtrlBar::CTabCtrlBar(const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent), m_pTabCtrl(new QTabWidget), m_pStripArea(new QWidget) {
    auto* inside = new QWidget(this);
    auto* layout = new QVBoxLayout(inside);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pStripArea->setObjectName(QStringLiteral("PaneStrip"));
    m_pStripArea->hide();
    layout->addWidget(m_pStripArea);
    layout->addWidget(m_pTabCtrl, 1);
    m_pTabCtrl->setTabPosition(QTabWidget::South);
    m_pTabCtrl->setDocumentMode(true);
    // Labels that do not fit are shortened rather than scrolled.
    m_pTabCtrl->setElideMode(Qt::ElideRight);
    m_pTabCtrl->setUsesScrollButtons(false);
    setWidget(inside);
    connect(m_pTabCtrl, &QTabWidget::currentChanged, this, [this] { OnSelChange(); });
}

int CTabCtrlBar::AddView(const QString& label, QWidget* window, int index, int image) {
    if (!window) return -1;
    // The sign is tested before the cast, which would turn -1 into a huge index. With two images,
    // 2 and above give no icon.
    const QIcon icon = image >= 0 && static_cast<size_t>(image) < m_tabImages.size()
                           ? m_tabImages[static_cast<size_t>(image)]
                           : QIcon();
    return m_pTabCtrl->insertTab(index, window, icon, label);
}

void CTabCtrlBar::RemoveView(QWidget* window) {
    const int index = m_pTabCtrl->indexOf(window);
    // removeTab only takes the page out; the window itself is not deleted.
    if (index >= 0) m_pTabCtrl->removeTab(index);
}

void CTabCtrlBar::RemoveAllTabs() {
    while (m_pTabCtrl->count() > 0) m_pTabCtrl->removeTab(m_pTabCtrl->count() - 1);
}

void CTabCtrlBar::SetActiveView(int index) {
    if (index >= 0 && index < m_pTabCtrl->count()) m_pTabCtrl->setCurrentIndex(index);
}

bool CTabCtrlBar::SetActiveView(const QMetaObject& windowClass) {
    for (int i = 0; i < m_pTabCtrl->count(); ++i) {
        QWidget* window = m_pTabCtrl->widget(i);
        // A window of a derived class matches too.
        if (!window || !window->metaObject()->inherits(&windowClass)) continue;
        m_pTabCtrl->setCurrentIndex(i);
        return true;
    }
    return false;
}

QWidget* CTabCtrlBar::GetActiveView() const {
    return m_pTabCtrl->currentWidget();
}

QString CTabCtrlBar::GetTabLabel(QWidget* window) const {
    const int index = m_pTabCtrl->indexOf(window);
    return index < 0 ? QString() : m_pTabCtrl->tabText(index);
}

void CTabCtrlBar::SetTabImages(std::vector<QIcon> images) {
    m_tabImages = std::move(images);
}

void CTabCtrlBar::OnSelChange() {
    QWidget* active = GetActiveView();
    // When the last tab goes there is no current window, and the caption keeps its text.
    if (!active) return;
    setWindowTitle(GetTabLabel(active));
}
