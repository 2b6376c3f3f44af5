#pragma once
// The document tabs and their commands: the side they stand on, Hide Tabs, the tabs' context menu
// and Close All But Selected.
#include "app/commands/CommandArea.h"

#include <array>
#include <memory>

class CMainFrame;
class CXTMDIWndTabEx;
class QPoint;

class CViewCommands : public CCommandArea {
public:
    // Sides of the document tabs.
    enum TabSide { TabsLeft, TabsTop, TabsRight, TabsBottom };

    explicit CViewCommands(CMainFrame& frame);
    ~CViewCommands() override;

    void Register() override;
    void ToggleMDITabs();
    void SetTabAlignment(int side);
    bool AreTabsShown() const { return m_bMDITabsShown; }
    void OnIdleUpdateCmdUI();

private:
    void ShowTabsContextMenu(const QPoint& globalPos);
    void OnCloseAllButSelected();

    CMainFrame& m_frame;
    std::unique_ptr<CXTMDIWndTabEx> m_wndMDITabs;
    bool m_bMDITabsShown = false;
    bool m_bClosingOthers = false;
    // left, top, right, bottom: exactly one is set; the tabs start on top.
    std::array<bool, 4> m_bTabs = {false, true, false, false};
};
