// The main frame's settings: read once when the frame is created, written when it closes.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/SearchRouting.h"
#include "common/Registry.h"
#include "platform/MessageBox.h"

#include <QDockWidget>

namespace {
const QString kSettings = QStringLiteral("Settings");
}  // namespace

void CMainFrame::SetFaceName(const QString& face) {
    m_settings.SetFaceName(face);
}

void CMainFrame::RestoreViewSettings() {
    m_settings.RestoreViewSettings();
    LoadLexers();
}

void CMainFrame::RestorePrintSettings(const QLocale& locale) {
    m_settings.RestorePrintSettings(locale);
}

void CMainFrame::RestoreBackupSettings() {
    m_settings.RestoreBackupSettings();
}

void CMainFrame::RestoreEditSettings() {
    m_settings.RestoreEditSettings();
}

void CMainFrame::ReportDamagedSettings() {
    const QStringList damaged = m_settings.TakeDamagedValues();
    if (damaged.isEmpty()) return;
    platform::MessageBox(damaged.join(u'\n').toStdString(), nullptr,
                         platform::MB_OK | platform::MB_ICONWARNING);
}

void CMainFrame::SaveSettings() {
    const common::CRegistryManager reg;
    reg.WriteProfileInt(kSettings, QStringLiteral("MDITabInActive"), m_bMDITabsShown ? 1 : 0);
    m_settings.Save();
    reg.DeleteValue(QStringLiteral("FindReplace"), QStringLiteral("LastSelectedValue"));
    reg.WriteProfileBinary(QStringLiteral("Control Bar State"), QStringLiteral("State"), saveState());
    reg.WriteProfileBinary(kSettings, QStringLiteral("Window Position"), saveGeometry());
    reg.Sync();
}

bool CMainFrame::OnClose() {
    m_search->DestroyDialogs();
    SaveSettings();
    return CMDIFrameWnd::OnClose();
}
