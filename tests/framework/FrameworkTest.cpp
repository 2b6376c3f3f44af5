/*
 * Runs the document and view framework as a whole, with test types that write what they handle
 * into a shared log. Opening through a template gives a document with a view and a child frame;
 * commands go in at the main frame and are passed along from the active view outwards. Closing a
 * modified document asks first, and the tests queue the answers in m_boxes. Frames and documents
 * go away through the event loop, so Settle comes before counting what is left.
 */
#include "TestTypes.h"
#include "framework/RecentFileList.h"
#include "platform/MessageBox.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>
#include <deque>

using namespace fwtest;

namespace {

class FrameworkTest : public ::testing::Test {
protected:
    // The log and the failure switch are shared between tests, so both are reset before anything
    // is built.
    void SetUp() override {
        Log().clear();
        TestDoc::s_failOpen = false;
        // The fields of each string are separated by line breaks. Only this template has a
        // non-empty third field, and the test of ID_FILE_NEW expects its document from here.
        m_app.AddDocTemplate(MakeTemplate(129, "\nUntitled\nScrivora\n\n\nText.Document\nText Document"));
        m_app.AddDocTemplate(MakeTemplate(500, "\nHex\n\n\n\nQuirepad.Document\nQuirepad.Document"));
        m_app.AddDocTemplate(MakeTemplate(999, "\nOdd\n\n\n\n\n"));
        m_main = std::make_unique<TestMain>();
        m_main->show();
    }
    // Documents are closed and their deferred deletions carried out while the main frame still
    // exists; only then is the frame destroyed.
    void TearDown() override {
        m_app.CloseAllDocuments();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_main.reset();
    }
    CMultiDocTemplate& Template(int i) { return *m_app.GetDocTemplates()[i]; }
    // With no path this opens a new untitled document. The result is null when opening fails.
    // Events are processed before returning, so activation has taken effect when the caller looks.
    CDocument* Open(int templateIndex, const QString& path = {}) {
        CDocument* doc = Template(templateIndex).OpenDocumentFile(path);
        QApplication::processEvents();
        return doc;
    }
    // processEvents does not carry out deferred deletions here, so they are sent explicitly in
    // between. The second pass handles whatever the deletions themselves have posted.
    static void Settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    TestApp m_app;
    std::unique_ptr<TestMain> m_main;
    testsupport::MessageBoxAnswerer m_boxes{platform::IDNO};
};

TEST_F(FrameworkTest, CommandsTravelViewDocumentFrameMainFrameApplication) {
    Open(0);
    struct Route {
        framework::UINT id;
        const char* reached;
    };
    // Each number is handled at a different stage. Comparing the whole log with a single entry
    // proves that the command reached its handler and that no other handler logged it too.
    for (const Route r :
         {Route{1000, "view 1000"}, {1001, "frame 1001"}, {1002, "main 1002"}, {1003, "app 1003"}}) {
        Log().clear();
        EXPECT_TRUE(m_main->ExecuteCommand(r.id)) << r.id;
        EXPECT_EQ(Log(), QStringList{r.reached}) << r.id;
    }
    // No stage handles 1004, so it counts as disabled and executing it reports false.
    EXPECT_FALSE(m_main->IsCommandEnabled(1004));
    EXPECT_FALSE(m_main->ExecuteCommand(1004));
}

TEST_F(FrameworkTest, WithoutADocumentTheMainFrameAndApplicationStillAnswer) {
    // 1000 is answered by the view, and without a document there is no view.
    EXPECT_FALSE(m_main->IsCommandEnabled(1000));
    EXPECT_TRUE(m_main->ExecuteCommand(1002));
    EXPECT_EQ(Log(), QStringList{"main 1002"});
}

TEST_F(FrameworkTest, ADisabledCommandDoesNothingByMenuOrKey) {
    bool enabled = false;
    // The handler holds a reference to the local flag, so flipping the flag below takes effect the
    // next time the state is asked for.
    m_main->AddUpdate(1002, [&enabled](CCmdUI* ui) { ui->Enable(enabled); });
    m_main->SetAccelerators({{QKeySequence(Qt::CTRL | Qt::Key_J), 1002}});
    QApplication::setActiveWindow(m_main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_TRUE(Log().isEmpty());
    QMenu* menu = m_main->menuBar()->actions().first()->menu();
    // Emitting aboutToShow does what opening the menu would do: the items get their current state.
    emit menu->aboutToShow();
    QAction* item = menu->actions()[2];
    EXPECT_FALSE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(Log().isEmpty());

    enabled = true;
    // The menu has not been opened since the flag changed, yet the key must work, so the
    // accelerator cannot depend on a menu refresh.
    QTest::keyClick(m_main.get(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Log(), QStringList{"main 1002"});
    emit menu->aboutToShow();
    item->trigger();
    EXPECT_EQ(Log(), (QStringList{"main 1002", "main 1002"}));
}

TEST_F(FrameworkTest, MenuSetFollowsTheActiveDocumentKindAndFallsBack) {
    EXPECT_EQ(m_main->GetMenuSetId(), 128u);
    CDocument* text = Open(0);
    EXPECT_EQ(m_main->GetMenuSetId(), 129u);
    EXPECT_EQ(m_main->menuBar()->actions().first()->text(), "Menu129");
    CDocument* hex = Open(1);
    EXPECT_EQ(m_main->GetMenuSetId(), 500u);
    // Going back to an open document by activating its frame must switch the menu just as opening
    // one does.
    m_main->MDIActivate(text->GetFirstView()->GetParentFrame());
    EXPECT_EQ(m_main->GetMenuSetId(), 129u);
    Open(2);
    EXPECT_EQ(m_main->GetMenuSetId(), 128u);  // a kind with no menu of its own
    m_app.CloseAllDocuments();
    Settle();
    EXPECT_EQ(m_main->GetMenuSetId(), 128u);
    EXPECT_EQ(m_main->MDIGetActive(), nullptr);
    (void)hex;
}

TEST_F(FrameworkTest, CloseAllAsksEveryDocumentFirstAndCancelClosesNothing) {
    CDocument* a = Open(0);
    CDocument* b = Open(0);
    CDocument* c = Open(1);
    for (CDocument* d : {a, b, c}) d->SetModifiedFlag(true);
    // Answers are used up in order. Yes saves the first document, Cancel at the second ends the
    // questions, and the third is never asked about. All three frames stay open, although the
    // first document has been saved.
    m_boxes.Queue(platform::IDYES);
    m_boxes.Queue(platform::IDCANCEL);
    EXPECT_FALSE(m_app.CloseAllDocumentsAsking());
    Settle();
    EXPECT_EQ(m_boxes.TextList(), (QStringList{"Save changes to Untitled1?", "Save changes to Untitled2?"}));
    EXPECT_EQ(Log(), QStringList{"save Untitled1"});
    EXPECT_EQ(m_main->GetChildFrames().size(), 3);

    // No lets the remaining documents close unsaved, so the whole round succeeds.
    m_boxes.Queue(platform::IDNO);
    m_boxes.Queue(platform::IDNO);
    EXPECT_TRUE(m_app.CloseAllDocumentsAsking());
    Settle();
    EXPECT_TRUE(m_main->GetChildFrames().isEmpty());
    for (const auto& t : m_app.GetDocTemplates()) EXPECT_TRUE(t->GetDocuments().isEmpty());
}

TEST_F(FrameworkTest, ClosingTheLastFrameOfAModifiedDocumentAsks) {
    CDocument* doc = Open(0);
    doc->SetModifiedFlag(true);
    CMDIChildWnd* frame = doc->GetFirstView()->GetParentFrame();
    // Cancel must reach all the way back to close(), which returns false and leaves the document
    // in its template.
    m_boxes.Queue(platform::IDCANCEL);
    EXPECT_FALSE(frame->close());
    Settle();
    EXPECT_EQ(Template(0).GetDocuments().size(), 1);
    m_boxes.Queue(platform::IDYES);
    EXPECT_TRUE(m_main->ExecuteCommand(framework::ID_FILE_CLOSE));
    Settle();
    EXPECT_TRUE(Template(0).GetDocuments().isEmpty());
    EXPECT_EQ(Log(), QStringList{"save Untitled1"});
    // This test never loads the profile settings, so there is no recent file list, and saving and
    // closing have to work without one.
    EXPECT_EQ(m_app.GetRecentFileList(), nullptr);
}

TEST_F(FrameworkTest, AFailedOpenLeavesNoDocumentOrFrame) {
    // The document refuses to open. Everything created for the attempt must be gone again, and the
    // menu stays at the main frame's own set, 128.
    TestDoc::s_failOpen = true;
    EXPECT_EQ(Open(0, "/tmp/none.txt"), nullptr);
    Settle();
    EXPECT_TRUE(Template(0).GetDocuments().isEmpty());
    EXPECT_TRUE(m_main->GetChildFrames().isEmpty());
    EXPECT_EQ(m_main->GetMenuSetId(), 128u);
}

TEST_F(FrameworkTest, NewFileUsesTheTemplateThatNamesAFileNewType) {
    m_main->SetAppTitle("App");
    EXPECT_TRUE(m_main->ExecuteCommand(framework::ID_FILE_NEW));
    ASSERT_EQ(Template(0).GetDocuments().size(), 1);
    EXPECT_TRUE(Template(1).GetDocuments().isEmpty());
    // The new frame comes up maximised and names itself in brackets, once; restored, the title
    // names the active document.
    CMDIChildWnd* frame = m_main->MDIGetActive();
    // The checks below use the frame, so the test has to stop here if it is null.
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(m_main->windowTitle().toStdString(), "App - [Untitled1]");
    frame->showNormal();
    EXPECT_EQ(m_main->windowTitle().toStdString(), "App - Untitled1");
    frame->showMaximized();
    EXPECT_EQ(m_main->windowTitle().toStdString(), "App - [Untitled1]");
}

TEST_F(FrameworkTest, RecentFilesKeepTheNewestAndFillTheMenu) {
    m_app.LoadStdProfileSettings(4);
    // The list holds four. After "/d" it reads d, c, b, a; "/e" pushes out "/a"; the second "/c"
    // moves to the front instead of being added, giving c, e, d, b.
    for (const char* p : {"/a", "/b", "/c", "/d", "/e", "/c"}) m_app.AddToRecentFileList(p);
    EXPECT_EQ(m_app.GetRecentFileList()->GetEntries(), (QStringList{"/c", "/e", "/d", "/b"}));
    m_app.GetRecentFileList()->WriteList(m_app);
    EXPECT_EQ(m_app.profile.value("Recent File List\\File1"), "/c");
    EXPECT_EQ(m_app.profile.value("Recent File List\\File4"), "/b");
    // Reading into a fresh list of the same size proves that the stored form keeps the order.
    CRecentFileList reread(4);
    reread.ReadList(m_app);
    EXPECT_EQ(reread.GetEntries(), m_app.GetRecentFileList()->GetEntries());

    QMenu* menu = m_main->menuBar()->actions().first()->menu();
    // The menu is opened twice on purpose: the entries must be replaced, not appended, so four
    // texts are expected and not eight.
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (CommandIdOf(a) >= framework::ID_FILE_MRU_FILE1) texts << a->text();
    }
    EXPECT_EQ(texts, (QStringList{"&1 /c", "&2 /e", "&3 /d", "&4 /b"}));
}

TEST_F(FrameworkTest, FocusMakesAViewActive) {
    CDocument* a = Open(0);
    CDocument* b = Open(0);
    QApplication::setActiveWindow(m_main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
    // The document opened last is b, so giving a's view the focus has to change both the active
    // document and the active frame.
    a->GetFirstView()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_main->GetActiveDocument(), a);
    EXPECT_EQ(m_main->MDIGetActive(), a->GetFirstView()->GetParentFrame());
    b->GetFirstView()->GetParentFrame()->close();
    Settle();
    EXPECT_EQ(m_main->GetChildFrames().size(), 1);
}

}  // namespace
