// User tools run from the Tools menu in their three modes, with a helper program standing in for
// the tool; Tools > Stop User Tool; what a tool that cannot run, or never ends, leaves behind.
#include "FrameTestSupport.h"
#include "UrlCatcher.h"
#include "app/FrameCustomizer.h"
#include "common/Registry.h"
#include "panes/OutputBar.h"
#include "panes/ProcessOutputView.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QUrl>

using apptest::FrameWithDocumentsTest;

using apptest::UrlCatcher;

namespace {

// Runs external tools through the main window's commands and compares what arrives with what the
// helper program was asked to report. Run installs a single tool and executes its command; the
// mode decides whether the output goes to the docked results view, to a new document or is not
// captured. Output and the end of a run are handled in the event loop, so tests call WaitToolEnded
// before they read the text. Errors reported in message boxes are read from m_boxes, and ended
// child processes are looked up in /proc.
constexpr int kTimeoutMs = 10000;
const QString kHelper = QStringLiteral(TOOL_HELPER_PATH);

// An ended process keeps its /proc entry as a zombie until its parent has waited for it. The
// entry's disappearance therefore shows both that the tool ended and that the program collected
// it.
bool WaitReaped(pid_t pid) {
    return QTest::qWaitFor([pid] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); },
                           kTimeoutMs);
}

class UserToolsTest : public FrameWithDocumentsTest {
protected:
    // The window is made on first use, so the other helpers can be called in any order and a test
    // needs no set-up of its own.
    CMainFrame& Frame() {
        if (!m_frame) ShownFrame();
        return *m_frame;
    }
    void SetTools(std::vector<UserTool> tools) {
        Frame().GetCustomizer().GetCustomization().Tools().SetTools(std::move(tools));
        // Replacing the stored list is not enough by itself; this call announces the change to the
        // window, so that the command runs the new tool.
        Frame().GetCustomizer().ApplyChange(CCustomizeHost::Change::UserTools);
    }
    // One tool as command 53000, chosen as from the menu.
    bool Run(const QString& arguments, const QString& folder, std::int32_t mode,
             const QString& command = kHelper) {
        // The whole list is replaced, so the tool is always the first one and its command ID never
        // varies. The fields take the command before the folder, unlike the parameters of this
        // function. The result tells that the command was carried out, not that a tool started: it
        // is true for a missing program as well.
        SetTools({{0, "Tool", arguments, command, folder, mode}});
        return Frame().ExecuteCommand(res::ID_USER_TOOL_FIRST);
    }
    CProcessOutputView* ToolOutput() { return Frame().GetOutputPane()->GetToolOutput(); }
    // The comma expression calls Settle only after the wait has succeeded and keeps the result
    // true. On a timeout the function returns false without settling.
    bool WaitToolEnded() {
        return QTest::qWaitFor([this] { return !Frame().IsToolRunning(); }, kTimeoutMs) && (Settle(), true);
    }
    bool StopEnabled() { return Frame().IsCommandEnabled(res::ID_TOOLS_STOP_USER_TOOL); }
    QString Folder(const QString& name) {
        // The folder must exist before canonicalPath is called, which returns an empty string
        // otherwise. Resolving symbolic links matters because the helper reports its working
        // folder in resolved form.
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return QDir(path).canonicalPath();
    }
    CQuireDoc* OpenFile(const QString& name, const QByteArray& bytes = "text\n") {
        // Called for its effect alone: the window has to exist before a document is opened in it.
        Frame();
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteFileData(path, bytes));
        // The cast gives null when the open fails or yields another kind of document, so callers
        // check the result before using it.
        auto* doc = qobject_cast<CQuireDoc*>(theApp.GetTextTemplate()->OpenDocumentFile(path));
        Settle();
        return doc;
    }
    // Gives each argument a line of its own, so a wrong split or join shows. Folder "/t" with the
    // arguments "a" and "b c" gives "cwd=/t", "arg=a" and "arg=b c", each ended by a line feed.
    QString Expected(const QString& folder, const QStringList& arguments) {
        QString lines = "cwd=" + folder + "\n";
        for (const QString& argument : arguments) lines += "arg=" + argument + "\n";
        return lines;
    }
};

TEST_F(UserToolsTest, ADockedWindowToolGetsTheDocumentPathAsOneArgumentInItsFolder) {
    CMainFrame& frame = Frame();
    // Spaces, quotes, a semicolon and a $( ) in the name would split the path or change it if it
    // went through a shell or were parsed again after being filled in.
    CQuireDoc* doc = OpenFile("a b \"c\" ;d $(x).txt");
    ASSERT_NE(doc, nullptr);
    // The bar is hidden and the other tab chosen first, so the checks at the end prove that the
    // run itself brought both forward.
    frame.GetOutputBar()->hide();
    frame.GetOutputPane()->GetTabControl()->setCurrentIndex(frame.GetOutputPane()->GetFindTabIndex());
    const QString folder = Folder("start here");

    // The first word tells the helper what to do and is not echoed. $FileName is filled in on its
    // own and inside a longer quoted argument, while $appdir stays as typed because the names are
    // case-sensitive.
    ASSERT_TRUE(Run("print -f $FileName $appdir \"x=$FileName\"", folder, TOOL_OUTPUT_DOCKED_WINDOW));
    EXPECT_TRUE(frame.IsToolRunning());
    ASSERT_TRUE(WaitToolEnded());
    EXPECT_EQ(ToolOutput()->GetText(),
              Expected(folder, {"-f", doc->GetPathName(), "$appdir", "x=" + doc->GetPathName()}));
    EXPECT_TRUE(frame.GetOutputBar()->isVisible());
    EXPECT_TRUE(frame.IsOutputShown());
    EXPECT_EQ(frame.GetOutputPane()->GetTabControl()->currentIndex(),
              frame.GetOutputPane()->GetToolTabIndex());
    EXPECT_FALSE(StopEnabled());
}

// With the keyboard in "Tool Results", the edit keys act on the output, not on the document.
TEST_F(UserToolsTest, CopyAndSelectAllWithTheKeyboardInToolResultsActOnTheOutput) {
    CMainFrame& frame = Frame();
    CQuireDoc* doc = OpenFile("doc.txt", "document text\n");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Run("print one two", "$AppDir", TOOL_OUTPUT_DOCKED_WINDOW));
    ASSERT_TRUE(WaitToolEnded());
    CProcessOutputView* output = ToolOutput();
    output->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return output->hasFocus(); }, kTimeoutMs));
    // Emptied so that text left from before cannot satisfy the comparison after the copy.
    QApplication::clipboard()->clear();

    QTest::keyClick(output, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(output->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), output->GetLength());
    EXPECT_EQ(output->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), 0);
    CMFCScintilla& editor = EditorOf(doc);
    // Select All must not have reached the document as well, which would show as a selection
    // there.
    EXPECT_FALSE(editor.HasSelection());
    QTest::keyClick(output, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), output->GetText());
    // The same commands from the menu while the output has the keyboard.
    output->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, 5L);
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), output->GetText().left(5));
    // Undo has nothing to undo here, and must not reach the document.
    EXPECT_FALSE(frame.IsCommandEnabled(res::ID_EDIT_UNDO));

    // With the keyboard back in the document, the commands are the document's.
    ViewOf(doc)->setFocus();
    // Focus moves through the event loop, and the command below goes to whichever window has it,
    // so the test waits until the output has lost it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !output->hasFocus(); }, kTimeoutMs));
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_EDIT_SELECT_ALL));
    EXPECT_EQ(editor.GetSelectionLength(), editor.GetLength());
}

// A floating Output bar already shown, perhaps behind the main window, comes to the front.
TEST_F(UserToolsTest, ADockedWindowToolRaisesAFloatingOutputBar) {
    CMainFrame& frame = Frame();
    QDockWidget* bar = frame.GetOutputBar();
    bar->setFloating(true);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    // Counts raises of the bar: Qt sends ZOrderChange when a widget's place in the stack changes.
    // Returning false lets the event go on to the bar as usual.
    struct ZOrderSpy : QObject {
        int raised = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::ZOrderChange) ++raised;
            return false;
        }
    } spy;
    // Installed after the bar is shown and exposed, so that stacking changes from showing it are
    // not counted.
    bar->installEventFilter(&spy);
    ASSERT_TRUE(Run("print x", "$AppDir", TOOL_OUTPUT_DOCKED_WINDOW));
    ASSERT_TRUE(WaitToolEnded());
    bar->removeEventFilter(&spy);
    EXPECT_GE(spy.raised, 1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isFloating());
}

TEST_F(UserToolsTest, WithoutADocumentFileNameIsAnEmptyArgumentAndAppDirTheCurrentFolder) {
    // An empty value must not make its argument vanish: "[$FileName]" becomes "[]", and the bare
    // $FileName still arrives as an empty argument of its own.
    ASSERT_TRUE(Run("print [$FileName] $FileName", "$AppDir", TOOL_OUTPUT_DOCKED_WINDOW));
    ASSERT_TRUE(WaitToolEnded());
    EXPECT_EQ(ToolOutput()->GetText(), Expected(QDir::current().canonicalPath(), {"[]", ""}));
}

TEST_F(UserToolsTest, ANewDocumentToolWritesIntoANewUntitledDocumentAtItsCaret) {
    CQuireDoc* source = OpenFile("source.txt");
    ASSERT_NE(source, nullptr);
    const QString folder = Folder("out");
    const int framesBefore = static_cast<int>(theApp.GetChildFrames().size());
    ASSERT_TRUE(Run("print $FileName", folder, TOOL_OUTPUT_NEW_DOCUMENT));
    // The document is there as soon as the command returns, before any output has been handled.
    ASSERT_EQ(static_cast<int>(theApp.GetChildFrames().size()), framesBefore + 1);
    auto* doc = qobject_cast<CQuireDoc*>(Frame().GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc, source);
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    EXPECT_TRUE(StopEnabled());
    ASSERT_TRUE(WaitToolEnded());
    CMFCScintilla& editor = EditorOf(doc);
    // The argument is the source document's path although the untitled document is active by now,
    // so the variables are filled in before the new document takes over.
    EXPECT_EQ(QString::fromStdString(TextOf(editor)), Expected(folder, {source->GetPathName()}));
    EXPECT_EQ(editor.GetCurrentPos(), editor.GetLength());
    EXPECT_FALSE(StopEnabled());
}

TEST_F(UserToolsTest, AProgramToolStartsOnItsOwnOrOpensADocumentAndIsNeverCaptured) {
    // Catches both schemes, so the page and the address below are recorded here and no browser
    // starts.
    UrlCatcher urls({"file", "https"});
    const QString folder = Folder("program");
    const QString record = m_dir.filePath("record.txt");
    // Output is not captured in this mode, so the helper writes its report to a file. The record
    // path itself is not part of the report, and the empty last argument comes from having no
    // document open.
    ASSERT_TRUE(Run("record \"" + record + "\" \"one two\" $FileName", folder, TOOL_OUTPUT_PROGRAM));
    EXPECT_FALSE(Frame().IsToolRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, kTimeoutMs));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), Expected(folder, {"one two", ""}));
    EXPECT_TRUE(urls.opened.isEmpty());

    // A document opens in its application; so does an address.
    const QString page = m_dir.filePath("page.html");
    QFile(page).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Run({}, {}, TOOL_OUTPUT_PROGRAM, page));
    ASSERT_TRUE(Run({}, {}, TOOL_OUTPUT_PROGRAM, "https://example.invalid/x"));
    EXPECT_EQ(urls.opened, QList<QUrl>({QUrl::fromLocalFile(page), QUrl("https://example.invalid/x")}));
    EXPECT_TRUE(m_boxes.TextList().isEmpty());

    // A path that does not exist is neither started nor handed to the desktop; it gives a single
    // message that names it.
    ASSERT_TRUE(Run({}, {}, TOOL_OUTPUT_PROGRAM, "/nonexistent/tool"));
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList()[0].contains("/nonexistent/tool"));
    EXPECT_FALSE(Frame().IsToolRunning());
}

// Without xdg-open (an empty search path; the offscreen platform has no opener either) a document,
// a folder or an address that nothing opens is reported in words, not as a system error number.
TEST_F(UserToolsTest, WhenNoProgramOpensADocumentTheUserIsToldInWords) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", Folder("empty bin").toLocal8Bit());
    const QString page = m_dir.filePath("page.html");
    QFile(page).open(QIODevice::WriteOnly);
    // The results are kept and checked later, because a failing ASSERT here would leave the test
    // before PATH is restored, and the changed PATH would stay for the tests that follow in this
    // process.
    const bool ran = Run({}, {}, TOOL_OUTPUT_PROGRAM, page);
    // Gives the update command an address to open, so that the second message concerns an address
    // and the first a file.
    common::CRegistryManager(common::RegistryRoot::LocalMachine)
        .WriteProfileString("Settings", "CheckForUpdates", "https://example.invalid/updates");
    const bool checked = Frame().ExecuteCommand(res::ID_CHECK_FOR_UPDATES);
    qputenv("PATH", path);
    ASSERT_TRUE(ran);
    ASSERT_TRUE(checked);
    ASSERT_EQ(m_boxes.TextList().size(), 2);
    EXPECT_TRUE(m_boxes.TextList()[0].contains("No program opens \"" + page + "\""))
        << m_boxes.TextList()[0].toStdString();
    EXPECT_TRUE(m_boxes.TextList()[0].contains("xdg-open"));
    EXPECT_FALSE(m_boxes.TextList()[0].contains("Invalid argument"));
    EXPECT_TRUE(m_boxes.TextList()[1].contains("No program opens \"https://example.invalid/updates\""));
}

TEST_F(UserToolsTest, AMissingCommandIsShownInToolResultsAndAMissingFolderStopsTheStart) {
    ASSERT_TRUE(Run("x", {}, TOOL_OUTPUT_DOCKED_WINDOW, "/nonexistent/tool"));
    EXPECT_FALSE(Frame().IsToolRunning());
    Settle();
    // The failure is written into the results view as text, where the tool's output would have
    // been, and not shown in a message box.
    EXPECT_EQ(ToolOutput()->GetText(), "\r\nError message: Redirect console error: 2\r\n");
    EXPECT_FALSE(StopEnabled());

    ASSERT_TRUE(Run("print", m_dir.filePath("no such folder"), TOOL_OUTPUT_DOCKED_WINDOW));
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList()[0].contains("no such folder"));
    EXPECT_FALSE(ToolOutput()->IsRunning());
    // Still the text of the run before: with a missing folder the start is given up before the
    // view is cleared or written to.
    EXPECT_EQ(ToolOutput()->GetText(), "\r\nError message: Redirect console error: 2\r\n");
}

TEST_F(UserToolsTest, StopEndsAToolWaitingForInputAndLeavesNoZombie) {
    // In this mode the helper waits for input that never comes, so it runs until it is stopped.
    ASSERT_TRUE(Run("stdin", {}, TOOL_OUTPUT_DOCKED_WINDOW));
    const pid_t child = ToolOutput()->GetChildProcessId();
    ASSERT_GT(child, 0);
    // Gives the child time to start and block on its input, so that the stop meets a waiting
    // process.
    QTest::qWait(200);
    EXPECT_TRUE(StopEnabled());
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_TOOLS_STOP_USER_TOOL));
    // Checked with no wait in between: the view counts as stopped as soon as the command returns,
    // while the child's end may show in /proc a little later.
    EXPECT_FALSE(ToolOutput()->IsRunning());
    EXPECT_FALSE(StopEnabled());
    EXPECT_TRUE(WaitReaped(child));
}

TEST_F(UserToolsTest, StopReachesTheFocusedDocumentsToolAndStaysOnWhileAnotherRuns) {
    ASSERT_TRUE(Run("stdin", {}, TOOL_OUTPUT_NEW_DOCUMENT));
    auto* first = qobject_cast<CQuireDoc*>(Frame().GetActiveDocument());
    ASSERT_TRUE(Run("stdin", {}, TOOL_OUTPUT_NEW_DOCUMENT));
    auto* second = qobject_cast<CQuireDoc*>(Frame().GetActiveDocument());
    ASSERT_TRUE(first && second && first != second);
    Settle();
    // Stop acts on the document that has the focus, so the test first makes sure that this is the
    // second one.
    ASSERT_EQ(theApp.GetActiveView(), ViewOf(second));
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_TOOLS_STOP_USER_TOOL));
    EXPECT_FALSE(EditorOf(second).IsRunning());
    EXPECT_TRUE(EditorOf(first).IsRunning());
    EXPECT_TRUE(StopEnabled()) << "the first document's tool still runs";

    // Closing that document ends its run without a report; nothing runs any more.
    const pid_t child = EditorOf(first).GetChildProcessId();
    theApp.CloseAllDocuments();
    Settle();
    EXPECT_FALSE(StopEnabled());
    EXPECT_TRUE(WaitReaped(child));
}

TEST_F(UserToolsTest, ANewRunNeverShowsOutputOfTheRunItReplaced) {
    // The helper keeps writing this word, so more of it can be on its way when the next run
    // replaces this one.
    ASSERT_TRUE(Run("spam OLD", {}, TOOL_OUTPUT_DOCKED_WINDOW));
    const pid_t old = ToolOutput()->GetChildProcessId();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ToolOutput()->GetText().contains("OLD"); }, kTimeoutMs));
    ASSERT_TRUE(Run("print new", {}, TOOL_OUTPUT_DOCKED_WINDOW));
    EXPECT_TRUE(StopEnabled());
    ASSERT_TRUE(WaitToolEnded());
    // Leaves time for late output of the old run to turn up. The exact comparison below fails if
    // even one piece of it is added.
    QTest::qWait(300);
    EXPECT_EQ(ToolOutput()->GetText(), Expected(QDir::current().canonicalPath(), {"new"}));
    EXPECT_TRUE(WaitReaped(old));
}

// Characters and line ends cut by the 255-byte pieces the output is read in, invalid UTF-8 and a NUL.
QByteArray PieceEdgeBytes() {
    // Counting bytes from zero, é takes 254 and 255, CR and LF are 509 and 510, the four-byte
    // character starts at 764 and the three-byte one at 1019. Full pieces end before bytes 255,
    // 510, 765 and 1020, so each edge falls right after the first byte of a pair or character.
    QByteArray block = QByteArray(254, 'a') + "\xC3\xA9";  // é over the 255-byte edge
    block += QByteArray(253, 'b') + "\r\n";                // CR LF over the next one
    block += QByteArray(253, 'c') + "\xF0\x9F\x98\x80";    // a 4-byte character over the third
    block += QByteArray(251, 'd') + "\xE2\x82\xAC";        // and a 3-byte one over the fourth
    QByteArray bytes;
    // A block has 256 + 255 + 257 + 254 = 1022 bytes, two more than four pieces. The edges thus
    // meet the chosen spots in the first copy and fall two bytes earlier in each later one; 16
    // copies make 16,352 bytes.
    for (int i = 0; i < 16; ++i) bytes += block;
    // The NUL is added as a counted array because a C string literal would be taken to end there.
    return bytes + "tail\xFF" + QByteArray(1, '\0') + "end\r\n";
}

TEST_F(UserToolsTest, OutputCutIntoPiecesArrivesWholeInADocumentAndInToolResults) {
    const QByteArray bytes = PieceEdgeBytes();
    const QString file = m_dir.filePath("bytes.bin");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    // Closing flushes the buffered bytes to the file before the helper opens it.
    out.close();
    QByteArray decoded = bytes;
    // The byte 0xFF occurs once in the data, so nothing else is replaced. Characters cut by a
    // piece edge must come through unchanged, and the NUL must not end the text early.
    decoded.replace("\xFF", "\xEF\xBF\xBD");  // the invalid byte shows as a replacement character

    ASSERT_TRUE(Run("bytes \"" + file + "\"", {}, TOOL_OUTPUT_NEW_DOCUMENT));
    auto* doc = qobject_cast<CQuireDoc*>(Frame().GetActiveDocument());
    ASSERT_TRUE(WaitToolEnded());
    EXPECT_EQ(QByteArray::fromStdString(TextOf(EditorOf(doc))), decoded);

    // The same bytes go to the results view, which has to join the pieces just as the document
    // did.
    ASSERT_TRUE(Run("bytes \"" + file + "\"", {}, TOOL_OUTPUT_DOCKED_WINDOW));
    ASSERT_TRUE(WaitToolEnded());
    EXPECT_EQ(ToolOutput()->GetText(), QString::fromUtf8(decoded));
}

}  // namespace
