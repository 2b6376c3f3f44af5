/*
 * Gathers the explorer panes in one tabbed bar and keeps the strip of controls in step with the
 * active tab. The panes come from global accessors, and the constant table here gives each its
 * label and image. Create must run first: it makes the panes, then the strips, then the tabs. A
 * tab change leads through OnSelChange to UpdatePaneToolbar, which shows the control that suits
 * the active pane. Toolbar buttons go through the bar's command routing, where the same handlers
 * and update rules decide whether they run.
 */
#include "panes/SolutionBar.h"

#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "panes/ExplorerPanes.h"
#include "panes/FileSysTreeCtrl.h"
#include "panes/SolutionBarList.h"
#include "panes/SolutionBarProjTree.h"
#include "panes/SolutionBarTemplateTree.h"
#include "resources/CommandTable.h"
#include "resources/ImageLists.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using framework::UINT;

namespace {

struct PaneEntry {
    const char* label;
    // A function and not a reference, so that the pane is looked up when it is needed and not
    // while this table is initialized.
    CExplorerPane& (*pane)();
    int tabImage;
};

// In tab order. The tab images are those of the explorer tab image list.
const PaneEntry kPanes[PANE_COUNT] = {
    {"File Explorer", []() -> CExplorerPane& { return GetFileExplorer(); }, 1},
    {"Project Explorer", []() -> CExplorerPane& { return GetProjectExplorer(); }, 0},
    {"Code Library", []() -> CExplorerPane& { return GetCodeLibrary(); }, 2},
    {"List Explorer", []() -> CExplorerPane& { return GetListExplorer(); }, 3},
};

struct ListTable {
    const char* label;
    int table;
};
// The order sets the selector's entries. Each entry carries its table number as item data, so the
// filling does not depend on the position.
const ListTable kListTables[] = {
    {"HTML Tags", CSolutionBarList::HtmlTags},
    {"HTML Entities", CSolutionBarList::HtmlEntities},
    {"Ascii Codes", CSolutionBarList::AsciiCodes},
};

constexpr int kStripIconSize = 16;
constexpr UINT kWorkspaceCommands[] = {res::ID_WORKSPACE_ADD_FOLDER, res::ID_WORKSPACE_DELETE_FOLDER,
                                       res::ID_WORKSPACE_RENAME_FOLDER};

}  // namespace

CSolutionBar::CSolutionBar(QWidget* parent) : CTabCtrlBar(QStringLiteral("Scrivora"), parent) {
    setObjectName(QStringLiteral("ExplorerBar"));
    // The bar is left out of the frame's menu of bars, also when right-clicked.
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    // Handlers are registered before any toolbar exists; the buttons find them later by command
    // id.
    AddStripCommands();
}

// Runs before the base classes are destroyed, while the bar's widgets still exist.
CSolutionBar::~CSolutionBar() {
    DetachExplorerPanes(this);
}

// Stops at the first pane that cannot be created, before strips and tabs are made. The host may be
// null: all panes are then shown and the first tab is selected.
bool CSolutionBar::Create(CExplorerBarHost* host) {
    m_pHost = host;
    // The panes come first because CreateListSelector fills the List Explorer and ReloadTabs asks
    // each pane for its window.
    for (const PaneEntry& entry : kPanes) {
        if (!entry.pane().CreatePane(this)) return false;
    }
    SetTabImages(res::ImageList(res::IDB_EXPLORER_TABS));
    QTabBar* tabs = GetTabCtrl()->tabBar();
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs, &QWidget::customContextMenuRequested, this,
            [this, tabs](const QPoint& pos) { ShowTabsContextMenu(tabs->mapToGlobal(pos)); });
    CreateStrips();
    ReloadTabs();
    UpdatePaneToolbar();
    return true;
}

// The id serves directly as an index, so the rows of kPanes must keep the order of ExplorerPaneId.
CExplorerPane& CSolutionBar::GetPane(ExplorerPaneId pane) {
    return kPanes[pane].pane();
}

QString CSolutionBar::GetPaneLabel(ExplorerPaneId pane) {
    return QString::fromLatin1(kPanes[pane].label);
}

// All three controls share one strip and start hidden; UpdatePaneToolbar shows at most one at a
// time.
void CSolutionBar::CreateStrips() {
    QWidget* strip = GetStripArea();
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pWorkspaceToolBar = CreateStripToolBar(res::IDR_WORKSPACE_TOOLBAR, QStringLiteral("Control Center"));
    m_pRefreshToolBar = CreateStripToolBar(res::IDR_FILE_EXPLORER_TOOLBAR, QStringLiteral("Refresh"));
    CreateListSelector();
    layout->addWidget(m_pWorkspaceToolBar);
    layout->addWidget(m_pRefreshToolBar);
    layout->addWidget(m_pListSelector);
    strip->setFixedHeight(kStripHeight + 2);
}

QToolBar* CSolutionBar::CreateStripToolBar(unsigned resourceId, const QString& title) {
    auto* bar = new QToolBar(title, GetStripArea());
    // The object name is the title without its blanks: Control Center becomes ControlCenter.
    bar->setObjectName(title.simplified().remove(u' '));
    bar->setAccessibleName(title);
    bar->setIconSize(QSize(kStripIconSize, kStripIconSize));
    bar->setFixedHeight(kStripHeight);
    for (UINT id : res::ToolbarButtons(resourceId)) {
        QAction* action = res::CreateToolbarAction(id, bar);
        // The id is captured by value because the loop variable is gone by the time the button is
        // pressed.
        connect(action, &QAction::triggered, this, [this, id] { RunStripCommand(id); });
        bar->addAction(action);
    }
    bar->hide();
    return bar;
}

void CSolutionBar::CreateListSelector() {
    m_pListSelector = new QComboBox(GetStripArea());
    m_pListSelector->setObjectName(QStringLiteral("ListSelector"));
    m_pListSelector->setAccessibleName(QStringLiteral("List"));
    m_pListSelector->setFixedHeight(kStripHeight);
    for (const ListTable& table : kListTables)
        m_pListSelector->addItem(QString::fromLatin1(table.label), table.table);
    m_pListSelector->setCurrentIndex(0);
    // The first filling is done by hand: the signal is connected only afterwards, so selecting
    // entry 0 does not trigger it.
    GetListExplorer().FillList(CSolutionBarList::HtmlTags);
    connect(m_pListSelector, &QComboBox::currentIndexChanged, this,
            [this] { GetListExplorer().FillList(m_pListSelector->currentData().toInt()); });
    m_pListSelector->hide();
}

void CSolutionBar::AddStripCommands() {
    AddCommand(res::ID_WORKSPACE_ADD_FOLDER, [this] { OnAddFolder(); });
    AddCommand(res::ID_WORKSPACE_DELETE_FOLDER, [this] { OnDeleteFolder(); });
    AddCommand(res::ID_WORKSPACE_RENAME_FOLDER, [this] { OnRenameFolder(); });
    for (UINT id : kWorkspaceCommands) {
        // The condition is evaluated at each query, so opening or closing a workspace takes effect
        // without further notice.
        AddUpdate(id, [this](CCmdUI* ui) {
            ui->Enable(GetActivePaneKind() != PANEKIND_OTHER && GetProjectExplorer().IsWorkspaceOpen());
        });
    }
    AddCommand(res::ID_VIEW_REFRESH_FILE_SYSTEM, [this] { OnRefreshFileSystem(); });
}

// Routes the command twice: first with a CCmdUI, which only asks whether it is handled and
// enabled, then with null, which carries it out. A button whose state is out of date therefore
// cannot run a disabled command.
void CSolutionBar::RunStripCommand(unsigned id) {
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui) || !ui.IsEnabled()) return;
    OnCmdMsg(id, nullptr);
}

void CSolutionBar::OnIdleUpdateCmdUI() {
    for (QToolBar* bar : {m_pWorkspaceToolBar, m_pRefreshToolBar}) {
        // Bars not yet created or not on screen are skipped, so their buttons can hold an old
        // state until UpdatePaneToolbar shows them.
        if (!bar || !bar->isVisible()) continue;
        for (QAction* action : bar->actions()) {
            CCmdUI ui(CommandIdOf(action), action);
            // A command that nobody handles is greyed.
            if (!OnCmdMsg(ui.m_nID, &ui)) ui.Enable(false);
            ui.ApplyTo(*action);
        }
    }
}

void CSolutionBar::ReloadTabs() {
    RemoveAllTabs();
    for (int i = 0; i < PANE_COUNT; ++i) {
        const auto pane = static_cast<ExplorerPaneId>(i);
        if (m_pHost && !m_pHost->IsPaneShown(pane)) continue;
        // The position is the current count, so shown panes close up. With only the File Explorer
        // hidden, the Code Library lands at position 1 but keeps image 2, which is looked up by
        // pane.
        AddView(GetPaneLabel(pane), GetPane(pane).GetPaneWindow(), GetTabCtrl()->count(), kPanes[i].tabImage);
    }
    SetActiveView(m_pHost ? m_pHost->GetSelectedExplorerTab() : 0);
}

void CSolutionBar::ShowPane(ExplorerPaneId pane, bool show, int position) {
    QWidget* window = GetPane(pane).GetPaneWindow();
    if (!show) {
        RemoveView(window);
        return;
    }
    // A pane that already has a tab stays where it is and is not selected either.
    if (GetTabCtrl()->indexOf(window) >= 0) return;
    SetActiveView(AddView(GetPaneLabel(pane), window, position, kPanes[pane].tabImage));
    UpdatePaneToolbar();
}

bool CSolutionBar::ActivatePane(const QMetaObject& paneClass) {
    return SetActiveView(paneClass);
}

// Goes by the class of the active window and not by the tab index, which shifts when panes are
// hidden. With no active view the casts give null and the result is PANEKIND_OTHER.
int CSolutionBar::GetActivePaneKind() const {
    const QWidget* active = GetActiveView();
    if (qobject_cast<const CSolutionBarProjTree*>(active)) return PANEKIND_PROJECT;
    if (qobject_cast<const CFileSysTreeCtrl*>(active)) return PANEKIND_FILE;
    if (qobject_cast<const CSolutionBarList*>(active)) return PANEKIND_LIST;
    return PANEKIND_OTHER;
}

void CSolutionBar::UpdatePaneToolbar() {
    // Before CreateStrips has run there is nothing to switch.
    if (!m_pWorkspaceToolBar) return;
    const int kind = GetActivePaneKind();
    m_pWorkspaceToolBar->setVisible(kind == PANEKIND_PROJECT);
    m_pRefreshToolBar->setVisible(kind == PANEKIND_FILE);
    m_pListSelector->setVisible(kind == PANEKIND_LIST);
    GetStripArea()->setVisible(kind != PANEKIND_OTHER);
    // Must follow the visibility changes, since the update passes over bars that are not visible.
    OnIdleUpdateCmdUI();
}

void CSolutionBar::OnSelChange() {
    CTabCtrlBar::OnSelChange();
    UpdatePaneToolbar();
}

void CSolutionBar::OnAddFolder() {
    GetProjectExplorer().AddFolder(nullptr);
}

void CSolutionBar::OnDeleteFolder() {
    GetProjectExplorer().DeleteFolder();
}

void CSolutionBar::OnRenameFolder() {
    GetProjectExplorer().RenameFolder();
}

void CSolutionBar::OnRefreshFileSystem() {
    GetFileExplorer().RefreshRoot();
}

void CSolutionBar::ShowTabsContextMenu(const QPoint& pos) {
    CMDIFrameWnd* frame = AfxGetMainWnd();
    if (!frame) return;
    QMenu* menu = res::BuildContextMenu(res::IDR_EXPLORER_TABS_MENU, this);
    if (!menu) return;
    frame->TrackPopupMenu(menu, pos);
    // Deletion waits for the event loop, so the menu outlives any of its events still being
    // handled.
    menu->deleteLater();
}

void CSolutionBar::moveEvent(QMoveEvent* event) {
    CTabCtrlBar::moveEvent(event);
    OnPositionChange();
}

void CSolutionBar::resizeEvent(QResizeEvent* event) {
    CTabCtrlBar::resizeEvent(event);
    OnPositionChange();
}

// Both moves and resizes end here, but the host hears of them only while the bar is not visible,
// which is also the case when a parent window is hidden.
void CSolutionBar::OnPositionChange() {
    if (!isVisible() && m_pHost) m_pHost->OnHiddenPositionChange();
}
