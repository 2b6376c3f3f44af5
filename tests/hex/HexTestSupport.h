/*
 * Connects a real frame, document template and hex view to hosts that record calls instead of
 * acting on a full program. The document fixture installs its host, registers the template and
 * opens files through it; opening a file also points the search host at the new view. A find
 * request is then both noted and run in that view. Setup and teardown mirror each other, because
 * documents and frames may use the host until they are destroyed.
 */
#pragma once
// A main frame with the hex document kind over the real hex component (loaded by path, as the
// program loads it), settings in a fresh folder, a host that records what the documents and views
// tell the program, and a message-box recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "common/Registry.h"
#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/MDIFrameWnd.h"
#include "framework/WinApp.h"
#include "hex/HexDocument.h"
#include "hex/HexDocumentKind.h"
#include "hex/HexEditView.h"
#include "hex/HexFindDialog.h"
#include "hex/HexHost.h"
#include "resources/CommandIds.h"
#include "resources/CommandTable.h"
#include "search/AcceleratorTable.h"
#include "search/SearchHost.h"
#include "tests/support/CommandFrame.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"

namespace hextest {

// The main frame as the Hex Find dialog sees it: hex requests go to the active hex view, and
// every request is remembered.
class HexSearchHost : public CSearchHost {
public:
    // Holds its own copies of the text and switches, so a test can inspect them after the call
    // that passed them has returned.
    struct Request {
        QString text;
        bool searchUp;
        bool matchCase;
        bool asText;
    };

    void FindInActiveView(const QString&, const SearchOptions&) override {}
    // The request is recorded even without a view, but a result is added only when a view ran it.
    // The indexes of the two lists therefore match only if a view was set for every request.
    void FindInActiveHexView(const QString& text, const HexSearchOptions& options) override {
        requests.push_back({text, options.searchUp, options.matchCase, options.searchAsText});
        if (view) found.push_back(view->Search(text, options));
    }
    void MarkAllInActiveView(const QString&, const SearchOptions&) override {}
    intptr_t ReplaceInActiveView(const QString&, const QString&, const SearchOptions&, bool,
                                 intptr_t) override {
        return -1;
    }
    void ShowFindDialog(QWidget*, const QString&) override {}
    void ShowReplaceDialog(QWidget*, const QString&) override {}
    void ClearFindDialog() override {}
    void ClearReplaceDialog() override {}
    void ClearHexFindDialog() override { ++cleared; }
    ViewKind GetFocusedViewKind() const override { return ViewKind::Hex; }
    const CAcceleratorTable& GetAcceleratorTable() const override { return accelerators; }

    // Not owned. While it is null, as in the dialog tests, requests are only recorded.
    CHexEditView* view = nullptr;
    std::vector<Request> requests;
    std::vector<bool> found;
    int cleared = 0;
    CAcceleratorTable accelerators;
};

class RecordingHexHost : public CHexHost {
public:
    // The map keeps just the latest text of each pane; earlier texts are overwritten.
    void SetStatusPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void SetRefreshFlag(int index, std::int32_t value) override { refresh[index] = value; }
    QString GetFindComboText() const override { return findComboText; }
    CSearchHost* GetSearchHost() override { return &search; }
    QWidget* GetMainWindow() const override { return mainWindow; }
    CHexFindDialog* GetHexFindDialog() const override { return findDialog; }
    void SetHexFindDialog(CHexFindDialog* dialog) override { findDialog = dialog; }
    // No modal loop is started: the runner plays the user and returns the dialog's result. With no
    // runner set, the dialog counts as cancelled.
    int RunHexDialog(QDialog& dialog) override { return runner ? runner(dialog) : int(QDialog::Rejected); }
    void AddFileToWorkspace(const QString& path, std::int32_t type) override {
        added.push_back({path, type});
    }

    std::map<int, QString> panes;
    std::map<int, std::int32_t> refresh;
    QString findComboText;
    HexSearchHost search;
    QWidget* mainWindow = nullptr;
    // A QPointer turns null when the dialog is destroyed, so the getter cannot hand out a deleted
    // dialog.
    QPointer<CHexFindDialog> findDialog;
    std::function<int(QDialog&)> runner;
    std::vector<std::pair<QString, std::int32_t>> added;
};

class HexDocumentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so suites derived from this fixture share one library object, and a repeated
        // load() simply succeeds.
        static QLibrary library(QString::fromUtf8(NIBBLESTONE_LIBRARY_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    }
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        common::SetRegistryFolder(m_dir.path());
        // The settings folder and the host are in place before the frame and the documents that
        // may ask for them.
        SetHexHost(&m_host);
        m_main = testsupport::MakeCommandFrame(m_app);
        m_host.mainWindow = m_main.get();
        auto docTemplate =
            std::make_unique<CMultiDocTemplate>(res::IDR_HEX_DOCUMENT, QStringLiteral("\nHex\n"));
        hex::SetHexFactories(*docTemplate);
        // Taken before the move below, which hands the template to the application and empties the
        // local pointer.
        m_template = docTemplate.get();
        m_app.AddDocTemplate(std::move(docTemplate));
        m_main->resize(900, 600);
        m_main->show();
    }
    void TearDown() override {
        // Documents go first, while their frame and host still exist, and the host is removed
        // last, when nothing is left to call it.
        m_app.CloseAllDocuments();
        Settle();
        m_main.reset();
        // The frame was destroyed above, so the application must not keep pointing at it.
        m_app.m_pMainWnd = nullptr;
        Settle();
        SetHexHost(nullptr);
        common::SetRegistryFolder({});
    }
    // processEvents() alone does not deliver deferred deletes posted at this level, so they are
    // sent by hand; the second pass handles events the deletions posted.
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_dir.filePath(name);
        // ASSERT_TRUE needs a void function, so a failed write marks the test as failed but still
        // returns the path.
        EXPECT_TRUE(testsupport::WriteFileData(path, bytes));
        return path;
    }
    QByteArray Read(const QString& path) const { return testsupport::ReadFileData(path); }
    // Returns null if no hex document was opened, and the search host then keeps its previous
    // view.
    CHexDocument* Open(const QString& path) {
        auto* doc = qobject_cast<CHexDocument*>(m_template->OpenDocumentFile(path));
        if (doc) {
            m_host.search.view = ViewOf(doc);
            Settle();
        }
        return doc;
    }
    static CHexEditView* ViewOf(CDocument* doc) { return qobject_cast<CHexEditView*>(doc->GetFirstView()); }
    // Needs a document whose first view is a hex view, since ViewOf() gives null for others.
    static QWidget* HexWindowOf(CDocument* doc) { return ViewOf(doc)->GetHexWnd().GetWindow(); }
    // The command as its menu item or key would run it: only when its update handler enables it.
    bool Run(framework::UINT id) { return m_main->ExecuteCommand(id); }
    bool Enabled(framework::UINT id) { return m_main->IsCommandEnabled(id); }

    CWinApp m_app;
    QTemporaryDir m_dir;
    RecordingHexHost m_host;
    testsupport::MessageBoxAnswerer m_messages;
    std::unique_ptr<CMDIFrameWnd> m_main;
    CMultiDocTemplate* m_template = nullptr;
};

}  // namespace hextest
