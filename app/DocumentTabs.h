#pragma once
// The document tab strip: the MDI area's tabbed mode on one side, with the tab context menu.
#include <QObject>
#include <functional>

class QMdiArea;
class QPoint;

class CXTMDIWndTabEx : public QObject {
    Q_OBJECT
public:
    using ContextMenuHandler = std::function<void(const QPoint& globalPos)>;

    CXTMDIWndTabEx(QMdiArea& area, ContextMenuHandler onContextMenu);

    // side: 0 left, 1 top, 2 right, 3 bottom.
    void Install(int side);
    void UnInstall();
    bool IsInstalled() const { return m_bInstalled; }
    // Idle refresh; clears the application's document-tabs refresh flag.
    void OnIdleUpdateCmdUI();

private:
    void HookTabBar();

    QMdiArea& m_area;
    ContextMenuHandler m_onContextMenu;
    bool m_bInstalled = false;
};
