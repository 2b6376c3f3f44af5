/*
 * Turns calls of the compare view into messages to the "CompareWin" window and reads the answers
 * from their results. Create makes the window and puts this object in as its event filter, so a
 * context menu request over the listing arrives here first. The chosen menu item runs through the
 * main frame, not by a direct call to Copy or SelectAll.
 */
#include "compareui/MFCCompare.h"

#include "duoscan/CompareWin.h"
#include "framework/ChildFrame.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "platform/WindowClassRegistry.h"
#include "resources/CommandTable.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <memory>

CMFCCompare::~CMFCCompare() {
    DestroyWindow();
}

bool CMFCCompare::Create(QWidget* parent) {
    QWidget* window = platform::CreateWindowOfClass(COMPAREWIN_CLASS_NAME, parent, kControlId);
    if (!window) return false;
    window->setObjectName(QLatin1String(COMPAREWIN_CLASS_NAME));
    window->installEventFilter(this);
    window->show();
    // The QPointer turns null when the window is deleted, also when its Qt parent deletes it.
    m_hWnd = window;
    return true;
}

void CMFCCompare::DestroyWindow() {
    // Deleting null does nothing, so the destructor may repeat a call the view has already made.
    delete m_hWnd.data();
}

bool CMFCCompare::Compare(const QByteArray& first, const QByteArray& second, const QByteArray& output) {
    // The request borrows the callers' bytes and lives on this stack frame, so its pointers must
    // not be kept after the call returns.
    const CompareRequest request{first.constData(), second.constData(), output.constData()};
    return Send(CMPWM_COMPARE, reinterpret_cast<platform::WPARAM>(&request)) != 0;
}

bool CMFCCompare::HasSelection() const {
    return platform::SendMessage(m_hWnd, CMPWM_HASSELECTION) != 0;
}

void CMFCCompare::Copy() {
    Send(CMPWM_COPY);
}

void CMFCCompare::SelectAll() {
    Send(CMPWM_SELECTALL);
}

platform::LRESULT CMFCCompare::Send(platform::UINT message, platform::WPARAM wParam) {
    return platform::SendMessage(m_hWnd, message, wParam, 0);
}

bool CMFCCompare::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_hWnd || event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    event->accept();
    ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
    // True keeps the window itself from handling the request as well.
    return true;
}

// The active document frame owns the menu, so Copy and Select All reach the active compare view
// and Copy shows the state its update handler gives it.
void CMFCCompare::ShowContextMenu(const QPoint& globalPosition) {
    CMDIFrameWnd* main = AfxGetMainWnd();
    if (!main) return;
    CMDIChildWnd* owner = main->MDIGetActive();
    const std::unique_ptr<QMenu> menu(res::BuildContextMenu(res::IDR_COMPARE_VIEW_MENU, m_hWnd));
    if (!menu) return;
    for (QAction* action : menu->actions()) main->UpdateCommandUI(action, menu.get(), owner);
    // Dismissing the menu gives null and runs no command. The chosen action belongs to the menu,
    // so the menu must outlive the reading of its command id.
    QAction* chosen = m_menuRunner ? m_menuRunner(*menu, globalPosition) : menu->exec(globalPosition);
    if (chosen) main->ExecuteCommand(CommandIdOf(chosen), owner);
}
