#include "framework/MDIFrameWnd.h"

#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/FocusCmdTarget.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>

#include "platform/FileNames.h"
#include "platform/MessageBox.h"

using framework::UINT;

namespace {
constexpr const char* kHookedProperty = "commandRouted";
}

UINT CommandIdOf(const QAction* action) {
    return action ? action->data().toUInt() : 0;
}

CMDIFrameWnd::CMDIFrameWnd(UINT resourceId) : m_nIDResource(resourceId), m_pMdiArea(new QMdiArea(this)) {
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateActiveChild(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    AddBarHandlers();
    AddWindowHandlers();
    AddSystemKeys();
    if (AfxGetApp() && !AfxGetApp()->m_pMainWnd) AfxGetApp()->m_pMainWnd = this;
}

CMDIFrameWnd::~CMDIFrameWnd() {
    // Destroying the child widgets moves the focus; by then this is no frame any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) AfxGetApp()->m_pMainWnd = nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    auto* frame = qobject_cast<CMDIChildWnd*>(m_pMdiArea->currentSubWindow());
    return frame && !frame->IsDestroyed() ? frame : nullptr;
}

QList<CMDIChildWnd*> CMDIFrameWnd::GetChildFrames() const {
    QList<CMDIChildWnd*> frames;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto* frame = qobject_cast<CMDIChildWnd*>(w);
        if (frame && !frame->IsDestroyed()) frames.append(frame);
    }
    return frames;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* frame) {
    if (!frame) return;
    if (frame->isMinimized()) frame->showNormal();
    m_pMdiArea->setActiveSubWindow(frame);
    UpdateActiveChild();
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* frame = MDIGetActive();
    return frame ? frame->GetActiveView() : nullptr;
}

CDocument* CMDIFrameWnd::GetActiveDocument() const {
    CMDIChildWnd* frame = MDIGetActive();
    return frame ? frame->GetActiveDocument() : nullptr;
}

// The frame stays out of the document area, hidden, until its document has opened: a failed open
// leaves no tab behind and the active frame active.
void CMDIFrameWnd::AddChildFrame(CMDIChildWnd* frame) {
    frame->setParent(this, frame->windowFlags());
    frame->hide();
    if (AfxGetApp()) AfxGetApp()->OnChildFrameCreated(frame);
}

void CMDIFrameWnd::ShowChildFrame(CMDIChildWnd* frame) {
    if (frame->mdiArea() != m_pMdiArea) {
        // The program's icon on the frame's tab and, while it is maximised without tabs, in the
        // menu bar.
        if (!frame->testAttribute(Qt::WA_SetWindowIcon)) frame->setWindowIcon(windowIcon());
        m_pMdiArea->addSubWindow(frame);
    }
    frame->ActivateFrame();
    MDIActivate(frame);
    if (CView* view = frame->GetActiveView()) view->setFocus();
}

void CMDIFrameWnd::OnChildFrameDetached(CMDIChildWnd* frame) {
    if (m_pActiveChild == frame) UpdateActiveChild();
}

void CMDIFrameWnd::UpdateActiveChild() {
    CMDIChildWnd* now = MDIGetActive();
    if (now == m_pActiveChild) return;
    CMDIChildWnd* old = m_pActiveChild;
    m_pActiveChild = now;
    if (old && !old->IsDestroyed()) old->OnMDIActivate(false);
    if (now) now->OnMDIActivate(true);
    OnActiveChildChanged(now);
}

void CMDIFrameWnd::OnActiveChildChanged(CMDIChildWnd* active) {
    ShowMenuSet(active ? active->GetMenuResourceId() : m_nIDResource);
    OnUpdateFrameTitle();
}

void CMDIFrameWnd::OnFocusChanged(QWidget* now) {
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        if (auto* view = qobject_cast<CView*>(w)) {
            if (view->window() == this) view->OnSetFocus();
            return;
        }
    }
}

void CMDIFrameWnd::SetMenuFactory(MenuFactory factory) {
    m_menuFactory = std::move(factory);
}

void CMDIFrameWnd::ShowMenuSet(UINT resourceId) {
    if (!m_menuSets.contains(resourceId)) {
        QList<QMenu*> menus = m_menuFactory ? m_menuFactory(resourceId, this) : QList<QMenu*>();
        if (menus.isEmpty() && resourceId != m_nIDResource) {
            ShowMenuSet(m_nIDResource);
            return;
        }
        for (QMenu* menu : menus) HookMenu(menu);
        m_menuSets.insert(resourceId, menus);
    }
    if (resourceId == m_nMenuSetId) return;
    m_nMenuSetId = resourceId;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : m_menuSets.value(resourceId)) bar->addMenu(menu);
}

QList<QMenu*> CMDIFrameWnd::GetBuiltMenus() const {
    QList<QMenu*> menus;
    for (const QList<QMenu*>& set : m_menuSets) menus += set;
    return menus;
}

void CMDIFrameWnd::HookMenu(QMenu* menu) {
    if (!menu || menu->property(kHookedProperty).toBool()) return;
    menu->setProperty(kHookedProperty, true);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : QList<QAction*>(menu->actions())) UpdateCommandUI(action, menu);
    });
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            HookMenu(action->menu());
            continue;
        }
        const UINT id = CommandIdOf(action);
        if (id == 0 || action->property(kHookedProperty).toBool()) continue;
        action->setProperty(kHookedProperty, true);
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    }
}

QAction* CMDIFrameWnd::CreateCommandAction(UINT id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setData(id);
    action->setProperty(kHookedProperty, true);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    return action;
}

void CMDIFrameWnd::TrackPopupMenu(QMenu* menu, const QPoint& globalPos, CCmdTarget* owner) {
    for (QAction* action : menu->actions()) UpdateCommandUI(action, menu, owner);
    for (QAction* sub : menu->actions()) {
        if (!sub->menu()) continue;
        for (QAction* action : sub->menu()->actions()) UpdateCommandUI(action, sub->menu(), owner);
    }
    QAction* chosen = menu->exec(globalPos);
    if (chosen && !chosen->property(kHookedProperty).toBool()) ExecuteCommand(CommandIdOf(chosen), owner);
}

void CMDIFrameWnd::AddToolBarCommands(QToolBar* bar) {
    if (!m_toolBars.contains(bar)) m_toolBars.append(bar);
    for (QAction* action : bar->actions()) {
        const UINT id = CommandIdOf(action);
        if (id == 0 || action->property(kHookedProperty).toBool()) continue;
        action->setProperty(kHookedProperty, true);
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    }
}

void CMDIFrameWnd::RegisterControlBar(UINT id, QWidget* bar) {
    m_controlBars.insert(id, bar);
}

void CMDIFrameWnd::SetAccelerators(const QList<std::pair<QKeySequence, UINT>>& table) {
    qDeleteAll(m_accelerators);
    m_accelerators.clear();
    bool systemKeyTaken = false;
    for (const auto& [keys, id] : table) {
        systemKeyTaken = systemKeyTaken || keys == m_pCloseChildKey->key();
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id = id] { ExecuteCommand(id); });
        m_accelerators.append(shortcut);
    }
    m_pCloseChildKey->setEnabled(!systemKeyTaken);
}

bool CMDIFrameWnd::IsCommandEnabled(UINT id, CCmdTarget* owner) {
    CCmdUI ui(id);
    const bool known = owner ? owner->OnCmdMsg(id, &ui) : OnCmdMsg(id, &ui);
    return known && ui.IsEnabled();
}

bool CMDIFrameWnd::ExecuteCommand(UINT id, CCmdTarget* owner) {
    if (id == 0 || !IsCommandEnabled(id, owner)) return false;
    return owner ? owner->OnCmdMsg(id, nullptr) : OnCmdMsg(id, nullptr);
}

void CMDIFrameWnd::UpdateCommandUI(QAction* action, QMenu* menu, CCmdTarget* owner) {
    const UINT id = CommandIdOf(action);
    if (id == 0 || action->menu() || action->isSeparator()) return;
    CCmdUI ui(id, action, menu);
    const bool known = owner ? owner->OnCmdMsg(id, &ui) : OnCmdMsg(id, &ui);
    if (!known) ui.Enable(false);
    ui.ApplyTo(*action);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
    for (const QPointer<QToolBar>& bar : m_toolBars) {
        if (!bar || !bar->isVisible()) continue;
        for (QAction* action : bar->actions()) {
            // A control placed on a bar keeps its own state: its id names the place, not a command.
            if (qobject_cast<QWidgetAction*>(action)) continue;
            UpdateCommandUI(action);
        }
    }
}

void CMDIFrameWnd::OnUpdateFrameTitle() {
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        setWindowTitle(m_strAppTitle);
        return;
    }
    // Qt adds " - [name]" itself to whatever title the window has when such a frame maximises;
    // setting the whole title here, in that form, keeps the name from showing twice.
    const QString format = IsActiveChildInMenuBar() ? QStringLiteral("%1 - [%2]") : QStringLiteral("%1 - %2");
    setWindowTitle(format.arg(m_strAppTitle, doc->GetTitle()));
}

// A maximised document frame outside the tabbed view puts its buttons into the menu bar and its
// name, in brackets, into this window's title.
bool CMDIFrameWnd::IsActiveChildInMenuBar() const {
    const CMDIChildWnd* child = MDIGetActive();
    const QWidget* bar = menuWidget();
    return child && child->isMaximized() && m_pMdiArea->viewMode() == QMdiArea::SubWindowView &&
           qobject_cast<const QMenuBar*>(bar) && !bar->isHidden();
}

bool CMDIFrameWnd::OnCmdMsg(UINT id, CCmdUI* pCmdUI) {
    if (CCmdTarget* focused = FocusedCmdTarget(); focused && focused->OnCmdMsg(id, pCmdUI)) return true;
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(id, pCmdUI)) return true;
    if (DispatchOwn(id, pCmdUI)) return true;
    return AfxGetApp() && AfxGetApp()->OnCmdMsg(id, pCmdUI);
}

// The window with the keyboard or one that holds it, when it takes commands and belongs to this
// frame (a floating bar is a window of its own, whose parent is still the frame).
CCmdTarget* CMDIFrameWnd::FocusedCmdTarget() const {
    CFocusCmdTarget* target = nullptr;
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (widget == this) return target;
        if (!target) target = dynamic_cast<CFocusCmdTarget*>(widget);
    }
    return nullptr;
}

bool CMDIFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    return !app || app->CloseAllDocumentsAsking();
}

// Escape on a menu opened with the mouse leaves the menu bar with the keyboard; when the window then
// loses it (a shortcut opened a dialog) the bar drops its highlight but keeps the window's focus, and
// the keys typed after the dialog would go nowhere. The active document gets them instead.
void CMDIFrameWnd::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar || focusWidget() != bar || bar->activeAction()) return;
    if (CView* view = GetActiveView()) view->setFocus(Qt::ActiveWindowFocusReason);
}

// The questions of OnClose run nested event loops; a second close meanwhile is ignored. So is a
// close while any question or modal dialog is up: what it asks about would go with the window.
void CMDIFrameWnd::closeEvent(QCloseEvent* event) {
    if (m_bAskingToClose || platform::IsMessageBoxOpen() || QApplication::activeModalWidget()) {
        event->ignore();
        return;
    }
    const QPointer<CMDIFrameWnd> self(this);
    m_bAskingToClose = true;
    const bool close = OnClose();
    if (!self) return;
    m_bAskingToClose = false;
    if (!close) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event) {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    event->acceptProposedAction();
    for (const QString& path : platform::DroppedLocalFiles(event->mimeData())) app->OpenDocumentFile(path);
}

void CMDIFrameWnd::AddBarHandlers() {
    AddCommandRange(framework::ID_BAR_FIRST, framework::ID_BAR_LAST, [this](UINT id) {
        QWidget* bar = m_controlBars.value(id);
        if (bar) bar->setVisible(!bar->isVisible());
    });
    AddUpdateRange(framework::ID_BAR_FIRST, framework::ID_BAR_LAST, [this](CCmdUI* ui) {
        QWidget* bar = m_controlBars.value(ui->m_nID);
        ui->Enable(bar != nullptr);
        if (bar) ui->SetCheck(bar->isVisible() ? 1 : 0);
    });
}

void CMDIFrameWnd::ArrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* w : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        w->move(x, m_pMdiArea->viewport()->height() - w->height());
        x += w->width();
    }
}

// Ctrl+F4 closes the active document frame as if the user closed it (its document may ask to be
// saved), as every document window has it from the system; an accelerator on the same key wins.
void CMDIFrameWnd::AddSystemKeys() {
    m_pCloseChildKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), this);
    m_pCloseChildKey->setContext(Qt::WindowShortcut);
    connect(m_pCloseChildKey, &QShortcut::activated, this, [this] {
        if (CMDIChildWnd* frame = MDIGetActive()) frame->close();
    });
}

void CMDIFrameWnd::AddWindowHandlers() {
    const auto subWindowMode = [this](CCmdUI* ui) {
        ui->Enable(m_pMdiArea->viewMode() == QMdiArea::SubWindowView);
    };
    AddCommand(framework::ID_WINDOW_CASCADE, [this] { m_pMdiArea->cascadeSubWindows(); });
    AddCommand(framework::ID_WINDOW_TILE_HORZ, [this] { m_pMdiArea->tileSubWindows(); });
    AddCommand(framework::ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    for (UINT id :
         {framework::ID_WINDOW_CASCADE, framework::ID_WINDOW_TILE_HORZ, framework::ID_WINDOW_ARRANGE})
        AddUpdate(id, subWindowMode);
}
