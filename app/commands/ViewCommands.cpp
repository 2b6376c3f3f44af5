/*
 * Shows, hides and moves the document tabs, and closes all documents but the active one. m_bTabs
 * holds the chosen side and m_bMDITabsShown whether the tabs are installed; the menu check marks
 * are read from these two. A change of side goes through ToggleMDITabs, the one place that
 * installs the tabs.
 */
#include "app/commands/ViewCommands.h"

#include "app/DocumentTabs.h"
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "framework/ChildFrame.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"

#include <QMenu>
#include <QPointer>

using framework::UINT;

namespace {

// The side is both the index into m_bTabs and the value handed to Install, so the order of TabSide
// must match that array.
struct TabCommand {
    UINT id;
    int side;
};
constexpr TabCommand kTabCommands[] = {
    {res::ID_TABS_ALIGN_LEFT, CViewCommands::TabsLeft},
    {res::ID_TABS_ALIGN_RIGHT, CViewCommands::TabsRight},
    {res::ID_TABS_ALIGN_TOP, CViewCommands::TabsTop},
    {res::ID_TABS_ALIGN_BOTTOM, CViewCommands::TabsBottom},
};

}  // namespace

// The frame's MDI client must already exist, as it is dereferenced here.
CViewCommands::CViewCommands(CMainFrame& frame)
    : m_frame(frame),
      m_wndMDITabs(std::make_unique<CXTMDIWndTabEx>(
          *frame.MDIClient(), [this](const QPoint& pos) { ShowTabsContextMenu(pos); })) {}

// Defined here because the header only declares CXTMDIWndTabEx, and unique_ptr needs the complete
// type to delete it.
CViewCommands::~CViewCommands() = default;

void CViewCommands::Register() {
    for (const TabCommand& command : kTabCommands) {
        m_frame.AddCommand(command.id, [this, command] { SetTabAlignment(command.side); });
        m_frame.AddUpdate(command.id, [this, command](CCmdUI* ui) {
            ui->SetCheck(m_bTabs[static_cast<size_t>(command.side)] ? 1 : 0);
        });
    }
    m_frame.AddCommand(res::ID_VIEW_HIDE_TABS, [this] { ToggleMDITabs(); });
    m_frame.AddUpdate(res::ID_VIEW_HIDE_TABS, [this](CCmdUI* ui) { ui->SetCheck(m_bMDITabsShown ? 0 : 1); });
    m_frame.AddCommand(res::ID_FILE_CLOSE_ALL_BUT_SELECTED, [this] { OnCloseAllButSelected(); });
    m_frame.AddUpdate(res::ID_FILE_CLOSE_ALL_BUT_SELECTED,
                      [](CCmdUI* ui) { ui->Enable(theApp.GetChildFrames().size() > 1); });
}

void CViewCommands::ToggleMDITabs() {
    m_bMDITabsShown = !m_bMDITabsShown;
    if (!m_bMDITabsShown) {
        m_wndMDITabs->UnInstall();
        return;
    }
    // Top is the fallback and so is missing from the loop. With m_bTabs {false, false, true,
    // false} the loop ends with TabsRight.
    int side = TabsTop;
    for (int s : {TabsLeft, TabsRight, TabsBottom}) {
        if (m_bTabs[static_cast<size_t>(s)]) side = s;
    }
    m_wndMDITabs->Install(side);
    if (CMDIChildWnd* active = m_frame.MDIGetActive(); active && !active->isMaximized())
        active->showMaximized();
}

void CViewCommands::SetTabAlignment(int side) {
    // The range is tested before the side is used as an index. Choosing the current side does
    // nothing, even while the tabs are hidden.
    if (side < TabsLeft || side > TabsBottom || m_bTabs[static_cast<size_t>(side)]) return;
    m_bTabs = {};
    m_bTabs[static_cast<size_t>(side)] = true;
    m_wndMDITabs->UnInstall();
    // Marked as hidden so that the toggle installs them on the new side; tabs that were hidden
    // therefore appear. UnInstall is also called when nothing is installed.
    m_bMDITabsShown = false;
    ToggleMDITabs();
}

void CViewCommands::OnIdleUpdateCmdUI() {
    m_wndMDITabs->OnIdleUpdateCmdUI();
}

void CViewCommands::ShowTabsContextMenu(const QPoint& globalPos) {
    QMenu* menu = res::BuildContextMenu(res::IDR_DOCUMENT_TABS_MENU, &m_frame);
    if (!menu) return;
    m_frame.TrackPopupMenu(menu, globalPos);
    // Deleted from the event loop, so that a signal still being delivered from the menu finds it
    // alive.
    menu->deleteLater();
}

// The frames close later, one at a time, as if the user had closed each, so their documents may
// still ask to be saved; the first Cancel stops the rest. Each question runs a nested event loop in
// which frames may go and the command may come again: the walk holds guards and runs once.
void CViewCommands::OnCloseAllButSelected() {
    if (m_bClosingOthers) return;
    m_bClosingOthers = true;
    QList<QPointer<CMDIChildWnd>> others;
    for (CMDIChildWnd* frame : theApp.GetChildFrames()) {
        if (frame != m_frame.MDIGetActive()) others.append(frame);
    }
    // Bound to the frame, so the call is dropped if the frame goes first. It also uses this
    // object, which must live as long as the frame handles events.
    QMetaObject::invokeMethod(
        &m_frame,
        [this, others] {
            for (const QPointer<CMDIChildWnd>& frame : others) {
                if (frame && !frame->IsDestroyed() && !frame->close()) break;
            }
            // Reached after a Cancel and with an empty list too; otherwise the command would stay
            // blocked.
            m_bClosingOthers = false;
        },
        Qt::QueuedConnection);
}
