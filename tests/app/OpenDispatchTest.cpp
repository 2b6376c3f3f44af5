/*
 * Follows a path from the request to open it to the place where it ends up: a text document, a hex
 * document, the Project Explorer or an error message. Requests come straight through theApp or
 * through the frame's file commands, whose dialogs are answered by a function set with
 * SetModalDialogRunner. Text documents are real, so their content and encoding can be read back.
 * Message boxes are collected in m_boxes for the whole test, so none waits for a user.
 */
#include "AppTestSupport.h"
#include "app/EditorTextHost.h"
#include "app/ModalDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarProjTree.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"
#include "text/document/TextTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <string>

#include <sys/stat.h>

using apptest::AppTest;

namespace {

// The open dispatcher with real text documents; hex documents are plain ones, so that where a file
// went can be seen.
class OpenDispatchTest : public AppTest {
protected:
    // The order matters: the templates must exist before factories can be set on them, and the
    // text host and factories are in place before the frame opens, so no document can be made
    // without them.
    void SetUp() override {
        AppTest::SetUp();
        SetTextHost(&m_host);
        theApp.CreateDocTemplates();
        SetTextDocumentFactories(*theApp.GetTextTemplate());
        theApp.GetHexTemplate()->SetFactories([] { return new CDocument; }, [] { return new CMDIChildWnd; },
                                              [] { return new CView; });
        OpenFrame().RestoreFrameState();
    }
    // theApp and the dialog runner outlive a test. The runner holds references to local variables
    // of the test body, so it must not stay set, and the hex factories are taken back for the
    // tests that follow.
    void TearDown() override {
        AppTest::TearDown();
        SetModalDialogRunner({});
        theApp.GetHexTemplate()->SetFactories({}, {}, {});
    }

    // Takes a std::string so that the bytes can include zeros, provided the caller gives the
    // length.
    QString Write(const QString& name, const std::string& bytes) const {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteFileBytes(path, bytes));
        return path;
    }
    static std::string TextOf(CDocument* doc) {
        auto* text = qobject_cast<CQuireDoc*>(doc);
        // A readable text instead of a null pointer: a file that went to the hex kind then fails
        // the comparison with a clear message.
        if (!text) return "<not a text document>";
        const CMFCScintilla& editor = text->GetFirstTextView()->GetScintilla();
        // The length is passed on explicitly, because the text may contain zero bytes and would
        // otherwise end at the first one.
        return std::string(editor.GetRangePointer(0, editor.GetLength()),
                           static_cast<size_t>(editor.GetLength()));
    }
    static int DocumentCount() {
        return static_cast<int>(theApp.GetTextTemplate()->GetDocuments().size() +
                                theApp.GetHexTemplate()->GetDocuments().size());
    }
    QString StatusMessage() const { return m_frame->GetStatusPaneText(CMainFrame::PaneMessage); }

    CEditorTextHost m_host;
    testsupport::MessageBoxAnswerer m_boxes;
};

TEST_F(OpenDispatchTest, AutomaticModeSendsEachFileWhereItsBytesSay) {
    struct Case {
        const char* name;
        // The explicit lengths keep the zero bytes in the strings. In "ab\0cd" the zero sends the
        // file to hex; "wide.txt" has zeros too, but its leading FF FE marks it as UTF-16LE text.
        // Empty and one-byte files are too short for a mark and open as ANSI text.
        std::string bytes;
        bool hex;
        std::int32_t encoding;
    } cases[] = {
        {"binary.dat", std::string("ab\0cd", 5), true, ENCODING_ANSI},
        {"wide.txt", std::string("\xFF\xFEh\0i\0", 6), false, ENCODING_UTF16LE},
        {"plain.txt", "hello\n", false, ENCODING_ANSI},
        {"empty.txt", "", false, ENCODING_ANSI},
        {"one.txt", "x", false, ENCODING_ANSI},
        {"marked.txt", "\xEF\xBB\xBFok", false, ENCODING_UTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDocument* doc = theApp.OpenDocumentFile(Write(c.name, c.bytes));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetDocTemplate(), c.hex ? theApp.GetHexTemplate() : theApp.GetTextTemplate());
        // A hex document is no CQuireDoc, so the cast would give null and there is no encoding to
        // ask for.
        if (!c.hex) {
            EXPECT_EQ(qobject_cast<CQuireDoc*>(doc)->GetEncoding(), c.encoding);
        }
    }
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
}

TEST_F(OpenDispatchTest, AChosenModeAndEncodingAreKept) {
    const QString binary = Write("binary.dat", std::string("ab\0cd", 5));
    // In automatic mode these bytes would go to hex, as the test above shows. The chosen text mode
    // has to win, with all five bytes kept.
    theApp.SetOpenOptions(OPENMODE_TEXT, ENCODING_AUTO, 0, false);
    CDocument* doc = theApp.OpenFileByMode(binary);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextOf(doc), std::string("ab\0cd", 5));

    const QString plain = Write("nomark.txt", "abcdef");
    theApp.SetOpenOptions(OPENMODE_AUTO, ENCODING_UTF8, 3, false);
    doc = theApp.OpenFileByMode(plain);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TextOf(doc), "abcdef");
    // The automatic mode was settled while opening, and GetOpenMode now gives the mode that was
    // really used.
    EXPECT_EQ(theApp.GetOpenMode(), OPENMODE_TEXT);
}

// A file already shown is brought forward, whatever path names it; a name differing in case is
// another file.
TEST_F(OpenDispatchTest, AFileAlreadyOpenIsBroughtForward) {
    const QString path = Write("a.txt", "first\n");
    const QString upper = Write("A.txt", "second\n");
    ASSERT_TRUE(QFile::link(path, m_dir.filePath("link.txt")));
    CDocument* first = theApp.OpenDocumentFile(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(theApp.OpenDocumentFile(upper), nullptr);
    EXPECT_EQ(DocumentCount(), 2);
    for (const QString& same : {path, m_dir.filePath("link.txt"), m_dir.path() + "/./a.txt"}) {
        SCOPED_TRACE(same.toStdString());
        // Null does not mean failure here: no new document was made. That the file was found shows
        // in the active document and the unchanged count.
        EXPECT_EQ(theApp.OpenDocumentFile(same), nullptr);
        EXPECT_EQ(DocumentCount(), 2);
        EXPECT_EQ(m_frame->GetActiveDocument(), first);
        // Brings the other document to the front, so that the next name has to activate the first
        // one again.
        m_frame->MDIActivate(theApp.GetChildFrames().last());
    }
}

// A file that cannot be opened leaves no frame behind, not even while its message is shown, and
// the document that was active stays active.
TEST_F(OpenDispatchTest, AFailedOpenLeavesNothingAndKeepsTheActiveDocument) {
    ASSERT_NE(theApp.OpenDocumentFile(Write("first.txt", "1\n")), nullptr);
    CDocument* active = theApp.OpenDocumentFile(Write("second.txt", "2\n"));
    ASSERT_NE(active, nullptr);
    Settle();
    ASSERT_EQ(m_frame->GetActiveDocument(), active);
    const auto frameTitles = [this] {
        QStringList titles;
        for (QMdiSubWindow* window : m_frame->MDIClient()->subWindowList()) titles << window->windowTitle();
        return titles.join(", ").toStdString();
    };
    // The titles of all document windows in one string, so that an extra, missing or renamed
    // window changes it.
    const std::string before = frameTitles();
    std::string shownWhileAsked;
    bool busyWhileAsked = false;
    auto* progress = m_frame->statusBar()->findChild<QProgressBar*>();
    ASSERT_NE(progress, nullptr);
    // Runs while the message is up and records what the user would see behind it: the windows, the
    // wait cursor and the progress bar. Afterwards these states could no longer be told.
    m_boxes.Respond([&](const testsupport::ShownBox&) {
        shownWhileAsked = frameTitles();
        busyWhileAsked = QApplication::overrideCursor() || progress->maximum() != 1;
        return platform::IDOK;
    });
    const QString folder = m_dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = m_dir.filePath("pipe");
    // Opening a pipe for reading normally blocks until somebody writes to it, so it has to be
    // refused before that or the test would hang.
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    for (const QString& path : {folder, fifo, m_dir.filePath("missing.txt")}) {
        SCOPED_TRACE(path.toStdString());
        m_boxes.Clear();
        // Emptied for each path: if no message appears, the string stays empty and differs from
        // the titles taken before.
        shownWhileAsked.clear();
        EXPECT_EQ(theApp.OpenDocumentFile(path), nullptr);
        Settle();
        EXPECT_EQ(m_boxes.TextList().size(), 1);
        EXPECT_EQ(shownWhileAsked, before);
        EXPECT_FALSE(busyWhileAsked) << "wait cursor or progress bar behind the message";
        EXPECT_EQ(frameTitles(), before);
        EXPECT_EQ(DocumentCount(), 2);
        EXPECT_EQ(m_frame->GetActiveDocument(), active);
    }
    // Replaces the function above, which refers to local variables of this test, while m_boxes
    // lives on into TearDown.
    m_boxes.Answer(platform::IDOK);
}

// A workspace file opens in the Project Explorer, whatever the case of its extension.
TEST_F(OpenDispatchTest, WorkspaceFilesOpenAsWorkspaces) {
    for (const QString& name : {QStringLiteral("project.qpf"), QStringLiteral("OTHER.QPF")}) {
        const QString path = Write(name, "<ROOT/>");
        // A workspace is no document, so a successful open returns null as well; the explorer's
        // path tells that it worked.
        EXPECT_EQ(theApp.OpenDocumentFile(path), nullptr);
        EXPECT_EQ(GetProjectExplorer().GetWorkspacePath(), path);
    }
    EXPECT_EQ(DocumentCount(), 0);
    EXPECT_EQ(m_frame->GetSolutionBar()->windowTitle(), "Project Explorer");
}

// Open as Hex sends every chosen file to the hex document kind, text files too.
TEST_F(OpenDispatchTest, OpenAsHexOpensEveryChosenFileAsHex) {
    const QString plain = Write("plain.txt", "p\n");
    const QString binary = Write("data.bin", std::string("ab\0cd", 5));
    QString filter;
    // Called in place of the dialog's own modal loop. The cast to a reference throws if the
    // command brings up anything but a file dialog.
    SetModalDialogRunner([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        filter = files.nameFilters().join(u';');
        // The folder comes first, because the names selected next are bare names. The quotes
        // separate them, as when a user types several into the name field.
        files.setDirectory(m_dir.path());
        files.selectFile(QStringLiteral("\"plain.txt\" \"data.bin\""));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(res::ID_FILE_OPEN_AS_HEX));
    EXPECT_EQ(filter, "All Files (*)");
    const QList<CDocument*>& docs = theApp.GetHexTemplate()->GetDocuments();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0]->GetPathName(), plain);
    EXPECT_EQ(docs[1]->GetPathName(), binary);
    EXPECT_TRUE(theApp.GetTextTemplate()->GetDocuments().isEmpty());
    EXPECT_EQ(theApp.GetOpenMode(), OPENMODE_HEX);
}

TEST_F(OpenDispatchTest, FileOpenOpensEveryChosenFile) {
    // The two files differ in encoding to show that each is examined by itself: FE FF makes the
    // first UTF-16BE, and that result must not carry over to the second, which stays ANSI.
    const QString wide = Write("wide.txt", std::string("\xFE\xFF\0h", 4));
    const QString plain = Write("plain.txt", "p\n");
    SetModalDialogRunner([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.setDirectory(m_dir.path());
        files.selectFile(QStringLiteral("\"wide.txt\" \"plain.txt\""));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(res::ID_FILE_OPEN));
    const QList<CDocument*>& docs = theApp.GetTextTemplate()->GetDocuments();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs[0]->GetPathName(), wide);
    EXPECT_EQ(qobject_cast<CQuireDoc*>(docs[0])->GetEncoding(), ENCODING_UTF16BE);
    EXPECT_EQ(docs[1]->GetPathName(), plain);
    EXPECT_EQ(qobject_cast<CQuireDoc*>(docs[1])->GetEncoding(), ENCODING_ANSI);
}

// The dialog's choices reach the document: a binary file viewed as text, opened read-only.
TEST_F(OpenDispatchTest, FileOpenTakesTheDialogsChoices) {
    const QString binary = Write("data.bin", std::string("ab\0cd", 5));
    SetModalDialogRunner([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.setDirectory(m_dir.path());
        files.selectFile(binary);
        // The mode serves directly as the list index, so the entries have to stand in the order of
        // the OPENMODE values.
        dialog.findChild<QComboBox*>("viewAsList")->setCurrentIndex(OPENMODE_TEXT);
        dialog.findChild<QCheckBox*>("readOnlyBox")->setChecked(true);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(res::ID_FILE_OPEN));
    ASSERT_EQ(theApp.GetTextTemplate()->GetDocuments().size(), 1);
    CDocument* doc = theApp.GetTextTemplate()->GetDocuments().first();
    EXPECT_EQ(TextOf(doc), std::string("ab\0cd", 5));
    // The suffix shows that the check box reached the document, not just the dialog.
    EXPECT_EQ(doc->GetTitle(), "data.bin [Read Only]");
    EXPECT_TRUE(theApp.GetHexTemplate()->GetDocuments().isEmpty());
}

TEST_F(OpenDispatchTest, SaveAsAsksForTheNewPathThroughTheProgramsDialog) {
    CDocument* doc = theApp.OpenDocumentFile({});
    ASSERT_NE(doc, nullptr);
    // The number in the title counts every new document of the process.
    const QString title = doc->GetTitle();
    const QString target = m_dir.filePath("saved.txt");
    QString offered;
    SetModalDialogRunner([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        // Read before the target is selected, to catch the name the program proposes. It is a full
        // path, so only its end is compared with the title.
        offered = files.selectedFiles().value(0);
        files.selectFile(target);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(m_frame->ExecuteCommand(res::ID_FILE_SAVE_AS));
    EXPECT_TRUE(offered.endsWith(title)) << offered.toStdString();
    // The document takes over the new path after saving, so a later save goes to the same file.
    EXPECT_EQ(doc->GetPathName(), target);
    EXPECT_TRUE(QFile::exists(target));
}

}  // namespace
