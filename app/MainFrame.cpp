#include "app/MainFrame.h"

#include "app/DocumentTabs.h"
#include "app/EditorApp.h"
#include "app/FrameCustomizer.h"
#include "app/SearchRouting.h"
#include "common/FileUtils.h"
#include "common/Registry.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "platform/MessageBox.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/SearchDialogs.h"
#include "search/ToolbarFindComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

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
const QString kUpdatesSection = QStringLiteral("Settings");
const QString kUpdatesValue = QStringLiteral("CheckForUpdates");

}  // namespace

CMainFrame::CMainFrame()
    : CMDIFrameWnd(res::IDR_MAINFRAME),
      m_accelerators(res::AcceleratorTable()),
      m_search(std::make_unique<CSearchRouting>(*this)) {
    setObjectName(QStringLiteral("MainFrame"));
    SetAppTitle(res::LoadString(res::AFX_IDS_APP_TITLE));
    setWindowIcon(QIcon(QStringLiteral(":/icons/scrivora.svg")));
    m_wndMDITabs = std::make_unique<CXTMDIWndTabEx>(*MDIClient(),
                                                    [this](const QPoint& pos) { ShowTabsContextMenu(pos); });
    AddCommands();
}

CMainFrame::~CMainFrame() {
    if (theApp.m_pMainFrame == this) theApp.m_pMainFrame = nullptr;
}

bool CMainFrame::LoadFrame(UINT resourceId) {
    m_nIDResource = resourceId;
    RestoreViewSettings();
    SetMenuFactory([this](UINT id, QWidget* parent) {
        QList<QMenu*> menus = res::BuildMenuBar(id, parent);
        HookLexerMenus(menus);
        if (m_customizer) m_customizer->OnMenusBuilt(menus);
        return menus;
    });
    ShowMenuSet(resourceId);
    if (!CreateToolBar()) return false;
    CreateStatusBar();
    CreateDockBars();
    RestorePrintSettings();
    RestoreBackupSettings();
    RestoreEditSettings();
    ReportDamagedSettings();
    m_bTabs = {false, true, false, false};
    ToggleMDITabs();
    UpdateExplorerBarVisibility();
    InitCustomization();
    DragAcceptFiles(true);
    OnUpdateFrameTitle();
    resize(kDefaultWindowWidth, kDefaultWindowHeight);
    return true;
}

bool CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(QStringLiteral("Standard Buttons"), this);
    m_wndToolBar->setObjectName(QStringLiteral("StandardButtons"));
    const bool large = m_settings.GetViewSettings().LargeTBIcons == 1;
    const int size = large ? kLargeIcon : kSmallIcon;
    m_wndToolBar->setIconSize(QSize(size, size));
    CreateFindCombo();
    for (UINT id : res::ToolbarButtons(large ? res::IDR_TOOLBAR_LARGE : res::IDR_TOOLBAR_SMALL)) {
        if (id == 0)
            m_wndToolBar->addSeparator();
        else if (id == res::ID_FIND_COMBO)
            m_wndToolBar->addWidget(m_wndFindCombo)->setData(id);
        else
            m_wndToolBar->addAction(res::CreateToolbarAction(id, m_wndToolBar));
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    AddToolBarCommands(m_wndToolBar);
    RegisterControlBar(res::ID_STANDARD_TOOLBAR, m_wndToolBar);
    return true;
}

void CMainFrame::CreateFindCombo() {
    m_wndFindCombo = new CToolbarFindComboBox(*m_search, false, m_wndToolBar);
    m_wndFindCombo->setObjectName(QStringLiteral("FindCombo"));
    // No label stands beside it on the toolbar: the name the customise sheet uses for it is its name.
    const QString name = QStringLiteral("Find Box");
    m_wndFindCombo->setAccessibleName(name);
    m_wndFindCombo->lineEdit()->setAccessibleName(name);
    m_wndFindCombo->setFixedWidth(kFindComboWidth);
    m_wndFindCombo->view()->setMinimumWidth(kFindDropDownWidth);
    m_wndFindCombo->LoadSearchHistory();
    m_wndFindCombo->SetOwnerFrame(this);
}

void CMainFrame::CreateStatusBar() {
    m_statusPanes = std::make_unique<CStatusPanes>(*statusBar());
}

void CMainFrame::CreateDockBars() {
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    CreateExplorerBar();
    m_wndSolutionBar->widget()->setMinimumWidth(kExplorerDefaultWidth / 2);
    m_wndSolutionBar->widget()->resize(kExplorerDefaultWidth, kExplorerDefaultWidth);
    m_wndOutputBar = new QDockWidget(QStringLiteral("Output"), this);
    m_wndOutputBar->setObjectName(QStringLiteral("OutputBar"));
    CreateOutputPane();
    m_wndOutputBar->widget()->setMinimumHeight(kOutputDefaultHeight / 2);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndOutputBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_wndSolutionBar);
    resizeDocks({m_wndSolutionBar}, {kExplorerDefaultWidth}, Qt::Horizontal);
    resizeDocks({m_wndOutputBar}, {kOutputDefaultHeight}, Qt::Vertical);
    RegisterControlBar(res::ID_OUTPUT_BAR, m_wndOutputBar);
}

void CMainFrame::AddCommands() {
    AddCommand(res::ID_CHECK_FOR_UPDATES, [this] { OnCheckForUpdates(); });
    AddCommand(res::ID_FIND_IN_FILES, [this] { OnFindInFiles(); });
    AddEditorToggleCommands();
    AddPaneCommands();
    AddTabCommands();
    AddDocumentFileCommands();
    AddNavigationCommands();
    AddToolCommands();
    AddExplorerCommands();
}

void CMainFrame::RestoreFrameState() {
    const common::CRegistryManager reg;
    restoreState(reg.GetProfileBinary(QStringLiteral("Control Bar State"), QStringLiteral("State")));
    const bool tabsShown =
        reg.GetProfileInt(QStringLiteral("Settings"), QStringLiteral("MDITabInActive"), 1) != 0;
    if (tabsShown != m_bMDITabsShown) ToggleMDITabs();
    const QByteArray placement =
        reg.GetProfileBinary(QStringLiteral("Settings"), QStringLiteral("Window Position"));
    if (!placement.isEmpty()) restoreGeometry(placement);
    show();
}

void CMainFrame::SetStatusPaneText(int pane, const QString& text) {
    if (m_statusPanes) m_statusPanes->SetText(pane, text);
}

QString CMainFrame::GetStatusPaneText(int pane) const {
    return m_statusPanes ? m_statusPanes->GetText(pane) : QString();
}

void CMainFrame::SetProgress(bool active, int maximum, int position) {
    if (m_statusPanes) m_statusPanes->SetProgress(active, maximum, position);
}

// Search routing: the frame's operations hand every request to the routing.
void CMainFrame::FindInActiveView(const QString& text, const SearchOptions& options) {
    m_search->FindInActiveView(text, options);
}

void CMainFrame::FindInActiveHexView(const QString& text, const HexSearchOptions& options) {
    m_search->FindInActiveHexView(text, options);
}

void CMainFrame::MarkAllInActiveView(const QString& text, const SearchOptions& options) {
    m_search->MarkAllInActiveView(text, options);
}

intptr_t CMainFrame::ReplaceInActiveView(const QString& text, const QString& replacement,
                                         const SearchOptions& options, bool replaceAll, intptr_t position) {
    return m_search->ReplaceInActiveView(text, replacement, options, replaceAll, position);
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

void CMainFrame::ClearHexFindDialog() {
    m_search->ClearHexFindDialog();
}

QString CMainFrame::GetFindComboText() const {
    return m_wndFindCombo ? m_wndFindCombo->currentText() : QString();
}

bool CMainFrame::ShowOutputWindow() {
    const bool wasVisible = m_wndOutputBar && m_wndOutputBar->isVisible();
    if (!wasVisible) ExecuteCommand(res::ID_OUTPUT_BAR);
    // A floating bar may lie behind the main window, where its new output would go unseen.
    if (m_wndOutputBar && m_wndOutputBar->isFloating()) m_wndOutputBar->raise();
    return wasVisible;
}

bool CMainFrame::FindOpenDocument(const QString& path, CDocument** document) {
    const QString wanted = common::SamePathKey(path);
    for (CMDIChildWnd* frame : theApp.m_childFrames) {
        CDocument* doc = frame->GetActiveDocument();
        if (!doc || doc->GetPathName().isEmpty() || common::SamePathKey(doc->GetPathName()) != wanted)
            continue;
        if (frame->isMinimized()) frame->showNormal();
        MDIActivate(frame);
        if (document) *document = doc;
        return true;
    }
    return false;
}

void CMainFrame::ToggleMDITabs() {
    m_bMDITabsShown = !m_bMDITabsShown;
    if (!m_bMDITabsShown) {
        m_wndMDITabs->UnInstall();
        return;
    }
    int side = TabsTop;
    for (int s : {TabsLeft, TabsRight, TabsBottom}) {
        if (m_bTabs[static_cast<size_t>(s)]) side = s;
    }
    m_wndMDITabs->Install(side);
    if (CMDIChildWnd* active = MDIGetActive(); active && !active->isMaximized()) active->showMaximized();
}

void CMainFrame::SetTabAlignment(int side) {
    if (side < TabsLeft || side > TabsBottom || m_bTabs[static_cast<size_t>(side)]) return;
    m_bTabs = {};
    m_bTabs[static_cast<size_t>(side)] = true;
    m_wndMDITabs->UnInstall();
    m_bMDITabsShown = false;
    ToggleMDITabs();
}

void CMainFrame::UpdateExplorerBarVisibility() {
    if (!m_wndSolutionBar) return;
    m_wndSolutionBar->setVisible(
        std::any_of(m_bShowPanes.begin(), m_bShowPanes.end(), [](bool shown) { return shown; }));
}

platform::LRESULT CMainFrame::WindowProc(platform::UINT message, platform::WPARAM, platform::LPARAM) {
    if (message == UM_OPENFILESTOOPEN) theApp.CheckFilesToOpen();
    return 0;
}

void CMainFrame::OnIdleUpdateCmdUI() {
    CMDIFrameWnd::OnIdleUpdateCmdUI();
    if (m_statusPanes) m_statusPanes->UpdateLockIndicators();
    m_wndMDITabs->OnIdleUpdateCmdUI();
    if (m_wndSolutionBar) m_wndSolutionBar->OnIdleUpdateCmdUI();
}

void CMainFrame::OnCheckForUpdates() {
    const QString address = common::CRegistryManager(common::RegistryRoot::LocalMachine)
                                .GetProfileString(kUpdatesSection, kUpdatesValue);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (!common::OpenWithDesktop(url))
        platform::MessageBox(common::NoProgramOpensText(url).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
}

void CMainFrame::ShowTabsContextMenu(const QPoint& globalPos) {
    QMenu* menu = res::BuildContextMenu(res::IDR_DOCUMENT_TABS_MENU, this);
    if (!menu) return;
    TrackPopupMenu(menu, globalPos);
    menu->deleteLater();
}
