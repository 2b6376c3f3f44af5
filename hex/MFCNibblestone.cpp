/*
 * Turns method calls into window messages and right button presses into a command menu. Create has
 * to succeed before the message methods have a window to reach; positions, edit state and error
 * texts are then asked of that window through Send, not kept here. Arguments that don't fit the
 * two message parameters travel as addresses of locals, which last until the send returns. The
 * event filter set up by Create opens the menu and passes the chosen command to the main frame.
 */
#include "hex/MFCNibblestone.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "framework/ChildFrame.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "nibblestone/NibblestoneWin.h"
#include "platform/WindowClassRegistry.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"

CMFCNibblestone::~CMFCNibblestone() {
    DestroyWindow();
}

bool CMFCNibblestone::Create(QWidget* parent) {
    QWidget* window = platform::CreateWindowOfClass(NIBBLESTONE_CLASS_NAME, parent, kControlId);
    if (!window) return false;
    window->setObjectName(QLatin1String(NIBBLESTONE_WINDOW_NAME));
    window->installEventFilter(this);
    // A scroll area receives mouse presses on its viewport, so a filter on the window alone would
    // miss them.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) area->viewport()->installEventFilter(this);
    window->show();
    // Set last: while it is null the filter passes events through, including those that show()
    // raises.
    m_hWnd = window;
    return true;
}

void CMFCNibblestone::DestroyWindow() {
    // The QPointer is null if the parent has already deleted the window, and deleting null does
    // nothing.
    delete m_hWnd.data();
}

platform::LRESULT CMFCNibblestone::Send(platform::UINT message, platform::WPARAM wParam,
                                        platform::LPARAM lParam) const {
    return platform::SendMessage(m_hWnd, message, wParam, lParam);
}

std::uint32_t CMFCNibblestone::GetPos() const {
    return static_cast<std::uint32_t>(Send(HXWM_GETPOS));
}

void CMFCNibblestone::SetPos(std::uint32_t offset) {
    Send(HXWM_SETPOS, offset);
}

void CMFCNibblestone::SetSel(std::uint32_t start, std::uint32_t length) {
    Send(HXWM_SETSEL, start, static_cast<platform::LPARAM>(length));
}

bool CMFCNibblestone::OpenFile(const QString& path) {
    // The bytes need a named local, because the message carries a bare pointer into them.
    const QByteArray name = QFile::encodeName(path);
    return Send(HXWM_OPENFILE, reinterpret_cast<platform::WPARAM>(name.constData())) != 0;
}

bool CMFCNibblestone::SaveFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    return Send(HXWM_SAVEFILE, reinterpret_cast<platform::WPARAM>(name.constData())) != 0;
}

QString CMFCNibblestone::GetErrorText() const {
    const auto* text = reinterpret_cast<const char*>(Send(HXWM_GETERRORTEXT));
    // Copies the text, so the result doesn't depend on the window's buffer afterwards.
    return text ? QString::fromUtf8(text) : QString();
}

bool CMFCNibblestone::GetPasteState() const {
    return Send(HXWM_PASTESTATE) != 0;
}

bool CMFCNibblestone::GetModify() const {
    return Send(HXWM_GETMODIFY) != 0;
}

void CMFCNibblestone::Init(int value) {
    Send(HXWM_INIT, static_cast<platform::WPARAM>(value));
}

bool CMFCNibblestone::GetInsertMode() const {
    return Send(HXWM_GETINSERTMODE) != 0;
}

void CMFCNibblestone::Undo() {
    Send(HXWM_UNDO);
}

void CMFCNibblestone::Redo() {
    Send(HXWM_REDO);
}

bool CMFCNibblestone::CanUndo() const {
    return Send(HXWM_CANUNDO) != 0;
}

bool CMFCNibblestone::CanRedo() const {
    return Send(HXWM_CANREDO) != 0;
}

void CMFCNibblestone::ScrollTo(std::uint32_t offset) {
    Send(HXWM_SCROLLTO, offset);
}

std::uint32_t CMFCNibblestone::GetLength() const {
    return static_cast<std::uint32_t>(Send(HXWM_GETLENGTH));
}

bool CMFCNibblestone::SetSearch(const std::uint8_t* pattern, std::uint32_t length, bool searchUp,
                                bool matchCase) {
    const HexSearchPattern search{pattern, length, searchUp ? 1 : 0, matchCase ? 1 : 0};
    return Send(HXWM_SETSEARCH, reinterpret_cast<platform::WPARAM>(&search)) != 0;
}

bool CMFCNibblestone::FindNext(std::uint32_t& offset, std::uint32_t start, bool searchUp) {
    // Packs the address of the caller's offset, since the message result is taken up by the true
    // or false answer.
    const HexFindRequest request{&offset, start, searchUp ? 1 : 0};
    return Send(HXWM_FINDNEXT, reinterpret_cast<platform::WPARAM>(&request)) != 0;
}

bool CMFCNibblestone::HasSelection() const {
    return Send(HXWM_HASSELECTION) != 0;
}

platform::LRESULT CMFCNibblestone::SendClipboard(platform::UINT message) {
    const platform::LRESULT result = Send(message);
    if (result == 0) Send(HXWM_CLIPBOARDDONE);
    return result;
}

platform::LRESULT CMFCNibblestone::Cut() {
    return SendClipboard(WM_CUT);
}

platform::LRESULT CMFCNibblestone::Copy() {
    return SendClipboard(WM_COPY);
}

platform::LRESULT CMFCNibblestone::Paste() {
    return SendClipboard(WM_PASTE);
}

// The menu comes first; the press then goes on to the window, which moves its caret there when
// the click was outside the selection; the chosen command runs after that, where the caret now is.
bool CMFCNibblestone::eventFilter(QObject* watched, QEvent* event) {
    if (!m_hWnd || (watched != m_hWnd && watched->parent() != m_hWnd))
        return QObject::eventFilter(watched, event);
    // Swallowed because the press already opens the menu; passing it on could bring up a second
    // one.
    if (event->type() == QEvent::ContextMenu) return true;
    if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::RightButton) ShowContextMenu(press->globalPosition().toPoint());
    return false;
}

void CMFCNibblestone::ShowContextMenu(const QPoint& globalPosition) {
    CMDIFrameWnd* main = AfxGetMainWnd();
    if (!main) return;
    // Taken before the menu opens, and turns null if that child is deleted while the command
    // waits.
    QPointer<CMDIChildWnd> owner = main->MDIGetActive();
    const std::unique_ptr<QMenu> menu(res::BuildContextMenu(res::IDR_HEX_VIEW_MENU, m_hWnd));
    if (!menu) return;
    for (QAction* action : menu->actions()) main->UpdateCommandUI(action, menu.get(), owner);
    QAction* chosen = m_menuRunner ? m_menuRunner(*menu, globalPosition) : menu->exec(globalPosition);
    if (!chosen) return;
    // Read now, since the menu and its items are gone when this function returns.
    const framework::UINT id = CommandIdOf(chosen);
    // Queued, so this function returns and the press is delivered first; a direct call would run
    // the command with the caret still at its old place. With main as the context object, the call
    // is dropped if the frame is deleted.
    QMetaObject::invokeMethod(
        main, [main, owner, id] { main->ExecuteCommand(id, owner); }, Qt::QueuedConnection);
}
