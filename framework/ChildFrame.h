#pragma once
// The base of every document window: a sub-window of the main frame's MDI area holding one view,
// or more (a derived frame may split itself). Commands reach its active view, that view's document
// and then the frame.
#include "framework/CmdTarget.h"

#include <QMdiSubWindow>
#include <functional>

class CDocument;
class CView;
class CMultiDocTemplate;

// What a frame needs to create its views.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CMultiDocTemplate* m_pNewDocTemplate = nullptr;
    std::function<CView*()> m_pNewViewClass;
};

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Creates the frame's views; the default makes one view that fills the frame.
    virtual bool OnCreateClient(CCreateContext& context);
    // Creates a view of the context's class for the context's document, as a child of parent.
    CView* CreateView(CCreateContext& context, QWidget* parent);

    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view);
    CDocument* GetActiveDocument() const;
    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // The menu set shown while this frame is active (its template's resource id).
    framework::UINT GetMenuResourceId() const;

    // Shows the frame when it comes up: maximised when it is at the top of the document area, as
    // it is when it was just created, otherwise in the state it was given.
    virtual void ActivateFrame();
    // The main frame activated (true) or deactivated (false) this frame.
    virtual void OnMDIActivate(bool activate);
    virtual void OnUpdateFrameTitle();
    // Closes the frame without asking its document anything.
    void DestroyFrame();
    bool IsDestroyed() const { return m_bDetached; }

    // The active view (and its document) first, then the frame.
    bool OnCmdMsg(framework::UINT id, CCmdUI* pCmdUI) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Maximising and restoring change what the main window's title names.
    void changeEvent(QEvent* event) override;
    // True when the frame may close: it is not its document's last frame, or the document agreed.
    virtual bool CanCloseFrame();

private:
    friend class CMultiDocTemplate;
    void Detach();

    CView* m_pActiveView = nullptr;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
    bool m_bForceClose = false;
    bool m_bDetached = false;
};
