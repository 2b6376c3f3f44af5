#pragma once
// The base of every view: a widget inside a child frame that shows one document and receives the
// commands of the active document first.
#include "framework/CmdTarget.h"

#include <QWidget>

class CDocument;
class CMDIChildWnd;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CMDIChildWnd* GetParentFrame() const;
    // Only the view the user works in speaks for the status bar: a frame still hidden while its file
    // opens (and closed again when that fails) or a view in the background leaves it alone.
    bool OwnsStatusBar() const;

    // Called once, after the frame and its document are ready and before it is shown.
    virtual void OnInitialUpdate() {}
    // Another view of the document changed it.
    virtual void OnUpdate(CView* /*sender*/, long /*hint*/) {}
    // The frame made this view active or inactive.
    virtual void OnActivateView(bool /*activate*/, CView* /*activated*/, CView* /*deactivated*/) {}
    // This view (or a window inside it) received the keyboard focus.
    virtual void OnSetFocus();

    // The view first, then its document.
    bool OnCmdMsg(framework::UINT id, CCmdUI* pCmdUI) override;

    // Leaves the document; the document closes when this was its last view.
    void DetachFromDocument();

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
