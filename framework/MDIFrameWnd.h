#pragma once
// The base of the main window: a QMainWindow whose centre is the MDI area of the document frames.
// It routes every command (active child frame, this frame, the application), runs update handlers
// before a menu shows and at idle, swaps the menu set with the active document's kind, and turns
// menu items, toolbar buttons and keys into commands that run only while enabled.
#include "framework/CmdTarget.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <utility>

class CMDIChildWnd;
class CDocument;
class CView;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QShortcut;

// The command id that a menu item or button carries in its data().
framework::UINT CommandIdOf(const QAction* action);

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    // resourceId: the menu set shown while no document frame is active.
    explicit CMDIFrameWnd(framework::UINT resourceId);
    ~CMDIFrameWnd() override;

    QMdiArea* MDIClient() const { return m_pMdiArea; }
    CMDIChildWnd* MDIGetActive() const;
    QList<CMDIChildWnd*> GetChildFrames() const;
    void MDIActivate(CMDIChildWnd* frame);
    CView* GetActiveView() const;
    CDocument* GetActiveDocument() const;

    // Frames are added by the document templates when they are created, and join the document
    // area when they are first shown.
    void AddChildFrame(CMDIChildWnd* frame);
    void ShowChildFrame(CMDIChildWnd* frame);
    void OnChildFrameDetached(CMDIChildWnd* frame);

    // Menus: the factory builds the top-level menus of a menu set on first use.
    using MenuFactory = std::function<QList<QMenu*>(framework::UINT resourceId, QWidget* parent)>;
    void SetMenuFactory(MenuFactory factory);
    void ShowMenuSet(framework::UINT resourceId);
    framework::UINT GetMenuSetId() const { return m_nMenuSetId; }
    // The top-level menus of every menu set built so far.
    QList<QMenu*> GetBuiltMenus() const;
    // Routes the menu's items through this frame: updates before it shows, commands when chosen.
    void HookMenu(QMenu* menu);
    // A menu item or button for a command, routed through this frame.
    QAction* CreateCommandAction(framework::UINT id, const QString& text, QObject* parent);
    // Shows a context menu; with an owner, only the owner updates and receives its commands.
    void TrackPopupMenu(QMenu* menu, const QPoint& globalPos, CCmdTarget* owner = nullptr);

    void AddToolBarCommands(QToolBar* bar);
    // A bar that the command of its id shows and hides (the View menu's bar items).
    void RegisterControlBar(framework::UINT id, QWidget* bar);
    void SetAccelerators(const QList<std::pair<QKeySequence, framework::UINT>>& table);

    // Runs the update handler and then, when it enabled the command, the command. False when the
    // command is unknown or disabled.
    bool ExecuteCommand(framework::UINT id, CCmdTarget* owner = nullptr);
    // The update state of a command as a menu item would get it.
    bool IsCommandEnabled(framework::UINT id, CCmdTarget* owner = nullptr);
    void UpdateCommandUI(QAction* action, QMenu* menu = nullptr, CCmdTarget* owner = nullptr);

    // Idle work: toolbar buttons; derived frames add the status bar and the tabs.
    virtual void OnIdleUpdateCmdUI();
    virtual void OnUpdateFrameTitle();
    void SetAppTitle(const QString& title) { m_strAppTitle = title; }
    void DragAcceptFiles(bool accept) { setAcceptDrops(accept); }

    // A focused window that takes commands (CFocusCmdTarget) first, then the active child frame,
    // then this frame, then the application.
    bool OnCmdMsg(framework::UINT id, CCmdUI* pCmdUI) override;

protected:
    // The active document frame changed (also to none).
    virtual void OnActiveChildChanged(CMDIChildWnd* active);
    // Asked when the window is to close: the base asks every document and closes them all; false
    // keeps the window open.
    virtual bool OnClose();

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    framework::UINT m_nIDResource;

private:
    bool IsActiveChildInMenuBar() const;
    CCmdTarget* FocusedCmdTarget() const;
    void UpdateActiveChild();
    void OnFocusChanged(QWidget* now);
    void AddBarHandlers();
    void AddWindowHandlers();
    void AddSystemKeys();
    // Lines the minimised frames up along the bottom of the MDI area.
    void ArrangeIcons();

    QMdiArea* m_pMdiArea;
    QPointer<CMDIChildWnd> m_pActiveChild;
    MenuFactory m_menuFactory;
    QHash<framework::UINT, QList<QMenu*>> m_menuSets;
    framework::UINT m_nMenuSetId = 0;
    QList<QPointer<QToolBar>> m_toolBars;
    QHash<framework::UINT, QPointer<QWidget>> m_controlBars;
    QList<QShortcut*> m_accelerators;
    QShortcut* m_pCloseChildKey = nullptr;
    QString m_strAppTitle;
    bool m_bAskingToClose = false;
};
