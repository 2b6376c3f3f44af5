/*
 * Starts and ends the program and keeps the state that frames, views and hosts share through
 * theApp. InitInstance settles the hand-off role first, then recovers saves, loads the component
 * libraries, makes the templates and the main frame, and at last opens a document. ExitInstance
 * takes this down in an order that lets windows go before the libraries behind them. In between,
 * frames and views report creation, focus and destruction here, which keeps the frame list, the
 * active pair and the refresh flags current.
 */
#include "app/EditorApp.h"

#include "app/EditorHexHost.h"
#include "app/EditorLibraryHost.h"
#include "app/EditorPrintHost.h"
#include "app/EditorTextHost.h"
#include "app/HandOff.h"
#include "app/MainFrame.h"
#include "common/Registry.h"
#include "compareui/CompareDocumentKind.h"
#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/IdleAdmission.h"
#include "framework/View.h"
#include "hex/HexDocumentKind.h"
#include "options/PageGeneralMore.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarProjTree.h"
#include "platform/MessageBox.h"
#include "platform/SaveRecovery.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "text/core/TextPreload.h"
#include "text/document/TextTemplate.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QWindow>
#include <cstdio>

CEditorApp theApp;

namespace {

// Loaded at start-up, in this order; each registers its window class.
constexpr const char* kComponentLibraries[] = {"libduoscan.so", "libnibblestone.so"};
constexpr int kRecentFileCount = 4;
const QString kMachineRootSection;  // the application key itself
const QString kInstallPathValue = QStringLiteral("ScrivoraPath");

}  // namespace

// Runs before main, as theApp is a global, so it only installs hosts, notes folders and registers
// commands. Work that needs the Qt application waits for InitInstance.
CEditorApp::CEditorApp()
    : m_pTextHost(std::make_unique<CEditorTextHost>()), m_pHexHost(std::make_unique<CEditorHexHost>()) {
    m_componentFolders = {QString(), QStringLiteral(SCRIVORA_LIBDIR)};
    SetTextHost(m_pTextHost.get());
    SetHexHost(m_pHexHost.get());
    SetPrintHost(&EditorPrintHost());
    SetLibraryHost(&EditorLibraryHost());
    AddCommand(res::ID_FILE_SAVE_ALL, [this] { OnSaveAll(); });
    AddCommand(res::ID_FILE_NEW_FROM_TEMPLATE, [this] { OnFileNewFromTemplate(); });
    AddCommand(res::ID_FILE_OPEN, [this] { OnFileOpen(); });
    AddCommand(res::ID_FILE_OPEN_AS_HEX, [this] { OnFileOpenAsHex(); });
    AddCommand(res::ID_TOOLS_COMPARE_FILES, [this] { OnToolsCompareFiles(); });
    AddHelpCommands();
}

// Each host is withdrawn only if it is still the one installed here; a host that someone else has
// set since stays in place.
CEditorApp::~CEditorApp() {
    m_childFrames.clear();
    if (TextHost() == m_pTextHost.get()) SetTextHost(nullptr);
    if (HexHost() == m_pHexHost.get()) SetHexHost(nullptr);
    if (PrintHost() == &EditorPrintHost()) SetPrintHost(nullptr);
    if (LibraryHost() == &EditorLibraryHost()) SetLibraryHost(nullptr);
}

bool CEditorApp::InitInstance() {
    // The names come first because the AppLocalDataLocation path used below is built from them.
    QCoreApplication::setOrganizationName(QStringLiteral("Mirelight"));
    QCoreApplication::setApplicationName(res::LoadString(res::AFX_IDS_APP_TITLE));
    const QString file = m_arguments.isEmpty() ? QString() : m_arguments.first();
    bool openHandedOff = false;
    if (!TakeHandOffRole(file, openHandedOff)) {
        // Handing the file to the running instance is a normal end, so the failure code is zero.
        // The other early returns leave the code alone.
        m_nInitFailureCode = 0;
        return false;
    }
    // Before any document opens: a save in place that a crash cut short gets its old bytes back.
    platform::ReportRecoveredSaves(platform::RecoverInterruptedSaves(
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/saves")
            .toStdString()));
    LoadStdProfileSettings(kRecentFileCount);
    // No preload when handed-over requests are to be opened, since that branch below does not open
    // the command-line file.
    if (!openHandedOff && !file.isEmpty()) StartTextPreload(file);
    // Whatever becomes of the start, a read nobody took ends with it, while the application lives.
    const auto dropPreload = qScopeGuard([this] { m_pTextPreload.reset(); });
    // Done before any window is made, since the libraries register window classes as they load.
    if (!LoadComponentLibraries()) return false;
    RecordInstallPath();
    CPageGeneralMore::InstallContextMenuKey();
    CreateDocTemplates();

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(res::IDR_MAINFRAME)) {
        // The frame is not yet known to the application and has no delete-on-close, so it is
        // deleted by hand.
        delete frame;
        return false;
    }
    SetMainFrame(frame);
    frame->setAttribute(Qt::WA_DeleteOnClose);

    // Shown first: the document area cannot activate a tabbed document added while it was hidden,
    // which would leave every document command disabled.
    frame->RestoreFrameState();
    // Waiting requests come before the command-line file; with neither, the program starts with a
    // new document.
    if (openHandedOff)
        OpenFilesToOpen();
    else if (!file.isEmpty())
        OpenDocumentFile(file);
    else
        OnFileNew();
    // Requests handed over while the window was being made.
    if (m_pFilesToOpenServer) CheckFilesToOpen();
    ReportSettingsErrors();
    return true;
}

// The hand-off server goes first, so that no request reaches a main frame being deleted. The frame
// pointer may already be null after a normal close, and deleting null does nothing.
int CEditorApp::ExitInstance() {
    m_pFilesToOpenServer.reset();
    // Windows made by a component library must be gone before the library is.
    delete m_pMainFrame;
    // Objects released with deleteLater would otherwise outlive the unload below, with their code
    // gone; this destroys them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReleaseExplorerPanes();
    for (auto& module : m_modules) module->unload();
    m_modules.clear();
    const int result = CWinApp::ExitInstance();
    // Comes after the base class has finished, so that the sync covers settings written up to
    // then, and before the report, which asks for the write errors.
    common::SyncRegistry();
    ReportSettingsWriteErrors();
    return result;
}

// While the File Explorer waits for the main window's first paint, that paint makes an idle moment.
bool CEditorApp::IsIdleMessage(QObject* receiver, QEvent* event) {
    // Expose events go to the native window and not to the widget, hence the comparison with
    // windowHandle.
    if (m_bFirstIdle && event->type() == QEvent::Expose && m_pMainFrame &&
        receiver == m_pMainFrame->windowHandle())
        return true;
    return framework::IsIdleAdmittingEvent(event->type(), IsRefreshPending());
}

// An index other than the two known flags is ignored, which also keeps the access inside the
// two-element array. A non-zero flag makes IsRefreshPending true, and so influences which events
// IsIdleMessage admits.
void CEditorApp::SetRefreshFlag(int index, std::int32_t value) {
    if (index == RF_EDIT_COMMANDS || index == RF_DOCUMENT_TABS)
        m_bRefreshPending[static_cast<size_t>(index)] = value;
}

// Tries the folders in order for each library and takes the first copy that loads. A missing file
// is passed over, while a copy that fails to load leaves its error and the search goes on. If the
// first folder holds a broken copy and the second none, the broken copy's error is printed; if
// neither has the file, the reason is "not found". One library that cannot be loaded ends the
// start.
bool CEditorApp::LoadComponentLibraries() {
    for (const char* name : kComponentLibraries) {
        auto library = std::make_unique<QLibrary>();
        QString error;
        for (const QString& folder : m_componentFolders) {
            // An empty entry means the program's own folder, looked up only now because it needs
            // the running Qt application.
            const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
            const QString path = dir + u'/' + QLatin1String(name);
            if (!QFileInfo::exists(path)) continue;
            library->setFileName(path);
            if (library->load()) break;
            error = library->errorString();
        }
        if (!library->isLoaded()) {
            const QString reason = error.isEmpty() ? QStringLiteral("not found") : error;
            std::fprintf(stderr, "scrivo: cannot load %s: %s\n", name, qPrintable(reason));
            return false;
        }
        m_modules.push_back(std::move(library));
    }
    return true;
}

void CEditorApp::RecordInstallPath() {
    const common::CRegistryManager machine(common::RegistryRoot::LocalMachine);
    const QFileInfo file(machine.FilePath());
    // Before the settings file exists, its folder decides whether it could be created. Without
    // write access the path is quietly left unrecorded.
    const bool writable = file.exists() ? file.isWritable() : QFileInfo(file.path()).isWritable();
    if (!machine.IsWritable() || !writable) return;
    machine.WriteProfileString(kMachineRootSection, kInstallPathValue,
                               QCoreApplication::applicationFilePath());
}

void CEditorApp::ReportSettingsErrors() {
    for (auto root : {common::RegistryRoot::CurrentUser, common::RegistryRoot::LocalMachine}) {
        const QString error = common::CRegistryManager(root).LoadError();
        if (!error.isEmpty())
            platform::MessageBox(error.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
    }
}

// The settings are written as the program ends; a failure is the last thing the user hears of it.
void CEditorApp::ReportSettingsWriteErrors() {
    for (auto root : {common::RegistryRoot::CurrentUser, common::RegistryRoot::LocalMachine}) {
        const QString error = common::CRegistryManager(root).WriteError();
        if (!error.isEmpty())
            platform::MessageBox(error.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
    }
}

// Only the instance that serves the hand-off reads "FilesToOpen" (or every start, where no safe
// folder lets one serve), so no request is opened twice. It looks before it listens: what it finds
// then was not handed over by a start of this moment, whose own file it would otherwise drop.
bool CEditorApp::TakeHandOffRole(const QString& file, bool& openHandedOff) {
    m_pFilesToOpenServer = std::make_unique<CFilesToOpenServer>([this] {
        // A request may arrive before the main frame exists. It is then not announced, and
        // InitInstance checks for requests once the window is up.
        if (m_pMainFrame) platform::SendMessage(m_pMainFrame, UM_OPENFILESTOOPEN);
    });
    const StartRole role = ElectOrHandOver(*m_pFilesToOpenServer, file);
    if (role == StartRole::HandedOver) {
        m_pFilesToOpenServer.reset();
        return false;
    }
    // Evaluated before Listen below, which keeps the order described above. For any other role it
    // is false, and the start opens its own file.
    openHandedOff = (role == StartRole::Serve || role == StartRole::NoHandOff) && HasFilesToOpen();
    // Listen is tried only in the serving role. If it fails, the server is dropped and the start
    // continues without one.
    if (role != StartRole::Serve || !m_pFilesToOpenServer->Listen()) m_pFilesToOpenServer.reset();
    return true;
}

void CEditorApp::EndHandOff() {
    // Clearing the pending flag as well keeps a later idle moment from taking requests meant for
    // the next start.
    m_pFilesToOpenServer.reset();
    m_bFilesToOpenPending = false;
}

void CEditorApp::CreateDocTemplates() {
    // The text template is assigned last of the three, so once it is set all of them exist and a
    // repeated call does nothing.
    if (m_pTextTemplate) return;
    const auto add = [this](res::UINT id) {
        auto docTemplate = std::make_unique<CMultiDocTemplate>(id, res::LoadString(id));
        CMultiDocTemplate* raw = docTemplate.get();
        // Ownership passes to the template list; the members keep plain pointers.
        AddDocTemplate(std::move(docTemplate));
        return raw;
    };
    m_pCompareTemplate = add(res::IDR_COMPARE_DOCUMENT);
    m_pHexTemplate = add(res::IDR_HEX_DOCUMENT);
    m_pTextTemplate = add(res::IDR_TEXT_DOCUMENT);
    compareui::SetCompareFactories(*m_pCompareTemplate);
    hex::SetHexFactories(*m_pHexTemplate);
    SetTextDocumentFactories(*m_pTextTemplate);
}

void CEditorApp::OnSaveAll() {
    if (m_pTextTemplate) m_pTextTemplate->SaveAllModified();
}

void CEditorApp::SetMainFrame(CMainFrame* frame) {
    m_pMainFrame = frame;
    m_pMainWnd = frame;
}

void CEditorApp::OnMainFrameDestroyed(const CMainFrame* frame) {
    // A report from a frame that is not the current one must not clear the pointer.
    if (m_pMainFrame == frame) m_pMainFrame = nullptr;
}

void CEditorApp::OnChildFrameCreated(CMDIChildWnd* frame) {
    if (!m_childFrames.contains(frame)) m_childFrames.append(frame);
}

// The active view is asked for its parent frame, so it must still be alive here or have reported
// its own destruction before. Both pointers are corrected in a copy and stored together.
void CEditorApp::OnChildFrameDestroyed(CMDIChildWnd* frame) {
    m_childFrames.removeAll(frame);
    ActiveWindows active = m_active;
    if (active.frame == frame) active.frame = nullptr;
    if (active.view && active.view->GetParentFrame() == frame) active.view = nullptr;
    SetActiveWindows(active);
}

void CEditorApp::OnChildFrameActivated(CMDIChildWnd*, bool) {
    // Activation and deactivation alike call for a refresh of the tabs.
    SetRefreshFlag(RF_DOCUMENT_TABS, 1);
}

void CEditorApp::OnViewFocused(CView* view) {
    CMDIChildWnd* frame = view->GetParentFrame();
    // A view without a parent frame becomes the active view while the last active frame stays.
    SetActiveWindows({frame ? frame : m_active.frame, view});
}

void CEditorApp::OnViewDestroyed(CView* view) {
    // Only the view is cleared; its frame remains active.
    if (m_active.view == view) SetActiveView(nullptr);
}

CWorkspaceFiles* CEditorApp::GetWorkspaceFiles() const {
    return &GetProjectExplorer();
}

QString CEditorApp::GetProfileString(const QString& section, const QString& value, const QString& def) const {
    return common::CRegistryManager().GetProfileString(section, value, def);
}

void CEditorApp::WriteProfileString(const QString& section, const QString& value, const QString& data) {
    common::CRegistryManager().WriteProfileString(section, value, data);
}

void CEditorApp::DeleteProfileValue(const QString& section, const QString& value) {
    common::CRegistryManager().DeleteValue(section, value);
}
