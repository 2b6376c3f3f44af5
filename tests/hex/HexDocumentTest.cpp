// Hex documents and views over the real hex component, as the program drives them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "HexTestSupport.h"
#include "hex/HexGoto.h"
#include "nibblestone/NibblestoneWin.h"
#include "search/ToolbarFindComboBox.h"

using hextest::HexDocumentTest;

namespace {

// The length is given because the data holds zero bytes: without it QByteArray would stop at the
// first one and keep 3 bytes. Later tests rely on the layout: 4D 5A stands at offsets 0 and 10,
// and 00 04 at offset 7.
const QByteArray kBinary("MZ\x90\0\3\0\0\0\4\0MZ", 12);

TEST_F(HexDocumentTest, OpeningShowsTheBytesAndRecordsTheFileByKind) {
    CHexDocument* binary = Open(Write("app.exe", kBinary));
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(ViewOf(binary)->GetHexWnd().GetLength(), 12u);
    EXPECT_FALSE(binary->IsModified());
    CHexDocument* text = Open(Write("notes.txt", "plain text\n"));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(m_host.added.size(), 2u);
    EXPECT_EQ(m_host.added[0], std::make_pair(binary->GetPathName(), CHexHost::FILE_TYPE_BINARY));
    EXPECT_EQ(m_host.added[1], std::make_pair(text->GetPathName(), CHexHost::FILE_TYPE_TEXT));
    EXPECT_TRUE(m_messages.Boxes().empty());
}

// A failed load is reported and leaves no document behind, so nothing can be saved over the file.
TEST_F(HexDocumentTest, AFileThatCannotBeLoadedMakesNoDocumentAndSaysWhy) {
    const QString fifo = m_dir.filePath("pipe");
    // Nothing writes to this pipe, so a loader that simply opened it for reading would block and
    // hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = Write("huge.bin", {});
    // Extends the empty file to 4294967296 bytes without writing them, one more than a 32-bit
    // length can express. The shift needs the 64-bit type, as 32 places are too many for a 32-bit
    // int.
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), std::int64_t{1} << 32), 0);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {m_dir.filePath("missing.bin"), "No such file"},
        {m_dir.path(), "not a regular file"},
        {fifo, "not a regular file"},
        {huge, "too large"},
    };
    for (const auto& c : cases) {
        // Drops the message of the case before, so that exactly one box must come from this case.
        m_messages.Clear();
        EXPECT_EQ(Open(c.path), nullptr) << c.path.toStdString();
        ASSERT_EQ(m_messages.Boxes().size(), 1u);
        EXPECT_NE(m_messages.LastText().find(c.reason), std::string::npos) << m_messages.LastText();
    }
    // Checked once after all four cases: a document, frame or file record left by any of them
    // would still show here.
    EXPECT_TRUE(m_template->GetDocuments().isEmpty());
    EXPECT_TRUE(m_main->GetChildFrames().isEmpty());
    EXPECT_TRUE(m_host.added.empty());
}

TEST_F(HexDocumentTest, NotificationsDriveTheStatusPanesAndTheModifiedFlag) {
    CHexDocument* doc = Open(Write("data.bin", kBinary));
    ASSERT_NE(doc, nullptr);
    QWidget* window = HexWindowOf(doc);
    window->setFocus();
    Settle();
    EXPECT_EQ(m_host.panes[CHexHost::PANE_POSITION], "Pos: 0");
    EXPECT_EQ(m_host.panes[CHexHost::PANE_INSERT], "");
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(m_host.panes[CHexHost::PANE_POSITION], "Pos: 1");
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_EQ(m_host.panes[CHexHost::PANE_INSERT], "INS");
    // In insert mode the two digits make one new byte, AB, at offset 1, so the caret ends at 2.
    QTest::keyClicks(window, "ab");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(m_host.panes[CHexHost::PANE_POSITION], "Pos: 2");
    ASSERT_TRUE(Enabled(res::ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(res::ID_EDIT_REDO));
    // Two undos for the two digits typed bring back the loaded bytes, and the modified flag must
    // go with them.
    Run(res::ID_EDIT_UNDO);
    Run(res::ID_EDIT_UNDO);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(Enabled(res::ID_EDIT_REDO));
    QTest::keyClick(window, Qt::Key_Insert);
    EXPECT_EQ(m_host.panes[CHexHost::PANE_INSERT], "");
}

TEST_F(HexDocumentTest, SaveWritesOverTheFileAndSaveAsProposesUntitled) {
    const QString path = Write("data.bin", kBinary);
    CHexDocument* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    QWidget* window = HexWindowOf(doc);
    // The caret is at 0 and insert mode is off, so 41 replaces the first byte: 4D (M) becomes 41
    // (A) and the length stays 12.
    QTest::keyClicks(window, "41");
    ASSERT_TRUE(doc->IsModified());
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE));
    EXPECT_EQ(Read(path), QByteArray("AZ\x90\0\3\0\0\0\4\0MZ", 12));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_host.refresh[CHexHost::RF_DOCUMENT_TABS], 1);

    QString proposed;
    const QString copy = m_dir.filePath("copy.bin");
    // Stands in for the user at the modal dialog. The proposed name has to be read before
    // selectFile replaces it with the copy's path.
    m_host.runner = [&](QDialog& dialog) {
        // The cast to a reference throws if the command runs some other kind of dialog, so the
        // test cannot pass with the wrong one.
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        proposed = files.selectedFiles().value(0);
        files.selectFile(copy);
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Run(framework::ID_FILE_SAVE_AS));
    EXPECT_TRUE(proposed.endsWith("/untitled.txt")) << proposed.toStdString();
    EXPECT_EQ(Read(copy), Read(path));
    EXPECT_EQ(doc->GetPathName(), copy);
    // Save As adds the new path as the last entry, here as text although the bytes include zeros.
    EXPECT_EQ(m_host.added.back(), std::make_pair(copy, CHexHost::FILE_TYPE_TEXT));
}

// A save that fails says why; the document stays modified under its old name.
TEST_F(HexDocumentTest, AFailedSaveIsReportedAndChangesNothing) {
    const QString path = Write("data.bin", kBinary);
    CHexDocument* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    QTest::keyClicks(HexWindowOf(doc), "00");
    m_host.runner = [&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(m_dir.filePath("no-such-folder/out.bin"));
        return int(QDialog::Accepted);
    };
    // The command still counts as handled when the save itself fails; the failure shows only in
    // the message box and in the unchanged state checked below.
    EXPECT_TRUE(Run(framework::ID_FILE_SAVE_AS));
    ASSERT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_NE(m_messages.LastText().find("No such file or directory"), std::string::npos)
        << m_messages.LastText();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(Read(path), kBinary);
}

TEST_F(HexDocumentTest, FindNextSearchesTheFindBoxTextAsHexBytes) {
    CHexDocument* doc = Open(Write("data.bin", kBinary));
    ASSERT_NE(doc, nullptr);
    CMFCNibblestone& hex = ViewOf(doc)->GetHexWnd();
    m_host.findComboText = "4D 5A";
    // With the caret at 0 and nothing selected, a match at the caret itself counts. The next
    // search moves on to offset 10, and the third does not wrap round to 0 but reports that
    // nothing was found.
    Run(res::ID_FIND_NEXT);
    EXPECT_EQ(hex.GetPos(), 0u);
    EXPECT_TRUE(hex.HasSelection());
    Run(res::ID_FIND_NEXT);
    EXPECT_EQ(hex.GetPos(), 10u);
    EXPECT_TRUE(m_messages.Boxes().empty());
    Run(res::ID_FIND_NEXT);
    EXPECT_EQ(m_messages.LastText(), "The search text was not found");
    m_messages.Clear();
    m_host.findComboText.clear();
    Run(res::ID_FIND_NEXT);
    EXPECT_TRUE(m_messages.Boxes().empty()) << "an empty find box does nothing";
}

// As text the letters match either case unless asked; as hex an odd digit is dropped and the
// bytes always match exactly.
TEST_F(HexDocumentTest, SearchReadsTheTextAsCharactersOrAsHexPairs) {
    // "Mz" stands at offset 3 and "mz" at 6. Each search starts from where the last one left the
    // caret, so the order of the calls matters.
    CHexDocument* doc = Open(Write("data.bin", "xx Mz mz"));
    ASSERT_NE(doc, nullptr);
    CHexEditView* view = ViewOf(doc);
    EXPECT_TRUE(view->Search("mz", HexSearchOptions{.searchAsText = true}));
    EXPECT_EQ(view->GetHexWnd().GetPos(), 3u);
    // Goes on from the match at 3; only the lower-case pair at 6 fits now.
    EXPECT_TRUE(view->Search("mz", HexSearchOptions{.matchCase = true, .searchAsText = true}));
    EXPECT_EQ(view->GetHexWnd().GetPos(), 6u);
    // 4D 7A are the bytes of "Mz", so searching up from 6 lands on 3.
    EXPECT_TRUE(view->Search("4D7A", HexSearchOptions{.searchUp = true}));
    EXPECT_EQ(view->GetHexWnd().GetPos(), 3u);
    EXPECT_FALSE(view->Search("6D7A", HexSearchOptions{.searchUp = true})) << "no earlier lower-case match";
    EXPECT_FALSE(view->Search("A", HexSearchOptions{})) << "one digit makes an empty pattern";
}

TEST_F(HexDocumentTest, GoToMovesTheCaretToTheOffsetTyped) {
    CHexDocument* doc = Open(Write("data.bin", QByteArray(100, 'x')));
    ASSERT_NE(doc, nullptr);
    // Makes the dialog take the offset as hexadecimal, so it is written before the command opens
    // it: 1a is 1 * 16 + 10 = 26.
    common::CRegistryManager().WriteProfileInt("HexGoto", "Hex", 1);
    QString shownLength;
    m_host.runner = [&](QDialog& dialog) {
        auto& go = dynamic_cast<CHexGoto&>(dialog);
        go.OffsetEdit()->setText("1a");
        go.accept();
        return go.result();
    };
    Run(res::ID_GOTO);
    EXPECT_EQ(ViewOf(doc)->GetHexWnd().GetPos(), 26u);
    EXPECT_EQ(m_host.panes[CHexHost::PANE_POSITION], "Pos: 26");
    // A cancelled dialog must leave the caret at 26.
    m_host.runner = [](QDialog&) { return int(QDialog::Rejected); };
    Run(res::ID_GOTO);
    EXPECT_EQ(ViewOf(doc)->GetHexWnd().GetPos(), 26u);
}

TEST_F(HexDocumentTest, EditCommandsFollowTheSelectionAndTheClipboard) {
    CHexDocument* doc = Open(Write("data.bin", kBinary));
    ASSERT_NE(doc, nullptr);
    CMFCNibblestone& hex = ViewOf(doc)->GetHexWnd();
    EXPECT_FALSE(Enabled(res::ID_EDIT_COPY));
    EXPECT_FALSE(Enabled(res::ID_EDIT_CUT));
    // The second argument is a length, not an end offset; this selects the bytes at 0 and 1.
    hex.SetSel(0, 2);
    ASSERT_TRUE(Run(res::ID_EDIT_COPY));
    EXPECT_EQ(QApplication::clipboard()->text(), "4D 5A");
    EXPECT_TRUE(Enabled(res::ID_EDIT_PASTE));
    QApplication::clipboard()->clear();
    EXPECT_TRUE(Enabled(res::ID_EDIT_PASTE)) << "enabled whenever the clipboard holds no text";
    QApplication::clipboard()->setText(QString(17 * 1024 * 1024, u'a'));
    EXPECT_FALSE(Enabled(res::ID_EDIT_PASTE)) << "more than the component takes";
    QApplication::clipboard()->setText("FF");
    // Offset 11 is the last byte. Insert mode is off, so the pasted FF replaces it and the length
    // stays 12.
    hex.SetPos(11);
    ASSERT_TRUE(Run(res::ID_EDIT_PASTE));
    EXPECT_EQ(hex.GetLength(), 12u);
    // Cutting takes the byte out even with insert mode off, so 12 bytes become 11.
    hex.SetSel(0, 1);
    ASSERT_TRUE(Run(res::ID_EDIT_CUT));
    EXPECT_EQ(hex.GetLength(), 11u);
}

// The menu shows before the component sees the press; the press then moves the caret, and the
// chosen command acts where it now is.
TEST_F(HexDocumentTest, TheContextMenuComesBeforeTheComponentSeesThePress) {
    CHexDocument* doc = Open(Write("data.bin", QByteArray(64, 'x')));
    ASSERT_NE(doc, nullptr);
    CMFCNibblestone& hex = ViewOf(doc)->GetHexWnd();
    auto* area = qobject_cast<QAbstractScrollArea*>(hex.GetWindow());
    ASSERT_NE(area, nullptr);
    // No offset in a 64-byte file, so the check for 0 fails if the menu is never shown.
    std::uint32_t caretWhenShown = 99;
    QList<framework::UINT> items;
    bool chooseCopy = false;
    // Takes the place of the popup, which would wait for a user. Returning null means that nothing
    // was chosen.
    hex.SetContextMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        caretWhenShown = hex.GetPos();
        QAction* copy = nullptr;
        for (QAction* action : menu.actions()) {
            // Separators are collected too, as the 0 between Redo and Cut in the expected list.
            // The second press appends to the same list, so it is compared before that.
            items << CommandIdOf(action);
            if (CommandIdOf(action) == res::ID_EDIT_COPY) copy = action;
        }
        return chooseCopy ? copy : nullptr;
    });
    hex.SetPos(0);
    // One font height and 2 pixels down is meant to fall in the second row, whose bytes start at
    // offset 16.
    const QPoint secondRow(area->viewport()->width() / 3, QFontMetrics(area->font()).height() + 2);
    QTest::mousePress(area->viewport(), Qt::RightButton, {}, secondRow);
    EXPECT_EQ(caretWhenShown, 0u);
    EXPECT_EQ(items, (QList<framework::UINT>{res::ID_EDIT_UNDO, res::ID_EDIT_REDO, 0, res::ID_EDIT_CUT,
                                             res::ID_EDIT_COPY, res::ID_EDIT_PASTE}));
    EXPECT_GE(hex.GetPos(), 16u) << "the press reached the component after the menu";
    QApplication::clipboard()->clear();
    // Selects bytes 16 to 31, the whole second row, so the next press falls inside the selection.
    hex.SetSel(16, 16);
    chooseCopy = true;
    QTest::mousePress(area->viewport(), Qt::RightButton, {}, secondRow);
    EXPECT_EQ(QApplication::clipboard()->text(), "") << "the command runs after the press";
    Settle();
    // The letter x is byte 78, so the 16 selected bytes are copied as 78 sixteen times with spaces
    // between.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringList(16, "78").join(u' '))
        << "a press inside the selection keeps it for Copy";
}

TEST_F(HexDocumentTest, FindOpensOneHexFindDialog) {
    CHexDocument* doc = Open(Write("data.bin", kBinary));
    ASSERT_NE(doc, nullptr);
    Run(res::ID_EDIT_FIND);
    // A QPointer turns null if the dialog is deleted, so the comparison after the second command
    // also shows that the first dialog is still alive.
    QPointer<CHexFindDialog> dialog = m_host.findDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    Run(res::ID_EDIT_FIND);
    EXPECT_EQ(m_host.findDialog, dialog);
    EXPECT_EQ(m_main->findChildren<CHexFindDialog*>().size(), 1);
    // Of the zero bytes in kBinary only the one at offset 7 is followed by 04, so the search from
    // 0 must pass those at 3, 5 and 6.
    dialog->GetFindBox()->setEditText("00 04");
    dialog->OnFind();
    ASSERT_EQ(m_host.search.found.size(), 1u);
    EXPECT_TRUE(m_host.search.found[0]);
    EXPECT_EQ(ViewOf(doc)->GetHexWnd().GetPos(), 7u);
    dialog->ForceClose();
}

}  // namespace
