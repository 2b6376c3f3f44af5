/*
 * Switches the MDI area between tabbed documents and plain subwindows, and turns a right click on
 * the tab bar into a call of the context menu handler. Install must set the tabbed view before it
 * hooks the bar, because that view is what creates the bar. The idle refresh clears a flag held by
 * the application object.
 */
#include "app/DocumentTabs.h"

#include "app/EditorApp.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Side 1 and any number outside 0 to 3 give the top.
QTabWidget::TabPosition PositionOf(int side) {
    switch (side) {
        case 0:
            return QTabWidget::West;
        case 2:
            return QTabWidget::East;
        case 3:
            return QTabWidget::South;
        default:
            return QTabWidget::North;
    }
}

}  // namespace

CXTMDIWndTabEx::CXTMDIWndTabEx(QMdiArea& area, ContextMenuHandler onContextMenu)
    : m_area(area), m_onContextMenu(std::move(onContextMenu)) {}

void CXTMDIWndTabEx::Install(int side) {
    m_area.setViewMode(QMdiArea::TabbedView);
    m_area.setTabPosition(PositionOf(side));
    m_area.setTabsMovable(true);
    m_area.setDocumentMode(true);
    m_bInstalled = true;
    HookTabBar();
}

// The frame shown in the tabbed view stays maximised without the tabs, with its buttons in the
// menu bar; leaving the tabbed view alone would restore it.
void CXTMDIWndTabEx::UnInstall() {
    // Read before the mode changes. Outside the tabbed view it is null, so a repeated call
    // maximises nothing.
    QMdiSubWindow* current = m_area.viewMode() == QMdiArea::TabbedView ? m_area.currentSubWindow() : nullptr;
    m_area.setViewMode(QMdiArea::SubWindowView);
    m_bInstalled = false;
    if (current && !current->isMaximized()) current->showMaximized();
}

void CXTMDIWndTabEx::OnIdleUpdateCmdUI() {
    theApp.SetRefreshFlag(RF_DOCUMENT_TABS, 0);
}

void CXTMDIWndTabEx::HookTabBar() {
    auto* bar = m_area.findChild<QTabBar*>();
    // The custom policy marks a bar already hooked, so a second Install does not connect it twice.
    if (!bar || bar->contextMenuPolicy() == Qt::CustomContextMenu) return;
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QTabBar::customContextMenuRequested, this, [this, bar](const QPoint& pos) {
        const int index = bar->tabAt(pos);
        const auto windows = m_area.subWindowList();
        // The clicked tab becomes active before the menu opens. Beside the tabs the index is -1,
        // and the active document stays.
        if (index >= 0 && index < windows.size()) m_area.setActiveSubWindow(windows[index]);
        if (m_onContextMenu) m_onContextMenu(bar->mapToGlobal(pos));
    });
}
