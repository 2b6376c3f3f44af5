/*
 * Ties a view to its frame, document and application: focus makes it the frame's active view,
 * commands it does not handle go on to its document, and destruction detaches it before telling
 * the application.
 */
#include "framework/View.h"

#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"

CView::CView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

CView::~CView() {
    DetachFromDocument();
    if (AfxGetApp()) AfxGetApp()->OnViewDestroyed(this);
}

CMDIChildWnd* CView::GetParentFrame() const {
    // The frame need not be the direct parent; null means that no ancestor is one.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<CMDIChildWnd*>(w)) return frame;
    }
    return nullptr;
}

bool CView::OwnsStatusBar() const {
    const CMDIFrameWnd* main = AfxGetMainWnd();
    const CMDIChildWnd* frame = GetParentFrame();
    // Without a main window each view qualifies; otherwise its frame must be active and it must be
    // that frame's active view.
    return !main || (frame && main->MDIGetActive() == frame && frame->GetActiveView() == this);
}

void CView::OnSetFocus() {
    if (CMDIChildWnd* frame = GetParentFrame()) frame->SetActiveView(this);
    if (AfxGetApp()) AfxGetApp()->OnViewFocused(this);
}

bool CView::OnCmdMsg(framework::UINT id, CCmdUI* pCmdUI) {
    if (DispatchOwn(id, pCmdUI)) return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, pCmdUI);
}

void CView::DetachFromDocument() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}
