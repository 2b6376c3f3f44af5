/*
 * Runs the Compare Files command, and the calls beneath it, on real files in a directory of the
 * test's own, and checks the documents, open mode and child frames that result. The fixture gives
 * each test two files whose first line is equal and whose second differs. A test that goes through
 * the dialog must call AnswerDialog before it runs the command, because the installed runner
 * stands in for the user during that call. The other tests call OpenCompareDocument directly and
 * need no answer.
 */
#include "AppTestSupport.h"
#include "UrlCatcher.h"
#include "compareui/BRCompareDlg.h"
#include "compareui/CompareView.h"
#include "duoscan/CompareWin.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using apptest::AppTest;

using apptest::UrlCatcher;

namespace {

// Tools > Compare Files from the main frame, the dialog answered by the test.
class CompareFilesTest : public AppTest {
protected:
    static void SetUpTestSuite() {
        // The static object keeps the library handle beyond this function. Loading it before the
        // first test reports a failure here with the loader's own message.
        static QLibrary library(QString::fromUtf8(DUOSCAN_LIBRARY_PATH));
        ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    }
    void SetUp() override {
        AppTest::SetUp();
        // The old value is read before TMPDIR is redirected, so TearDown can put it back. The
        // directory is created first so that the variable names one that exists.
        m_oldTmp = qgetenv("TMPDIR");
        QDir(m_dir.path()).mkdir(QStringLiteral("tmp"));
        qputenv("TMPDIR", m_dir.filePath(QStringLiteral("tmp")).toLocal8Bit());
        theApp.CreateDocTemplates();
        m_left = Write(QStringLiteral("left.txt"), "same\nleft\n");
        m_right = Write(QStringLiteral("right.txt"), "same\nright\n");
    }
    void TearDown() override {
        // The runner captures this fixture, so it must be removed before the fixture goes away.
        CBRCompareDlg::SetModalRunner({});
        AppTest::TearDown();
        // Restored after the base teardown, so anything written while the application closes still
        // goes to the test's directory.
        qputenv("TMPDIR", m_oldTmp);
    }

    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::WriteFileData(path, bytes));
        return path;
    }

    // Answers the next Compare Files dialog: with both paths it presses Compare, else Close.
    void AnswerDialog(const QString& first, const QString& second) {
        // The paths are captured by value because the runner is called after AnswerDialog has
        // returned. An empty first path alone selects Close; the second is not looked at.
        CBRCompareDlg::SetModalRunner([this, first, second](CBRCompareDlg& dialog) {
            ++m_dialogs;
            dialog.show();
            dialog.FirstFileEdit()->setText(first);
            dialog.SecondFileEdit()->setText(second);
            QPushButton* button = first.isEmpty() ? dialog.CloseButton() : dialog.CompareButton();
            QTest::mouseClick(button, Qt::LeftButton);
            // The simulated click is handled before mouseClick returns, so the result is already
            // set here.
            return dialog.result();
        });
    }

    static QAction* MenuItem(CMainFrame& frame, framework::UINT id) {
        for (QAction* top : frame.menuBar()->actions()) {
            if (!top->menu()) continue;
            // The menu is never opened on screen, so the signal is sent by hand to let its
            // handlers update the items. Only direct items of the top menus are searched, not
            // submenus.
            emit top->menu()->aboutToShow();
            for (QAction* item : top->menu()->actions()) {
                if (CommandIdOf(item) == id) return item;
            }
        }
        return nullptr;
    }

    static CCompareView* OnlyCompareView() {
        const QList<CDocument*>& docs = theApp.GetCompareTemplate()->GetDocuments();
        // Null means either that the number of documents is not one or that the view has another
        // type, so a single null check in the test covers both.
        return docs.size() == 1 ? qobject_cast<CCompareView*>(docs.first()->GetFirstView()) : nullptr;
    }

    QByteArray m_oldTmp;
    QString m_left;
    QString m_right;
    testsupport::MessageBoxAnswerer m_boxes;
    // Counts runs of the installed runner, which lets a test prove that a later call showed no
    // dialog.
    int m_dialogs = 0;
};

TEST_F(CompareFilesTest, ToolsCompareFilesOpensACompareDocumentForTheChosenFiles) {
    CMainFrame& frame = OpenFrame();
    frame.RestoreFrameState();
    AnswerDialog(m_left, m_right);
    QAction* item = MenuItem(frame, res::ID_TOOLS_COMPARE_FILES);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    Settle();

    CCompareView* view = OnlyCompareView();
    ASSERT_NE(view, nullptr);
    // Makes the view lay out and paint itself before its header is read.
    view->grab();
    EXPECT_EQ(view->GetHeaderText(), QStringLiteral("left.txt : right.txt"));
    EXPECT_EQ(theApp.GetOpenMode(), OPENMODE_COMPARE);
    EXPECT_EQ(frame.GetMenuSetId(), res::IDR_COMPARE_DOCUMENT);
    EXPECT_TRUE(theApp.GetChildFrames().contains(view->GetParentFrame()));
    EXPECT_TRUE(view->GetParentFrame()->isMaximized());
    EXPECT_TRUE(m_boxes.Texts().empty());

    // Sent to the frame, yet checked in the compare window: the selection shows that the command
    // was routed to the active view.
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_EDIT_SELECT_ALL));
    EXPECT_EQ(platform::SendMessage(view->GetCompareWindow().GetWindow(), CMPWM_HASSELECTION), 1);
}

TEST_F(CompareFilesTest, ClosingTheDialogOpensNothingAndKeepsTheCompareMode) {
    CMainFrame& frame = OpenFrame();
    AnswerDialog({}, {});
    EXPECT_TRUE(frame.ExecuteCommand(res::ID_TOOLS_COMPARE_FILES));
    EXPECT_TRUE(theApp.GetCompareTemplate()->GetDocuments().isEmpty());
    // Cancelling does not undo the mode: it was set although no document came of it.
    EXPECT_EQ(theApp.GetOpenMode(), OPENMODE_COMPARE);
    EXPECT_EQ(m_dialogs, 1);
    // The next entry point sets the mode again: no dialog, no compare document.
    theApp.OpenFileAuto(m_left);
    EXPECT_NE(theApp.GetOpenMode(), OPENMODE_COMPARE);
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_TRUE(theApp.GetCompareTemplate()->GetDocuments().isEmpty());
}

TEST_F(CompareFilesTest, OpenCompareDocumentRefusesMissingPathsSilently) {
    OpenFrame();
    EXPECT_EQ(theApp.OpenCompareDocument(m_left, {}), nullptr);
    EXPECT_EQ(theApp.OpenCompareDocument(m_dir.filePath(QStringLiteral("gone.txt")), m_right), nullptr);
    EXPECT_TRUE(theApp.GetCompareTemplate()->GetDocuments().isEmpty());
    EXPECT_TRUE(m_boxes.Texts().empty());
    // The same left and right files open once both paths are given, so the refusals above came
    // from the paths alone.
    EXPECT_NE(theApp.OpenCompareDocument(m_left, m_right), nullptr);
}

// The tab menu's file commands act on the two compared files: both paths, one a line, and each
// folder opened once.
TEST_F(CompareFilesTest, CopyFilepathAndOpenInFileManagerActOnTheComparedFiles) {
    CMainFrame& frame = OpenFrame();
    const QString other = m_dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString third = other + QStringLiteral("/third.txt");
    ASSERT_TRUE(testsupport::WriteFileData(third, "same\nthird\n"));
    UrlCatcher catcher;
    // With both files in one folder a single URL is expected; with third.txt in "other" there are
    // two, the left file's folder first.
    for (const auto& [second, folders] :
         {std::pair{m_right, QList<QUrl>{QUrl::fromLocalFile(m_dir.path() + u'/')}},
          std::pair{third, QList<QUrl>{QUrl::fromLocalFile(m_dir.path() + u'/'),
                                       QUrl::fromLocalFile(other + u'/')}}}) {
        // Forgets the URLs of the previous round, so the comparison below sees only this one.
        catcher.opened.clear();
        ASSERT_NE(theApp.OpenCompareDocument(m_left, second), nullptr);
        Settle();
        for (framework::UINT id : {res::ID_EDIT_COPY_FILEPATH, res::ID_TOOLS_OPEN_IN_FILE_MANAGER}) {
            EXPECT_TRUE(frame.IsCommandEnabled(id));
            EXPECT_TRUE(frame.ExecuteCommand(id));
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), m_left + u'\n' + second);
        EXPECT_EQ(catcher.opened, folders);
    }
}

TEST_F(CompareFilesTest, TheFocusedCompareViewIsReportedUntilItsFrameCloses) {
    CMainFrame& frame = OpenFrame();
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    ASSERT_NE(theApp.OpenCompareDocument(m_left, m_right), nullptr);
    Settle();
    CCompareView* view = OnlyCompareView();
    ASSERT_NE(view, nullptr);
    // Focus goes to the inner compare window, not the view, so the application has to find the
    // view from its child.
    view->GetCompareWindow().GetWindow()->setFocus();
    Settle();
    EXPECT_EQ(theApp.GetActiveView(), view);
    CMDIChildWnd* compareFrame = view->GetParentFrame();
    EXPECT_EQ(theApp.GetActiveChildFrame(), compareFrame);

    // Copied out before the close, so the check that the listing is deleted needs nothing from the
    // view.
    const QString listing = QFile::decodeName(view->GetListingPath());
    EXPECT_TRUE(QFile::exists(listing));
    ASSERT_TRUE(compareFrame->close());
    Settle();
    EXPECT_EQ(theApp.GetActiveView(), nullptr);
    EXPECT_EQ(theApp.GetActiveChildFrame(), nullptr);
    EXPECT_TRUE(theApp.GetChildFrames().isEmpty());
    EXPECT_FALSE(QFile::exists(listing));
}

}  // namespace
