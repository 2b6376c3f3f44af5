// Find in Files inside the program: Search > Find in Files runs the dialog over the output bar's
// "Find Results", and a double-clicked hit opens its file at the hit.
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "findui/FindInFilesDlg.h"
#include "panes/FindInFilesResults.h"
#include "panes/OutputBar.h"
#include "resources/CommandIds.h"
#include "search/ToolbarFindComboBox.h"
#include "tests/support/FileBytes.h"

namespace {

constexpr int kTimeoutMs = 10000;

class FindInFilesAppTest : public apptest::FrameWithDocumentsTest {
protected:
    void SetUp() override {
        FrameWithDocumentsTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_path = m_files.filePath("hits.txt");
        ASSERT_TRUE(testsupport::WriteFileData(
            m_path, "first line\nsecond line\n\tthird needle line\n\xC3\xA9\xF0\x9F\x98\x80\tneedle\n"));
    }
    void TearDown() override {
        SetModalDialogRunner({});
        FrameWithDocumentsTest::TearDown();
    }
    // Searches the folder for "needle" from the dialog the command opens, then closes it.
    void RunSearch(CMainFrame& frame) {
        SetModalDialogRunner([this](QDialog& dialog) {
            auto* findDialog = qobject_cast<CFindInFilesDlg*>(&dialog);
            EXPECT_NE(findDialog, nullptr);
            if (!findDialog) return int(QDialog::Rejected);
            dialog.findChild<QComboBox*>("findWhat")->setEditText("needle");
            dialog.findChild<QComboBox*>("fileTypes")->setEditText("*.txt");
            dialog.findChild<QComboBox*>("directory")->setEditText(m_files.path());
            dialog.findChild<QPushButton*>("find")->click();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !findDialog->IsSearchRunning(); }, kTimeoutMs));
            common::CRegistryManager().WriteProfileString("SearchHistory", "0", "needle");
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(frame.ExecuteCommand(res::ID_FIND_IN_FILES));
    }
    // The row of the hit on a line, or of the first hit.
    static int HitRow(const CFindInFilesResults& list, std::uint32_t line = 0) {
        FindResultData data;
        for (int row = 0; row < list.count(); ++row)
            if (list.GetMatchData(row, data) && (line == 0 || data.nLine == line)) return row;
        return -1;
    }
    static void DoubleClick(CFindInFilesResults& list, int row) {
        list.scrollToItem(list.item(row));
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
        Settle();
    }

    QTemporaryDir m_files;
    QString m_path;
};

TEST_F(FindInFilesAppTest, TheCommandFillsFindResultsAndShowsTheOutputBar) {
    CMainFrame& frame = ShownFrame();
    frame.GetOutputBar()->hide();
    RunSearch(frame);
    COutputBar* pane = frame.GetOutputPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(frame.GetOutputBar()->widget(), pane);
    EXPECT_TRUE(frame.GetOutputBar()->isVisible());
    EXPECT_EQ(pane->GetTabControl()->currentIndex(), pane->GetFindTabIndex());
    EXPECT_GE(HitRow(*pane->GetFindResults()), 0);
    // The find box took up the history the dialog shares with it.
    EXPECT_EQ(frame.GetFindCombo()->itemText(0), "needle");
}

TEST_F(FindInFilesAppTest, ADoubleClickedHitOpensItsFileAtTheHitOrBringsItForward) {
    CMainFrame& frame = ShownFrame();
    RunSearch(frame);
    CFindInFilesResults& list = *frame.GetOutputPane()->GetFindResults();
    const int row = HitRow(list, 3);
    ASSERT_GE(row, 0);

    DoubleClick(list, row);
    CDocument* opened = nullptr;
    ASSERT_TRUE(frame.FindOpenDocument(m_path, &opened));
    auto* doc = qobject_cast<CQuireDoc*>(opened);
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    EXPECT_EQ(editor.GetCurrentLine(), 2);
    EXPECT_EQ(editor.GetCurrentPos(), editor.PositionFromLine(2) + 7);

    // Again, with the caret moved away: the same document comes forward and the caret goes back.
    editor.SetSel(0, 0);
    const auto documents = theApp.GetChildFrames().size();
    DoubleClick(list, row);
    EXPECT_EQ(theApp.GetChildFrames().size(), documents);
    EXPECT_EQ(editor.GetCurrentLine(), 2);

    // The engine counts UTF-16 units: a tab, a two-byte and a four-byte character before the hit.
    const int afterWideCharacters = HitRow(list, 4);
    ASSERT_GE(afterWideCharacters, 0);
    DoubleClick(list, afterWideCharacters);
    EXPECT_EQ(editor.GetCurrentPos(), editor.PositionFromLine(3) + 7);
}

}  // namespace
