#pragma once
// The explorer bar: the docking bar at the side of the main frame with the four explorer panes as
// tabs (File Explorer, Project Explorer, Code Library, List Explorer). Above the active pane it
// shows that pane's strip: the workspace toolbar, the refresh toolbar or the list selector. It
// routes the strips' commands to the panes.
#include "framework/CmdTarget.h"
#include "panes/TabCtrlBar.h"

#include <array>
#include <functional>

class CExplorerPane;
class QComboBox;
class QToolBar;

// The panes in the order of their tabs.
enum ExplorerPaneId {
    PANE_FILE_EXPLORER,
    PANE_PROJECT_EXPLORER,
    PANE_CODE_LIBRARY,
    PANE_LIST_EXPLORER,
    PANE_COUNT
};

// The kind of the active pane, which decides its strip.
enum PaneKind { PANEKIND_PROJECT = 0, PANEKIND_FILE = 1, PANEKIND_LIST = 2, PANEKIND_OTHER = 3 };

// What the bar asks of the frame that holds it.
class CExplorerBarHost {
public:
    virtual ~CExplorerBarHost() = default;
    // Whether the frame shows the pane (its switch in the View menu).
    virtual bool IsPaneShown(ExplorerPaneId pane) const = 0;
    // The tab the frame keeps as the selected one.
    virtual int GetSelectedExplorerTab() const = 0;
    // The bar changed its position while hidden.
    virtual void OnHiddenPositionChange() {}
};

class CSolutionBar : public CTabCtrlBar, public CCmdTarget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 24;

    explicit CSolutionBar(QWidget* parent = nullptr);
    // The panes' windows are taken out first: the panes outlive the bar.
    ~CSolutionBar() override;

    // Creates the panes' windows in the bar, the strips and the tabs; false when a pane cannot be
    // created.
    bool Create(CExplorerBarHost* host);

    // Removes every tab and adds those of the panes the frame shows, then selects its tab.
    void ReloadTabs();
    // Shows the active pane's strip.
    void UpdatePaneToolbar();
    int GetActivePaneKind() const;
    // Adds the pane's tab at the position, or removes it.
    void ShowPane(ExplorerPaneId pane, bool show, int position);
    // Brings the tab of a pane forward by the class of its window.
    bool ActivatePane(const QMetaObject& paneClass);
    static CExplorerPane& GetPane(ExplorerPaneId pane);
    static QString GetPaneLabel(ExplorerPaneId pane);

    // The strip's commands; the main frame's File > Workspace and View items reach them too.
    void OnAddFolder();
    void OnDeleteFolder();
    void OnRenameFolder();
    void OnRefreshFileSystem();
    // The strip buttons take the state of their commands.
    void OnIdleUpdateCmdUI();

    QToolBar* GetWorkspaceToolBar() const { return m_pWorkspaceToolBar; }
    QToolBar* GetRefreshToolBar() const { return m_pRefreshToolBar; }
    QComboBox* GetListSelector() const { return m_pListSelector; }

protected:
    void OnSelChange() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateStrips();
    QToolBar* CreateStripToolBar(unsigned resourceId, const QString& title);
    void CreateListSelector();
    void AddStripCommands();
    void RunStripCommand(unsigned id);
    void ShowTabsContextMenu(const QPoint& pos);
    void OnPositionChange();

    CExplorerBarHost* m_pHost = nullptr;
    QToolBar* m_pWorkspaceToolBar = nullptr;
    QToolBar* m_pRefreshToolBar = nullptr;
    QComboBox* m_pListSelector = nullptr;
};
