/*
 * Builds the main window and passes requests from views, documents and panes to the part that
 * handles them. The constructor makes the search routing and the command areas; LoadFrame then
 * reads the settings and creates the menus, toolbar, status panes and docked bars, in an order
 * where later steps use earlier ones. RestoreFrameState comes after that, since it lays the stored
 * layout over bars that must already exist. Many of the remaining methods only forward to a
 * command area, the search routing or the status panes, and several check for null because those
 * widgets appear only during LoadFrame.
 */
#include "app/MainFrame.h"

#include "app/EditorApp.h"
#include "app/FrameCustomizer.h"
#include "app/SearchRouting.h"
#include "app/commands/DialogCommands.h"
#include "app/commands/EditorCommands.h"
#include "app/commands/ExplorerCommands.h"
#include "app/commands/FindInFilesCommands.h"
#include "app/commands/HelpCommands.h"
#include "app/commands/ToolCommands.h"
#include "app/commands/ViewCommands.h"
#include "common/FileUtils.h"
#include "common/Registry.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "panes/OutputBar.h"
#include "platform/MessageBox.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/ToolbarFindComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

using framework::UINT;

namespace {

constexpr int kLargeIcon = 24;
constexpr int kSmallIcon = 16;
constexpr int kFindComboWidth = 175;
constexpr int kFindDropDownWidth = 150;
constexpr int kExplorerDefaultWidth = 300;
constexpr int kOutputDefaultHeight = 100;
constexpr int kDefaultWindowWidth = 1024;
constexpr int kDefaultWindowHeight = 720;

// One message for the stored values the restores found out of range.
void ReportDamagedSettings(CEditorSettings& settings) {
    const QStringList damaged = settings.TakeDamagedValues();
    if (damaged.isEmpty()) return;
    platform::MessageBox(damaged.join(u'\n').toStdString(), nullptr,
                         platform::MB_OK | platform::MB_ICONWARNING);
}

// The toolbar is the box's parent and so deletes it; the frame keeps a plain pointer.
CToolbarFindComboBox* CreateFindCombo(CSearchRouting& search, CMainFrame& frame, QToolBar* bar) {
    auto* box = new CToolbarFindComboBox(search, false, bar);
    box->setObjectName(QStringLiteral("FindCombo"));
    // No label stands beside it on the toolbar: the name the customise sheet uses for it is its name.
    const QString name = QStringLiteral("Find Box");
    box->setAccessibleName(name);
    box->lineEdit()->setAccessibleName(name);
    box->setFixedWidth(kFindComboWidth);
    box->view()->setMinimumWidth(kFindDropDownWidth);
    box->LoadSearchHistory();
    box->SetOwnerFrame(&frame);
    return box;
}

// The "Standard Buttons" toolbar, with the find box among its buttons.
void FillStandardButtons(CMainFrame& frame, QToolBar& bar, QWidget& findBox, bool large) {
    // QMainWindow matches saved layouts to bars by object name, so changing this name would lose
    // the bar's stored position.
    bar.setObjectName(QStringLiteral("StandardButtons"));
    // The one flag picks both the icon size and the button table: large means 24 pixels and the
    // large table, otherwise 16 pixels and the small one.
    const int size = large ? kLargeIcon : kSmallIcon;
    bar.setIconSize(QSize(size, size));
    // Id 0 stands for a separator. The find box is a widget, not a button, so the action that
    // addWidget wraps around it is given the command id as its data.
    for (UINT id : res::ToolbarButtons(large ? res::IDR_TOOLBAR_LARGE : res::IDR_TOOLBAR_SMALL)) {
        if (id == 0)
            bar.addSeparator();
        else if (id == res::ID_FIND_COMBO)
            bar.addWidget(&findBox)->setData(id);
        else
            bar.addAction(res::CreateToolbarAction(id, &bar));
    }
    frame.addToolBar(Qt::TopToolBarArea, &bar);
    frame.AddToolBarCommands(&bar);
    frame.RegisterControlBar(res::ID_STANDARD_TOOLBAR, &bar);
}

}  // namespace

CMainFrame::CMainFrame()
    : CMDIFrameWnd(res::IDR_MAINFRAME),
      m_accelerators(res::AcceleratorTable()),
      m_search(std::make_unique<CSearchRouting>(*this)) {
    setObjectName(QStringLiteral("MainFrame"));
    SetAppTitle(res::LoadString(res::AFX_IDS_APP_TITLE));
    setWindowIcon(QIcon(QStringLiteral(":/icons/scrivora.svg")));
    CreateCommandAreas();
}

// The one list of the frame's command areas; a new area is built and registered here.
void CMainFrame::CreateCommandAreas() {
    m_explorer = std::make_unique<CExplorerCommands>(*this);
    m_tools = std::make_unique<CToolCommands>(*this);
    m_help = std::make_unique<CHelpCommands>(*this);
    m_view = std::make_unique<CViewCommands>(*this);
    m_editor = std::make_unique<CEditorCommands>(*this);
    m_findInFiles = std::make_unique<CFindInFilesCommands>(*this);
    m_dialogs = std::make_unique<CDialogCommands>(*this);
    // Registering starts only when every area exists. An area that is built above but left out of
    // this list would not have its commands registered.
    for (CCommandArea* area :
         std::initializer_list<CCommandArea*>{m_explorer.get(), m_tools.get(), m_help.get(), m_view.get(),
                                              m_editor.get(), m_findInFiles.get(), m_dialogs.get()})
        area->Register();
}

CMainFrame::~CMainFrame() {
    // The members are destroyed only after this body, so the application is told while they still
    // exist.
    theApp.OnMainFrameDestroyed(this);
}

bool CMainFrame::LoadFrame(UINT resourceId) {
    m_nIDResource = resourceId;
    // Comes before the toolbar is made, because LargeTBIcons decides its icons and button table.
    m_settings.RestoreViewSettings();
    m_editor->LoadLexers();
    // Set before ShowMenuSet, so that the first menu set already passes through both hooks: the
    // lexer menus are filled from the definitions loaded above, and the tool area sees the
    // finished menus.
    SetMenuFactory([this](UINT id, QWidget* parent) {
        QList<QMenu*> menus = res::BuildMenuBar(id, parent);
        m_editor->HookLexerMenus(menus);
        m_tools->OnMenusBuilt(menus);
        return menus;
    });
    ShowMenuSet(resourceId);
    m_wndToolBar = new QToolBar(QStringLiteral("Standard Buttons"), this);
    m_wndFindCombo = CreateFindCombo(*m_search, *this, m_wndToolBar);
    FillStandardButtons(*this, *m_wndToolBar, *m_wndFindCombo,
                        m_settings.GetViewSettings().LargeTBIcons == 1);
    m_statusPanes = std::make_unique<CStatusPanes>(*statusBar());
    CreateDockBars();
    m_settings.RestorePrintSettings(QLocale::system());
    m_settings.RestoreBackupSettings();
    m_settings.RestoreEditSettings();
    // Placed after the last of the four restores, so that damaged values from all of them appear
    // in a single message.
    ReportDamagedSettings(m_settings);
    m_view->ToggleMDITabs();
    m_explorer->UpdateBarVisibility();
    m_tools->LoadCustomization();
    DragAcceptFiles(true);
    OnUpdateFrameTitle();
    // This size stays only when no window position is stored; otherwise RestoreFrameState replaces
    // it.
    resize(kDefaultWindowWidth, kDefaultWindowHeight);
    return true;
}

void CMainFrame::CreateDockBars() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    m_wndSolutionBar = new CSolutionBar(this);
    m_wndSolutionBar->Create(this);
    m_explorer->ConnectPanes();
    // The minimum is half the starting width, 300 / 2 = 150, so the user can still make the bar
    // narrower. The output bar follows the same rule with 100 / 2 = 50 in height.
    m_wndSolutionBar->widget()->setMinimumWidth(kExplorerDefaultWidth / 2);
    m_wndSolutionBar->widget()->resize(kExplorerDefaultWidth, kExplorerDefaultWidth);
    m_wndOutputBar = new QDockWidget(QStringLiteral("Output"), this);
    // As with the toolbar, the stored layout finds the bar by this name.
    m_wndOutputBar->setObjectName(QStringLiteral("OutputBar"));
    m_pOutputPane = new COutputBar(m_wndOutputBar);
    m_wndOutputBar->setWidget(m_pOutputPane);
    m_findInFiles->ConnectResults(*m_pOutputPane);
    m_wndOutputBar->widget()->setMinimumHeight(kOutputDefaultHeight / 2);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndOutputBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndSolutionBar);
    // resizeDocks works on docks that are already in the window's layout, so both calls follow
    // addDockWidget.
    resizeDocks({m_wndSolutionBar}, {kExplorerDefaultWidth}, Qt::Horizontal);
    resizeDocks({m_wndOutputBar}, {kOutputDefaultHeight}, Qt::Vertical);
    RegisterControlBar(res::ID_OUTPUT_BAR, m_wndOutputBar);
}

void CMainFrame::RestoreFrameState() {
    const common::CRegistryManager reg;
    // With nothing stored the array is empty; restoreState then refuses it and the layout from
    // CreateDockBars stays.
    restoreState(reg.GetProfileBinary(QStringLiteral("Control Bar State"), QStringLiteral("State")));
    const bool tabsShown =
        reg.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("MDITabInActive"), 1) != 0;
    // A stored value other than 0 means tabs shown, and so does a missing one. The toggle runs
    // only on a difference: with 0 stored and the tabs on, it switches them off.
    if (tabsShown != m_view->AreTabsShown()) ToggleMDITabs();
    const QByteArray placement =
        reg.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Window Position"));
    if (!placement.isEmpty()) restoreGeometry(placement);
    // Shown last, so the window first appears with its final layout and place.
    show();
}

void CMainFrame::SetStatusPaneText(int pane, const QString& text) {
    // Before LoadFrame has made the panes, a text is dropped, not kept for later.
    if (m_statusPanes) m_statusPanes->SetText(pane, text);
}

QString CMainFrame::GetStatusPaneText(int pane) const {
    return m_statusPanes ? m_statusPanes->GetText(pane) : QString();
}

void CMainFrame::SetProgress(bool active, int maximum, int position) {
    if (m_statusPanes) m_statusPanes->SetProgress(active, maximum, position);
}

QString CMainFrame::GetFindComboText() const {
    return m_wndFindCombo ? m_wndFindCombo->currentText() : QString();
}

bool CMainFrame::ShowOutputWindow() {
    // Read before the command runs, because the caller is told the earlier state. The command is
    // left out for a bar already visible.
    const bool wasVisible = m_wndOutputBar && m_wndOutputBar->isVisible();
    if (!wasVisible) ExecuteCommand(res::ID_OUTPUT_BAR);
    // A floating bar may lie behind the main window, where its new output would go unseen.
    if (m_wndOutputBar && m_wndOutputBar->isFloating()) m_wndOutputBar->raise();
    return wasVisible;
}

bool CMainFrame::FindOpenDocument(const QString& path, CDocument** document) {
    // Both sides are compared as keys from SamePathKey, not as raw path strings.
    const QString wanted = common::SamePathKey(path);
    for (CMDIChildWnd* frame : theApp.GetChildFrames()) {
        CDocument* doc = frame->GetActiveDocument();
        // A frame without a document, or with one that has no path yet, is passed over, so an
        // unsaved document cannot match.
        if (!doc || doc->GetPathName().isEmpty() || common::SamePathKey(doc->GetPathName()) != wanted)
            continue;
        // Activating alone might leave the frame minimised, so it is restored first.
        if (frame->isMinimized()) frame->showNormal();
        MDIActivate(frame);
        // Written only on a match; after false the caller's pointer still holds what it held
        // before.
        if (document) *document = doc;
        return true;
    }
    return false;
}

void CMainFrame::ToggleMDITabs() {
    m_view->ToggleMDITabs();
}

void CMainFrame::ShowExplorerPane(const QMetaObject& paneClass) {
    if (m_wndSolutionBar) m_wndSolutionBar->ActivatePane(paneClass);
}

void CMainFrame::BringProjectExplorerForward() {
    m_explorer->BringProjectExplorerForward();
}

bool CMainFrame::IsPaneShown(ExplorerPaneId pane) const {
    return m_explorer->IsPaneShown(pane);
}

int CMainFrame::GetSelectedExplorerTab() const {
    return m_explorer->GetSelectedTab();
}

void CMainFrame::OnHiddenPositionChange() {
    theApp.SetRefreshFlag(RF_EDIT_COMMANDS, 1);
}

bool CMainFrame::IsOutputShown() const {
    return m_explorer->IsOutputShown();
}

void CMainFrame::ShowFindDialog(QWidget* owner, const QString& seed) {
    m_search->ShowFindDialog(owner, seed);
}

void CMainFrame::ShowReplaceDialog(QWidget* owner, const QString& seed) {
    m_search->ShowReplaceDialog(owner, seed);
}

void CMainFrame::SetHexFindDialog(CHexFindDialog* dialog) {
    m_search->SetHexFindDialog(dialog);
}

// The keys live in three places that must agree: the frame's accelerators, m_accelerators and the
// find box. Call it only once LoadFrame has made the find box, which is used here without a null
// check.
void CMainFrame::SetKeyTable(const std::vector<res::Accelerator>& table) {
    QList<std::pair<QKeySequence, UINT>> keys;
    for (const res::Accelerator& entry : table) keys.append({entry.keys, entry.id});
    SetAccelerators(keys);
    m_accelerators = CAcceleratorTable(table);
    // F3 and the box's own key also work while the find box has the focus.
    m_wndFindCombo->ClearAccelerators();
    m_wndFindCombo->AddAccelerator(m_accelerators, res::ID_FIND_NEXT);
    m_wndFindCombo->AddAccelerator(m_accelerators, res::ID_FIND_COMBO_ACCELERATOR);
}

void CMainFrame::ReloadLexers(bool reapply) {
    m_editor->ReloadLexers(reapply);
}

QPrinter& CMainFrame::GetPrinter() {
    // Made on first use and then kept, so what page setup changes in it is still there for the
    // next print.
    if (!m_printer) m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

bool CMainFrame::IsToolRunning() const {
    return m_tools->IsToolRunning();
}

CFrameCustomizer& CMainFrame::GetCustomizer() const {
    return *m_tools->GetCustomizer();
}

bool CMainFrame::OnCommandHelp(UINT helpId) {
    return m_help->OnCommandHelp(helpId);
}

QString CMainFrame::GetHelpTopicOf(const QWidget* widget) const {
    return m_help->GetHelpTopicOf(widget, m_nIDResource);
}

bool CMainFrame::IsInContextHelpMode() const {
    return m_help->IsInContextHelpMode();
}

platform::LRESULT CMainFrame::WindowProc(platform::UINT message, platform::WPARAM, platform::LPARAM) {
    // The message is only a signal: its parameters are ignored, since the paths wait in
    // "FilesToOpen". Other messages are answered with 0 and have no effect.
    if (message == UM_OPENFILESTOOPEN) theApp.CheckFilesToOpen();
    return 0;
}

void CMainFrame::OnIdleUpdateCmdUI() {
    CMDIFrameWnd::OnIdleUpdateCmdUI();
    // Lock keys can change while another program has the focus, when no key event arrives here, so
    // their indicators are updated at idle.
    if (m_statusPanes) m_statusPanes->UpdateLockIndicators();
    m_view->OnIdleUpdateCmdUI();
    if (m_wndSolutionBar) m_wndSolutionBar->OnIdleUpdateCmdUI();
}
