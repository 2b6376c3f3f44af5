/*
 * Joins a view and its document to a window inside the main frame, and routes activation, commands
 * and titles between them. OnCreateClient makes the view and sets it active; from then on the
 * active view is the way to the document. Closing runs through closeEvent, which may ask about
 * unsaved changes, and then Detach, which parts the frame from the application, its views and the
 * main frame exactly once.
 */
#include "framework/ChildFrame.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>

// The system menu's own keys (Qt gives its Close the platform's close keys) would shadow the keys
// the main frame's accelerators assign; the main frame gives the system keys itself.
CMDIChildWnd::CMDIChildWnd() {
    // An accepted close also deletes the frame, so callers must not keep using it after close or
    // DestroyFrame.
    setAttribute(Qt::WA_DeleteOnClose);
    if (QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) action->setShortcuts({});
    }
}

CMDIChildWnd::~CMDIChildWnd() {
    Detach();
}

bool CMDIChildWnd::OnCreateClient(CCreateContext& context) {
    CView* view = CreateView(context, this);
    if (!view) return false;
    setWidget(view);
    SetActiveView(view);
    return true;
}

CView* CMDIChildWnd::CreateView(CCreateContext& context, QWidget* parent) {
    if (!context.m_pNewViewClass) return nullptr;
    CView* view = context.m_pNewViewClass();
    if (!view) return nullptr;
    view->setParent(parent);
    if (context.m_pCurrentDoc) context.m_pCurrentDoc->AddView(view);
    return view;
}

void CMDIChildWnd::SetActiveView(CView* view) {
    if (view == m_pActiveView) return;
    CView* old = m_pActiveView;
    // Changed before either view is told, so both already see the new active view; the old one is
    // deactivated first.
    m_pActiveView = view;
    if (old) old->OnActivateView(false, view, old);
    if (view) view->OnActivateView(true, view, old);
}

CDocument* CMDIChildWnd::GetActiveDocument() const {
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

framework::UINT CMDIChildWnd::GetMenuResourceId() const {
    return m_pDocTemplate ? m_pDocTemplate->GetResourceId() : 0;
}

void CMDIChildWnd::ActivateFrame() {
    const QMdiArea* area = mdiArea();
    const QList<QMdiSubWindow*> stack =
        area ? area->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>();
    // The stacking order runs from bottom to top, so the last entry is the topmost window. A frame
    // already on top is maximised; others are just shown.
    if (!stack.isEmpty() && stack.last() == this && !isMaximized()) {
        showMaximized();
        return;
    }
    show();
}

void CMDIChildWnd::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_bDetached) return;
    if (CMDIFrameWnd* main = AfxGetMainWnd(); main && main->MDIGetActive() == this)
        main->OnUpdateFrameTitle();
}

void CMDIChildWnd::OnMDIActivate(bool activate) {
    // The frame's active view is activated and deactivated with the frame.
    if (m_pActiveView) m_pActiveView->OnActivateView(activate, m_pActiveView, m_pActiveView);
    if (AfxGetApp()) AfxGetApp()->OnChildFrameActivated(this, activate);
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    if (CDocument* doc = GetActiveDocument()) setWindowTitle(doc->GetTitle());
    if (CMDIFrameWnd* main = AfxGetMainWnd()) main->OnUpdateFrameTitle();
}

void CMDIChildWnd::DestroyFrame() {
    // Makes closeEvent skip the question about unsaved changes, so this close cannot be refused
    // there.
    m_bForceClose = true;
    Detach();
    close();
}

bool CMDIChildWnd::OnCmdMsg(framework::UINT id, CCmdUI* pCmdUI) {
    // The active view has the first chance; the frame's own handlers see only what it leaves.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, pCmdUI)) return true;
    return DispatchOwn(id, pCmdUI);
}

bool CMDIChildWnd::CanCloseFrame() {
    CDocument* doc = GetActiveDocument();
    if (!doc) return true;
    for (CView* view : doc->GetViews()) {
        // Another frame still shows the document, so nothing is lost by closing this one. With two
        // frames on a document, only closing the second asks to save.
        if (view->GetParentFrame() != this) return true;
    }
    return doc->SaveModified();
}

// The document's question runs a nested event loop; the frame is checked again after it.
void CMDIChildWnd::closeEvent(QCloseEvent* event) {
    if (!m_bForceClose) {
        const QPointer<CMDIChildWnd> self(this);
        const bool close = CanCloseFrame();
        // The frame was destroyed while the question was open, so no member may be touched any
        // more.
        if (!self) return;
        if (!close) {
            event->ignore();
            return;
        }
    }
    Detach();
    QMdiSubWindow::closeEvent(event);
}

void CMDIChildWnd::Detach() {
    if (m_bDetached) return;
    // Set first, so calls that come back here during the steps below, or later from the
    // destructor, do nothing. The application is told while the active view is still set; the main
    // frame is told last, after the views have left their document.
    m_bDetached = true;
    if (AfxGetApp()) AfxGetApp()->OnChildFrameDestroyed(this);
    m_pActiveView = nullptr;
    for (CView* view : findChildren<CView*>()) view->DetachFromDocument();
    if (CMDIFrameWnd* main = AfxGetMainWnd()) main->OnChildFrameDetached(this);
}
