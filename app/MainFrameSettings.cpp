// The main frame's settings: read once when the frame is created, written when it closes.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/SearchRouting.h"
#include "app/commands/ViewCommands.h"
#include "common/Registry.h"

#include <QDockWidget>

namespace {
const QString kSettings = QStringLiteral("Settings");
}  // namespace

void CMainFrame::SaveSettings() {
    const common::CRegistryManager reg;
    // The stored value is 1 while the tabs are shown and 0 while they are hidden, whatever its
    // name suggests.
    reg.WriteProfileInt(kSettings, QStringLiteral("MDITabInActive"), m_view->AreTabsShown() ? 1 : 0);
    m_settings.Save();
    reg.DeleteValue(QStringLiteral("FindReplace"), QStringLiteral("LastSelectedValue"));
    // saveState() covers docks and toolbars only, so the window's size and position go separately
    // through saveGeometry().
    reg.WriteProfileBinary(QStringLiteral("Control Bar State"), QStringLiteral("State"), saveState());
    reg.WriteProfileBinary(kSettings, QStringLiteral("Window Position"), saveGeometry());
    reg.Sync();
}

bool CMainFrame::OnClose() {
    m_search->DestroyDialogs();
    SaveSettings();
    // The dialogs are gone and the settings stored even when the base class refuses the close; the
    // hand-off ends only after it agrees.
    if (!CMDIFrameWnd::OnClose()) return false;
    theApp.EndHandOff();
    return true;
}
