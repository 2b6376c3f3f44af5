#include "app/MainFrame.h"

#include "app/DocumentTabs.h"
#include "app/EditorApp.h"
#include "app/FrameCustomizer.h"
#include "app/LockKeys.h"
#include "common/FileUtils.h"
#include "common/Registry.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "search/SearchDialogs.h"
#include "search/ToolbarFindComboBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

using framework::UINT;

namespace {

constexpr int kLargeIcon = 24;
constexpr int kSmallIcon = 16;
constexpr int kFindComboWidth = 175;
constexpr int kFindDropDownWidth = 150;
constexpr int kProgressPaneWidth = 150;
constexpr int kPanePadding = 12;
constexpr int kExplorerDefaultWidth = 300;
constexpr int kOutputDefaultHeight = 100;
constexpr int kDefaultWindowWidth = 1024;
constexpr int kDefaultWindowHeight = 720;
const QString kUpdatesSection = QStringLiteral("Settings");
const QString kUpdatesValue = QStringLiteral("CheckForUpdates");

// The indicator ids of panes 1 to 5, whose strings size them.
constexpr std::array<UINT, 5> kSizedPanes = {res::IDS_STATUS_POSITION, res::IDS_INDICATOR_OVR,
                                             res::IDS_INDICATOR_CAPS, res::IDS_INDICATOR_NUM,
                                             res::IDS_INDICATOR_SCRL};

}  // namespace

CMainFrame::CMainFrame()
    : CMDIFrameWnd(res::IDR_MAINFRAME),
      m_accelerators(res::AcceleratorTable()),
      m_searchDialogs(std::make_unique<CSearchDialogs>(*this)) {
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
    m_wndFindCombo = new CToolbarFindComboBox(*this, false, m_wndToolBar);
    m_wndFindCombo->setObjectName(QStringLiteral("FindCombo"));
    m_wndFindCombo->setFixedWidth(kFindComboWidth);
    m_wndFindCombo->view()->setMinimumWidth(kFindDropDownWidth);
    m_wndFindCombo->LoadSearchHistory();
    m_wndFindCombo->SetOwnerFrame(this);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_statusPanes[PaneMessage] = new QLabel(res::LoadString(res::AFX_IDS_IDLEMESSAGE), bar);
    bar->addWidget(m_statusPanes[PaneMessage], 1);
    for (int pane = PanePosition; pane < PaneProgress; ++pane) {
        auto* label = new QLabel(bar);
        label->setAlignment(Qt::AlignCenter);
        const QString sizing = res::LoadString(kSizedPanes[static_cast<size_t>(pane - PanePosition)]);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + kPanePadding);
        bar->addPermanentWidget(label);
        m_statusPanes[static_cast<size_t>(pane)] = label;
    }
    m_wndProgress = new QProgressBar(bar);
    m_wndProgress->setFixedWidth(kProgressPaneWidth);
    m_wndProgress->setTextVisible(false);
    m_wndProgress->setRange(0, 0);
    m_wndProgress->setValue(0);
    m_wndProgress->setRange(0, 1);
    bar->addPermanentWidget(m_wndProgress);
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
    if (pane < 0 || pane >= PaneProgress) return;
    if (pane == PaneMessage) {
        // Shown over the pane's "Ready", which comes back when the message ends.
        statusBar()->showMessage(text, kMessageTimeoutMs);
        return;
    }
    QLabel* label = m_statusPanes[static_cast<size_t>(pane)];
    if (!label) return;
    label->setText(text);
    // Painted with the window: views write here from inside the editor's painting and focus changes,
    // where an immediate repaint would paint the whole window in the middle of its layout.
    label->update();
}

QString CMainFrame::GetStatusPaneText(int pane) const {
    if (pane < 0 || pane >= PaneProgress || !m_statusPanes[static_cast<size_t>(pane)]) return {};
    if (pane == PaneMessage && !statusBar()->currentMessage().isEmpty()) return statusBar()->currentMessage();
    return m_statusPanes[static_cast<size_t>(pane)]->text();
}

void CMainFrame::SetProgress(bool active, int maximum, int position) {
    if (!m_wndProgress) return;
    if (!active) {
        m_wndProgress->setRange(0, 1);
        m_wndProgress->setValue(0);
        m_bProgressActive = false;
        return;
    }
    if (!m_bProgressActive) {
        m_wndProgress->setRange(0, maximum);
        m_wndProgress->setValue(0);
        m_bProgressActive = true;
    }
    m_wndProgress->setValue(position);
}

QString CMainFrame::GetFindComboText() const {
    return m_wndFindCombo ? m_wndFindCombo->currentText() : QString();
}

bool CMainFrame::ShowOutputWindow() {
    const bool wasVisible = m_wndOutputBar && m_wndOutputBar->isVisible();
    if (!wasVisible) ExecuteCommand(res::ID_OUTPUT_BAR);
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
    const bool any =
        m_bShowFileExplorer || m_bShowProjectExplorer || m_bShowCodeLibrary || m_bShowListExplorer;
    m_wndSolutionBar->setVisible(any);
}

platform::LRESULT CMainFrame::WindowProc(platform::UINT message, platform::WPARAM, platform::LPARAM) {
    if (message == UM_OPENFILESTOOPEN) theApp.CheckFilesToOpen();
    return 0;
}

void CMainFrame::OnIdleUpdateCmdUI() {
    CMDIFrameWnd::OnIdleUpdateCmdUI();
    UpdateLockIndicators();
    m_wndMDITabs->OnIdleUpdateCmdUI();
    if (m_wndSolutionBar) m_wndSolutionBar->OnIdleUpdateCmdUI();
}

void CMainFrame::UpdateLockIndicators() {
    const auto state = QueryLockKeys();
    if (!state) return;
    const auto show = [this](int pane, bool on, UINT id) {
        const QString text = on ? res::LoadString(id) : QString();
        QLabel* label = m_statusPanes[static_cast<size_t>(pane)];
        if (label->text() != text) label->setText(text);
    };
    show(PaneCaps, state->caps, res::IDS_INDICATOR_CAPS);
    show(PaneNum, state->num, res::IDS_INDICATOR_NUM);
    show(PaneScroll, state->scroll, res::IDS_INDICATOR_SCRL);
}

void CMainFrame::OnCheckForUpdates() {
    const QString address = common::CRegistryManager(common::RegistryRoot::LocalMachine)
                                .GetProfileString(kUpdatesSection, kUpdatesValue);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(url);
}

void CMainFrame::ShowTabsContextMenu(const QPoint& globalPos) {
    QMenu* menu = res::BuildContextMenu(res::IDR_DOCUMENT_TABS_MENU, this);
    if (!menu) return;
    TrackPopupMenu(menu, globalPos);
    menu->deleteLater();
}
