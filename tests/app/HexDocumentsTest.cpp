// Hex documents in the program: the open dispatcher's hex branch, the main frame's hex search hub
// and its one Hex Find dialog, over the real hex component.
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QStatusBar>

#include "HexFrameTestSupport.h"
#include "UrlCatcher.h"
#include "app/SearchRouting.h"
#include "hex/HexDocument.h"
#include "hex/HexDocumentKind.h"
#include "hex/HexEditView.h"
#include "hex/HexFindDialog.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarProjTree.h"
#include "resources/CommandIds.h"
#include "search/ToolbarFindComboBox.h"
#include "tests/support/FileBytes.h"

using apptest::FrameWithDocumentsTest;

using apptest::UrlCatcher;

namespace {

class HexDocumentsTest : public apptest::FrameWithHexTest {
protected:
    static QByteArray Read(const QString& path) { return testsupport::ReadFileData(path); }
    static CMFCNibblestone& HexOf(CDocument* doc) {
        return qobject_cast<CHexEditView*>(doc->GetFirstView())->GetHexWnd();
    }
    QString Pane(int pane) const { return m_frame->statusBar()->findChildren<QLabel*>()[pane]->text(); }
};

// UTF-16 without a byte-order mark, beyond Latin-1: NUL bytes and no recognised encoding, so it
// opens as hex, and saving writes back every byte.
TEST_F(HexDocumentsTest, UnmarkedUtf16OpensAsHexAndSavesBackByteForByte) {
    CMainFrame& frame = ShownFrame();
    const QString text = QStringLiteral(u"Grüße, 日本語!\r\n");
    const QByteArray wide(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QString path = Write("wide.txt", wide);
    CDocument* doc = theApp.OpenDocumentFile(path);
    ASSERT_NE(qobject_cast<CHexDocument*>(doc), nullptr);
    EXPECT_EQ(frame.GetMenuSetId(), res::IDR_HEX_DOCUMENT);
    EXPECT_EQ(HexOf(doc).GetLength(), static_cast<std::uint32_t>(wide.size()));
    QWidget* window = HexOf(doc).GetWindow();
    QTest::keyClicks(window, "00");
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_SAVE));
    EXPECT_EQ(Read(path), wide);
    EXPECT_TRUE(m_boxes.TextList().isEmpty()) << m_boxes.TextList().join(u'\n').toStdString();
}

// A file that starts with more zeros than the sample holds is no text in any encoding: automatic
// mode opens it as hex, whatever follows.
TEST_F(HexDocumentsTest, AFileOfLeadingZerosOpensAsHex) {
    CMainFrame& frame = ShownFrame();
    const QByteArray bytes = QByteArray(4096, '\0') + "text after the zeros\n";
    CDocument* doc = theApp.OpenDocumentFile(Write("zeros.img", bytes));
    ASSERT_NE(qobject_cast<CHexDocument*>(doc), nullptr);
    EXPECT_EQ(frame.GetMenuSetId(), res::IDR_HEX_DOCUMENT);
    EXPECT_EQ(HexOf(doc).GetLength(), static_cast<std::uint32_t>(bytes.size()));
}

// A binary file opened as hex joins the workspace as binary, with the encoding left to detection.
TEST_F(HexDocumentsTest, AHexDocumentJoinsTheWorkspaceAsBinary) {
    ShownFrame();
    const QString path = Write("image.bin", QByteArray("ab\0cd", 5));
    ASSERT_NE(qobject_cast<CHexDocument*>(theApp.OpenDocumentFile(path)), nullptr);
    const TreeItemData* data = CBaseTreeCtrl::GetItemData(GetProjectExplorer().FindFileItem(path));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->nType, ITEMTYPE_BINARY);
    EXPECT_EQ(data->nEncoding, ENCODING_AUTO);
}

TEST_F(HexDocumentsTest, TheStatusBarFollowsTheHexCaretAndInsertMode) {
    CMainFrame& frame = ShownFrame();
    CDocument* doc = theApp.OpenFileAsHex(Write("data.bin", QByteArray(40, 'x')));
    ASSERT_NE(doc, nullptr);
    Settle();
    QWidget* window = HexOf(doc).GetWindow();
    window->setFocus();
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_EQ(Pane(CMainFrame::PanePosition), "Pos: 16");
    EXPECT_EQ(Pane(CMainFrame::PaneInsert), "INS");
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_EQ(Pane(CMainFrame::PaneInsert), "");
    (void)frame;
}

TEST_F(HexDocumentsTest, TheHubSearchesTheActiveHexViewAndSaysWhenNothingIsFound) {
    CMainFrame& frame = ShownFrame();
    frame.GetSearchRouting().FindInActiveHexView("00", HexSearchOptions{});
    EXPECT_EQ(m_boxes.TextList(), QStringList{"Error: No Active Document to Search"});
    m_boxes.Clear();
    CDocument* doc = theApp.OpenFileAsHex(Write("data.bin", QByteArray("abc\0def", 7)));
    ASSERT_NE(doc, nullptr);
    Settle();
    frame.GetSearchRouting().FindInActiveHexView("00 64", HexSearchOptions{});
    EXPECT_EQ(HexOf(doc).GetPos(), 3u);
    EXPECT_EQ(frame.GetSearchRouting().GetLastSearch(), "00 64");
    EXPECT_TRUE(m_boxes.TextList().isEmpty());
    frame.GetSearchRouting().FindInActiveHexView("zzz",
                                                 HexSearchOptions{.matchCase = true, .searchAsText = true});
    EXPECT_EQ(m_boxes.TextList(), QStringList{"Not found."});
}

TEST_F(HexDocumentsTest, TheFindBoxSearchesAFocusedHexView) {
    CMainFrame& frame = ShownFrame();
    CDocument* doc = theApp.OpenFileAsHex(Write("data.bin", QByteArray("..\x4D\x5A..", 6)));
    ASSERT_NE(doc, nullptr);
    HexOf(doc).GetWindow()->setFocus();
    Settle();
    CToolbarFindComboBox* box = frame.GetFindCombo();
    box->setEditText("4D 5A");
    box->OnFindNext();
    EXPECT_EQ(HexOf(doc).GetPos(), 2u);
    EXPECT_TRUE(HexOf(doc).HasSelection());
}

// Ctrl+F reaches the hex view through the frame's keys; the dialog the view makes is the frame's
// one Hex Find dialog, and closing the main window destroys it without storing its switches.
TEST_F(HexDocumentsTest, CtrlFOpensTheFramesOneHexFindDialog) {
    CMainFrame& frame = ShownFrame();
    CDocument* doc = theApp.OpenFileAsHex(Write("data.bin", "abc"));
    ASSERT_NE(doc, nullptr);
    HexOf(doc).GetWindow()->setFocus();
    Settle();
    QTest::keyClick(HexOf(doc).GetWindow(), Qt::Key_F, Qt::ControlModifier);
    QPointer<CHexFindDialog> dialog = frame.GetSearchRouting().GetHexFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->GetSearchAsciiBox()->click();
    dialog->GetFindBox()->setEditText("bc");
    dialog->OnFind();
    EXPECT_EQ(HexOf(doc).GetPos(), 1u);
    CloseFrame();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(common::CRegistryManager().HasValue("HexFindDialog", "SearchAscii"));
}

// Ctrl+F in the data while Hex Find is open hands the dialog the keyboard again, as Ctrl+F does for
// the text Find dialog: the search typed next would otherwise overwrite bytes.
TEST_F(HexDocumentsTest, CtrlFWhileHexFindIsOpenHandsItTheKeyboard) {
    CMainFrame& frame = ShownFrame();
    CDocument* doc = theApp.OpenFileAsHex(Write("data.bin", "abc"));
    ASSERT_NE(doc, nullptr);
    QWidget* data = HexOf(doc).GetWindow();
    QTest::keyClick(data, Qt::Key_F, Qt::ControlModifier);
    QPointer<CHexFindDialog> dialog = frame.GetSearchRouting().GetHexFindDialog();
    ASSERT_NE(dialog, nullptr);
    frame.activateWindow();
    data->setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), data);
    QTest::keyClick(data, Qt::Key_F, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), dialog.data());
    QTest::keyClicks(QApplication::focusWidget(), "41");
    EXPECT_EQ(dialog->GetFindBox()->currentText(), "41");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame.findChildren<CHexFindDialog*>().size(), 1);
    dialog->ForceClose();
}

// Ctrl+S keeps the history: Undo and Redo stay available, Undo brings back the bytes as they were
// before the last edit and the document is modified again; Redo returns to the saved state.
TEST_F(HexDocumentsTest, UndoAndRedoOutliveASave) {
    CMainFrame& frame = ShownFrame();
    const QString path = Write("data.bin", "abcdef");
    CDocument* doc = theApp.OpenFileAsHex(path);
    ASSERT_NE(doc, nullptr);
    QWidget* window = HexOf(doc).GetWindow();
    QTest::keyClicks(window, "41");
    Settle();
    ASSERT_TRUE(doc->IsModified());
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(Read(path), QByteArray("Abcdef"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.IsCommandEnabled(res::ID_EDIT_UNDO));

    ASSERT_TRUE(frame.ExecuteCommand(res::ID_EDIT_UNDO));
    Settle();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(frame.IsCommandEnabled(res::ID_EDIT_REDO));
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_SAVE));
    EXPECT_EQ(Read(path), QByteArray("abcdef"));
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_EDIT_REDO));
    Settle();
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_SAVE));
    EXPECT_EQ(Read(path), QByteArray("Abcdef"));
    EXPECT_TRUE(m_boxes.TextList().isEmpty()) << m_boxes.TextList().join(u'\n').toStdString();
}

// The file commands of the menus and the tab menu follow one rule for text and hex documents: they
// act on the active document's file.
TEST_F(HexDocumentsTest, CopyFilepathAndOpenInFileManagerActOnTextAndHexFiles) {
    CMainFrame& frame = ShownFrame();
    QDir(m_dir.path()).mkdir("sub");
    const QString text = Write("notes.txt", "text\n");
    const QString hex = Write("sub/data.bin", QByteArray("ab\0c", 4));
    UrlCatcher catcher;
    for (const QString& path : {text, hex}) {
        SCOPED_TRACE(path.toStdString());
        catcher.opened.clear();
        ASSERT_NE(theApp.OpenDocumentFile(path), nullptr);
        Settle();
        for (framework::UINT id : {res::ID_EDIT_COPY_FILEPATH, res::ID_TOOLS_OPEN_IN_FILE_MANAGER}) {
            EXPECT_TRUE(frame.IsCommandEnabled(id));
            EXPECT_TRUE(frame.ExecuteCommand(id));
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text(), path);
        EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).path() + u'/')});
    }
    EXPECT_EQ(theApp.GetHexTemplate()->GetDocuments().size(), 1);
}

TEST_F(HexDocumentsTest, AHexFileThatCannotBeOpenedMakesNoDocument) {
    ShownFrame();
    EXPECT_EQ(theApp.OpenFileAsHex(m_dir.path()), nullptr);
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList()[0].contains("not a regular file"));
    EXPECT_TRUE(theApp.GetHexTemplate()->GetDocuments().isEmpty());
}

// A hex open that fails leaves the status bar to the text document that stays active.
TEST_F(HexDocumentsTest, AFailedHexOpenLeavesTheActiveDocumentsCaret) {
    CMainFrame& frame = ShownFrame();
    CQuireDoc* doc = NewText("ab\ncdef\n");
    EditorOf(doc).GotoPos(6);
    Settle();
    ASSERT_EQ(Pane(CMainFrame::PanePosition), "Ln  2 Col  3");
    const QString insert = Pane(CMainFrame::PaneInsert);
    EXPECT_EQ(theApp.OpenFileAsHex(m_dir.path()), nullptr);
    Settle();
    EXPECT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_EQ(frame.GetActiveDocument(), doc);
    EXPECT_EQ(Pane(CMainFrame::PanePosition), "Ln  2 Col  3");
    EXPECT_EQ(Pane(CMainFrame::PaneInsert), insert);
}

}  // namespace
