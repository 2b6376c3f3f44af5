/*
 * Sets up enough of the application to open, edit and save text documents in a test. The fixture
 * installs the recording host, builds a main window and registers a text template with the
 * application; documents opened through that template ask the host for encoding, view and backup
 * settings and report back to it. Tests steer the documents by changing the host's public fields
 * or callbacks and then read what it recorded. The host has to be installed before a document is
 * opened and stays until the documents and the window are gone.
 */
#pragma once
// A main window with the text template and a host that records what the documents and views ask
// of the application, so text documents can be opened, edited and saved as in the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/MDIFrameWnd.h"
#include "framework/NavigationHistory.h"
#include "framework/WinApp.h"
#include "platform/MessageBox.h"
#include "search/SearchRequests.h"
#include "search/TextViewSearch.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "text/document/FileDetection.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireFrame.h"
#include "text/document/QuireView.h"
#include "text/document/TextHost.h"
#include "text/document/TextTemplate.h"
#include "text/lexer/LexerDefinitionList.h"

namespace texttest {

// Answers queries from plain fields and stores notifications in others, so a test can set the one
// and inspect the other without a real application behind it.
class RecordingHost : public CTextHost {
public:
    RecordingHost() { settings.FontStyle = face; }

    // Both values have to be set before the template opens a file; OpenAuto and the fixture's
    // OpenAs do that.
    std::pair<std::int32_t, std::int32_t> GetOpenEncoding() const override { return {encoding, bomLength}; }
    bool GetOpenReadOnly() const override { return openReadOnly; }
    CTextPreload* GetTextPreload() override { return preload; }
    const ViewSettings& GetViewSettings() const override { return settings; }
    bool GetResetUndoOnSave() const override { return resetUndoOnSave; }
    const CLexerDefinitionList& GetLexerDefinitions() const override { return lexers; }
    void SetStatusPaneText(int pane, const QString& text) override { panes[pane] = text; }
    void SetProgress(bool active, int maximum, int position) override {
        progress.push_back({active, maximum, position});
    }
    // The array has two slots and the index is not checked, so it must be 0 or 1.
    void SetRefreshFlag(int index, std::int32_t value) override { refresh[index] = value; }
    CNavigationHistory* GetNavigationHistory() override { return &history; }
    void ShowFindDialog(CView*, const QString& seed) override { dialogs << "find:" + seed; }
    void ShowReplaceDialog(CView*, const QString& seed) override { dialogs << "replace:" + seed; }
    QString GetFindComboText() const override { return findText; }
    // Runs the real search on the given editor, with findText as the content of the find box.
    void FindFromFindBox(CMFCScintilla& editor, bool searchUp) override {
        CTextViewSearch search(&editor);
        search::FindFromFindBox(search, findText, searchUp);
    }
    // Records the offered folder and name, joined without a separator. With no callback set it
    // returns false, which is how a cancelled prompt answers.
    bool PromptSaveAs(const QString& folder, const QString& fileName, SaveAsChoice& choice) override {
        saveAsOffered = folder + fileName;
        if (!saveAs) return false;
        return saveAs(choice);
    }
    void AddFileToWorkspace(const QString& path, std::int32_t) override { workspace << path; }
    // Returns the field as it is at the time of the call, so a test can change the settings while
    // a document is open.
    BackupSettings GetBackupSettings() const override { return backups; }
    // Without a callback the dialog is rejected and never run, so an unexpected one cannot block
    // the test.
    int RunTextDialog(QDialog& dialog) override { return runDialog ? runDialog(dialog) : QDialog::Rejected; }
    void OpenCompareDocument(const QString& first, const QString& second) override {
        // Adds two entries for each comparison, so a test with several comparisons clears the list
        // in between.
        compared << first << second;
    }

    // The options the dispatcher would set for a file opened in automatic mode.
    void OpenAuto(const QString& path) {
        const FileDetection detected = DetectFileForOpen(path);
        encoding = detected.encoding;
        bomLength = detected.bomLength;
        openReadOnly = false;
    }

    std::int32_t encoding = ENCODING_AUTO;
    std::int32_t bomLength = 0;
    bool openReadOnly = false;
    CTextPreload* preload = nullptr;
    bool resetUndoOnSave = true;
    char face[kFaceNameSize] = "Monospace";
    ViewSettings settings;
    CLexerDefinitionList lexers;
    QMap<int, QString> panes;
    struct Progress {
        bool active;
        int maximum;
        int position;
    };
    std::vector<Progress> progress;
    std::int32_t refresh[2] = {0, 0};
    CNavigationHistory history;
    QStringList dialogs;
    QString findText;
    std::function<bool(SaveAsChoice&)> saveAs;
    QString saveAsOffered;
    QStringList workspace;
    // Backups are off unless a test switches them on, so other document tests do not write to a
    // store.
    BackupSettings backups{false, {}, 1, false};
    std::function<int(QDialog&)> runDialog;
    QStringList compared;
};

// Keeps the window, the template and the host alive around each test and offers shortcuts for what
// a user does.
class TextDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTextHost(&m_host);
        m_main = std::make_unique<CMDIFrameWnd>(128);
        m_app.m_pMainWnd = m_main.get();
        auto docTemplate = std::make_unique<CMultiDocTemplate>(
            129, "\nUntitled\nScrivora\n\n\nText.Document\nText Document");
        SetTextDocumentFactories(*docTemplate);
        // The application takes over the template in the next step, so a plain pointer is kept for
        // opening documents.
        m_template = docTemplate.get();
        m_app.AddDocTemplate(std::move(docTemplate));
        m_main->resize(900, 700);
        m_main->show();
    }
    // The order matters: documents close while their window and host still exist, pending
    // deletions are carried out, then the window goes, and the host is removed last.
    void TearDown() override {
        m_app.CloseAllDocuments();
        Settle();
        m_main.reset();
        Settle();
        SetTextHost(nullptr);
    }
    static void Settle() {
        QApplication::processEvents();
        // Objects released with deleteLater are not reliably destroyed by processEvents alone, so
        // their deletion is forced here. The second pass handles events that the deletions caused.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Gives null when nothing was opened or the document is of another class, so callers check the
    // result before using it.
    CQuireDoc* Open(const QString& path) {
        m_host.OpenAuto(path);
        return qobject_cast<CQuireDoc*>(m_template->OpenDocumentFile(path));
    }
    // Skips the detection and opens with the given encoding, for tests that need a particular one.
    // The values stay in the host until the next open changes them.
    CQuireDoc* OpenAs(const QString& path, std::int32_t encoding, std::int32_t bomLength,
                      bool readOnly = false) {
        m_host.encoding = encoding;
        m_host.bomLength = bomLength;
        m_host.openReadOnly = readOnly;
        return qobject_cast<CQuireDoc*>(m_template->OpenDocumentFile(path));
    }
    CQuireDoc* New() { return qobject_cast<CQuireDoc*>(m_template->OpenDocumentFile({})); }

    // Lets the editors paint, which is when they report their updates.
    static void Paint(CMFCScintilla& editor) {
        editor.viewport()->repaint();
        QApplication::processEvents();
    }
    static CQuireFrame* FrameOf(CQuireDoc* doc) { return doc->GetFirstTextView()->GetQuireFrame(); }
    static CMFCScintilla& EditorOf(CQuireDoc* doc) { return doc->GetFirstTextView()->GetScintilla(); }
    static std::string TextOf(const CMFCScintilla& editor) {
        const auto length = editor.GetLength();
        // Copies the text, because the pointer leads into the editor's own buffer and does not
        // hold once the text changes.
        return std::string(editor.GetRangePointer(0, length), static_cast<size_t>(length));
    }
    // Types into the editor as the user would.
    static void Type(CMFCScintilla& editor, const QString& text) {
        for (const QChar c : text) {
            // ASCII characters go through keyClick, which derives the key from the character.
            // Others have no such key, so they are sent as text with an unknown key. The loop
            // takes UTF-16 units, so a character made of two units would arrive as two events.
            if (c.unicode() < 0x80) {
                QTest::keyClick(&editor, static_cast<char>(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
        QApplication::processEvents();
    }
    // Runs a command through the main window's routing, as a menu item would.
    bool Run(framework::UINT id) { return m_main->ExecuteCommand(id); }

    class App : public CWinApp {};
    App m_app;
    RecordingHost m_host;
    std::unique_ptr<CMDIFrameWnd> m_main;
    // Not owned: the application holds the template.
    CMultiDocTemplate* m_template = nullptr;
    testsupport::MessageBoxAnswerer m_boxes;
};

}  // namespace texttest
