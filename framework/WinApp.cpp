/*
 * Runs the application's life cycle and ties templates, documents and the recent files together.
 * The constructor registers the object globally and maps the File commands to its handlers. Run
 * brackets the event loop with InitInstance and ExitInstance, and idle work exists only while the
 * loop runs. Requests to open, find, save or close documents go through the templates in the order
 * they were added. The recent list lives from LoadStdProfileSettings on, and its menu rows are
 * rebuilt at each update of the placeholder item.
 */
#include "framework/WinApp.h"

#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/IdleAdmission.h"
#include "framework/IdleEngine.h"
#include "framework/MDIFrameWnd.h"
#include "framework/RecentFileList.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

using framework::UINT;

namespace {

CWinApp* g_pApp = nullptr;
constexpr const char* kRecentItemProperty = "recentFileItem";
const QString kRecentPlaceholder = QStringLiteral("Recent File");

}  // namespace

CWinApp* AfxGetApp() {
    return g_pApp;
}

CMDIFrameWnd* AfxGetMainWnd() {
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

CWinApp::CWinApp() {
    g_pApp = this;
    AddCommand(framework::ID_FILE_NEW, [this] { OnFileNew(); });
    AddUpdate(framework::ID_FILE_NEW, [this](CCmdUI* ui) { ui->Enable(FileNewTemplate() != nullptr); });
    AddCommand(framework::ID_APP_EXIT, [this] {
        if (m_pMainWnd) m_pMainWnd->close();
    });
    // One handler serves the whole id range; the id's offset from the first one selects the entry.
    AddCommandRange(framework::ID_FILE_MRU_FILE1, framework::ID_FILE_MRU_LAST,
                    [this](UINT id) { OnOpenRecentFile(id); });
    AddUpdateRange(framework::ID_FILE_MRU_FILE1, framework::ID_FILE_MRU_LAST,
                   [this](CCmdUI* ui) { OnUpdateRecentFileMenu(ui); });
}

CWinApp::~CWinApp() {
    // Clears the global pointer only if it still names this object, so that a later application
    // object stays registered.
    if (g_pApp == this) g_pApp = nullptr;
}

int CWinApp::Run() {
    if (!InitInstance()) {
        // ExitInstance runs after a failed start too, so it must cope with members that were not
        // set up, such as a null recent list.
        ExitInstance();
        return m_nInitFailureCode;
    }
    StartIdleEngine();
    QApplication::exec();
    // Stopped before ExitInstance, so no idle update runs during the shutdown work.
    StopIdleEngine();
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList(*this);
    return 0;
}

bool CWinApp::OnIdle(int count) {
    if (count == 0 && m_pMainWnd) m_pMainWnd->OnIdleUpdateCmdUI();
    // False asks for no further idle call until new events arrive; the one pass at count 0 is
    // enough for the buttons.
    return false;
}

bool CWinApp::IsIdleMessage(QObject*, QEvent* event) {
    return framework::IsIdleAdmittingEvent(event->type(), false);
}

void CWinApp::StartIdleEngine() {
    if (!m_pIdleEngine) m_pIdleEngine = std::make_unique<framework::CIdleEngine>(*this);
}

void CWinApp::StopIdleEngine() {
    m_pIdleEngine.reset();
}

CDocument* CWinApp::OpenDocumentFile(const QString& path) {
    for (const auto& t : m_templates) {
        // The first template takes any non-empty path. Only an empty path skips templates without
        // a file-new name.
        if (path.isEmpty() && t->GetDocString(CMultiDocTemplate::fileNewName).isEmpty()) continue;
        return t->OpenDocumentFile(path);
    }
    return nullptr;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate) {
    m_templates.push_back(std::move(docTemplate));
}

CDocument* CWinApp::FindOpenDocument(const QString& path) const {
    // Made absolute because the comparison is by exact text; documents that have no path yet are
    // passed over.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& t : m_templates) {
        for (CDocument* doc : t->GetDocuments()) {
            if (!doc->GetPathName().isEmpty() && doc->GetPathName() == wanted) return doc;
        }
    }
    return nullptr;
}

bool CWinApp::SaveAllModified() {
    for (const auto& t : m_templates) {
        if (!t->SaveAllModified()) return false;
    }
    return true;
}

void CWinApp::CloseAllDocuments() {
    for (const auto& t : m_templates) t->CloseAllDocuments();
}

// A second request while the first one's questions are up is refused, so no document is asked twice.
bool CWinApp::CloseAllDocumentsAsking() {
    // Tested before any question is asked: a busy document is still inside its own nested event
    // loop and must not be closed under it.
    if (m_bClosingAll || IsAnyDocumentBusy()) return false;
    m_bClosingAll = true;
    const bool saved = SaveAllModified();
    m_bClosingAll = false;
    if (!saved) return false;
    // Reached only after every template agreed, so one Cancel leaves all documents open, including
    // those already saved.
    CloseAllDocuments();
    return true;
}

bool CWinApp::IsAnyDocumentBusy() const {
    for (const auto& t : m_templates) {
        for (const CDocument* doc : t->GetDocuments()) {
            if (doc->IsBusy()) return true;
        }
    }
    return false;
}

void CWinApp::LoadStdProfileSettings(int recentFileCount) {
    m_pRecentFileList = std::make_unique<CRecentFileList>(recentFileCount);
    // Reads through the virtual GetProfileString, so a derived class's settings are used. Until
    // this has run, AddToRecentFileList does nothing.
    m_pRecentFileList->ReadList(*this);
}

void CWinApp::AddToRecentFileList(const QString& path) {
    if (m_pRecentFileList) m_pRecentFileList->Add(path);
}

// The base stores nothing: reads give the default, and writes and deletes are dropped.
QString CWinApp::GetProfileString(const QString&, const QString&, const QString& def) const {
    return def;
}

void CWinApp::WriteProfileString(const QString&, const QString&, const QString&) {}

void CWinApp::DeleteProfileValue(const QString&, const QString&) {}

CMultiDocTemplate* CWinApp::FileNewTemplate() const {
    for (const auto& t : m_templates) {
        // Stricter than OpenDocumentFile with an empty path: the template must also be able to
        // create a document now. The same test enables the File New command.
        if (!t->GetDocString(CMultiDocTemplate::fileNewName).isEmpty() && t->CanCreate()) return t.get();
    }
    return nullptr;
}

void CWinApp::OnFileNew() {
    if (CMultiDocTemplate* t = FileNewTemplate()) t->OpenDocumentFile({});
}

void CWinApp::OnOpenRecentFile(UINT id) {
    if (!m_pRecentFileList) return;
    // Id 57618 gives 57618 - 57616 = 2, the third entry. The id range can be longer than the list,
    // hence the check that follows.
    const int index = static_cast<int>(id - framework::ID_FILE_MRU_FILE1);
    if (index >= m_pRecentFileList->GetEntries().size()) return;
    const QString path = m_pRecentFileList->GetEntries()[index];
    // The entry goes only when opening failed, the document is not open already and the file is
    // gone. A file that exists but could not be opened keeps its place.
    if (!OpenDocumentFile(path) && !FindOpenDocument(path) && !QFileInfo::exists(path))
        m_pRecentFileList->Remove(index);
}

// The placeholder item stands for the whole list: it takes the first entry's text and the other
// entries are inserted after it, each time the menu opens.
void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
    // Toolbar buttons, plain state queries and the inserted rows end here; only the first id
    // inside a menu rebuilds the list.
    if (!ui->m_pMenu || !ui->m_pAction || ui->m_nID != framework::ID_FILE_MRU_FILE1) {
        ui->Enable(m_pRecentFileList != nullptr);
        return;
    }
    QMenu* menu = ui->m_pMenu;
    // Rows from the previous opening go first, or they would pile up. The property marks them, and
    // actions() returns a copy, so removing while looping does no harm.
    for (QAction* action : menu->actions()) {
        if (action->property(kRecentItemProperty).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    }
    const QStringList entries = m_pRecentFileList ? m_pRecentFileList->GetEntries() : QStringList();
    if (entries.isEmpty()) {
        ui->SetText(kRecentPlaceholder);
        ui->Enable(false);
        return;
    }
    ui->SetText(m_pRecentFileList->GetDisplayName(0));
    QAction* before = nullptr;
    const QList<QAction*> actions = menu->actions();
    const auto at = actions.indexOf(ui->m_pAction);
    // With the placeholder at position 5 of 8 actions, the rows go before the action at 6. Since
    // each is inserted before that same action, they keep list order. If the placeholder is last,
    // before stays null and they are appended.
    if (at + 1 < actions.size()) before = actions[at + 1];
    for (int i = 1; i < entries.size(); ++i) {
        // Starts at 1 because the placeholder already shows entry 0; entry 2 gets id 57618, which
        // OnOpenRecentFile maps back to index 2.
        QAction* item = m_pMainWnd->CreateCommandAction(framework::ID_FILE_MRU_FILE1 + static_cast<UINT>(i),
                                                        m_pRecentFileList->GetDisplayName(i), menu);
        item->setProperty(kRecentItemProperty, true);
        menu->insertAction(before, item);
    }
}
