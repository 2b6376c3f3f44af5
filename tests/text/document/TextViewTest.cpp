/*
 * Checks that a text view passes editor events on to its host and commands back to the editor.
 * Tests set the host's lexers, settings or find text, act through keys, mouse events, commands or
 * emitted signals, and then read the editor and what the host has collected: status panes, refresh
 * flags, dialogs and navigation history. Settings and lexers are filled in before the document
 * opens. Paint follows an action where the test reads a status pane, a refresh flag or the
 * history, so that the view has handled the editor's update first.
 */
#include <QMouseEvent>

#include "DocumentTestSupport.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "tests/text/TextTestSupport.h"
#include "text/core/EditorContextMenu.h"

namespace {

using Sci = QsciScintillaBase;
using texttest::TempFolder;

class TextView : public texttest::TextDocumentTest {
protected:
    // The name matters when lexers are loaded: the folding and editing tests pass a .cpp name to
    // get C++ folds and comments. Painting here brings the status panes up to date before the
    // first check.
    CQuireDoc* OpenText(const std::string& text, const QString& name = "view.txt") {
        CQuireDoc* doc = Open(m_folder.Write(name, text));
        if (doc) {
            EditorOf(doc).setFocus();
            Paint(EditorOf(doc));
        }
        return doc;
    }
    // Call it before OpenText, so that the definitions are there when the document looks for its
    // lexer.
    void UseShippedLexers() {
        m_host.lexers.LoadAll(QStringLiteral(SCRIVORA_SOURCE_DIR "/resources/lexers"));
    }
    TempFolder m_folder;
};

TEST_F(TextView, StatusBarShowsLineColumnAndInsertMode) {
    CQuireDoc* doc = OpenText("ab\ncdef\n");
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    // Lines count from 1 but columns from 0.
    EXPECT_EQ(m_host.panes[CTextHost::PANE_POSITION], "Ln  1 Col  0");
    EXPECT_EQ(m_host.panes[CTextHost::PANE_INSERT], "INS");
    // The second line starts at position 3, after "ab" and its line break, so position 6 is column
    // 3.
    editor.GotoPos(6);
    Paint(editor);
    EXPECT_EQ(m_host.panes[CTextHost::PANE_POSITION], "Ln  2 Col  3");
    // Insert switches to overtyping, which the pane shows as empty text.
    QTest::keyClick(&editor, Qt::Key_Insert);
    Paint(editor);
    EXPECT_EQ(m_host.panes[CTextHost::PANE_INSERT], "");
}

// Selecting sets the edit-commands refresh flag at every update while text is selected and once
// more when the selection goes; caret moves without a selection leave it alone.
TEST_F(TextView, SelectionChangesAskForAnEditCommandRefresh) {
    CQuireDoc* doc = OpenText("abcdef\n");
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    // The caret starts at 0. The first key only moves it, the next two select "b" and then "bc",
    // the fourth drops the selection and still raises the flag, and the fifth is a plain move
    // again.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    } steps[] = {{Qt::Key_Right, Qt::NoModifier, 0},
                 {Qt::Key_Right, Qt::ShiftModifier, 1},
                 {Qt::Key_Right, Qt::ShiftModifier, 1},
                 {Qt::Key_Right, Qt::NoModifier, 1},
                 {Qt::Key_Right, Qt::NoModifier, 0}};
    for (const Step& step : steps) {
        // Cleared before each key, so the value read afterwards belongs to that key alone.
        m_host.refresh[CTextHost::RF_EDIT_COMMANDS] = 0;
        QTest::keyClick(&editor, step.key, step.modifiers);
        Paint(editor);
        EXPECT_EQ(m_host.refresh[CTextHost::RF_EDIT_COMMANDS], step.expected);
    }
    editor.SetSel(0, 2);
    // Raised by hand, so the 0 expected below shows that asking for a command's state consumes the
    // flag.
    m_host.refresh[CTextHost::RF_EDIT_COMMANDS] = 1;
    EXPECT_TRUE(m_main->IsCommandEnabled(res::ID_EDIT_COPY));
    EXPECT_EQ(m_host.refresh[CTextHost::RF_EDIT_COMMANDS], 0);
}

TEST_F(TextView, EditCommandsFollowTheEditor) {
    CQuireDoc* doc = OpenText("one two\n");
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    EXPECT_FALSE(m_main->IsCommandEnabled(res::ID_EDIT_UNDO));
    EXPECT_FALSE(m_main->IsCommandEnabled(res::ID_EDIT_CUT));
    Type(editor, "x");
    ASSERT_TRUE(Run(res::ID_EDIT_UNDO));
    EXPECT_EQ(TextOf(editor), "one two\n");
    EXPECT_TRUE(m_main->IsCommandEnabled(res::ID_EDIT_REDO));
    ASSERT_TRUE(Run(res::ID_EDIT_SELECT_ALL));
    ASSERT_TRUE(Run(res::ID_FORMAT_UPPER_CASE));
    EXPECT_EQ(TextOf(editor), "ONE TWO\n");
    // Selects "ONE " with its space. The command arrives through the signal of the editor's
    // context menu instead of Run, and must act on the same selection.
    editor.SetSel(0, 4);
    emit editor.contextCommand(res::ID_EDIT_CLEAR);
    EXPECT_EQ(TextOf(editor), "TWO\n");
    EXPECT_FALSE(m_main->IsCommandEnabled(res::ID_EDIT_CUT_APPEND));
}

TEST_F(TextView, BlockSelectionByDrag) {
    CQuireDoc* doc = OpenText("abcdef\nabcdef\nabcdef\n");
    ASSERT_NE(doc, nullptr);
    FrameOf(doc)->ApplyBlockSelect(1);
    CMFCScintilla& editor = EditorOf(doc);
    // Gives a point in viewport pixels; the 3 added to y moves it off the top edge and into the
    // line.
    const auto pointOf = [&editor](int position) {
        return QPoint(static_cast<int>(editor.Call(Sci::SCI_POINTXFROMPOSITION, 0, position)),
                      static_cast<int>(editor.Call(Sci::SCI_POINTYFROMPOSITION, 0, position)) + 3);
    };
    QTest::mousePress(editor.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(1));
    // A move has no button of its own, so the button argument is NoButton while the held left
    // button goes into the buttons state; without that it would not count as a drag.
    QMouseEvent move(QEvent::MouseMove, pointOf(18), editor.viewport()->mapToGlobal(pointOf(18)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor.viewport(), &move);
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(18));
    EXPECT_EQ(editor.Call(Sci::SCI_SELECTIONISRECTANGLE), 1);
    EXPECT_EQ(editor.Call(Sci::SCI_GETSELECTIONS), 3);
}

TEST_F(TextView, FoldMarginCollapsesAndFoldingOffOpensEverything) {
    UseShippedLexers();
    m_host.settings.CodeFolding = 1;
    CQuireDoc* doc = OpenText("int f() {\n  a;\n}\nint g() {\n  b;\n}\n", "fold.cpp");
    ASSERT_NE(doc, nullptr);
    CQuireView* view = doc->GetFirstTextView();
    CMFCScintilla& editor = view->GetScintilla();
    // Fold levels come from the lexer, so the whole text is styled before the margin is clicked.
    editor.Colourise();
    emit editor.SCN_MARGINCLICK(static_cast<int>(editor.PositionFromLine(1)), 0, CMFCScintilla::MARGIN_FOLD);
    EXPECT_TRUE(view->GetCollapsedFolds().empty());
    for (int line : {0, 3}) {
        emit editor.SCN_MARGINCLICK(static_cast<int>(editor.PositionFromLine(line)), 0,
                                    CMFCScintilla::MARGIN_FOLD);
    }
    EXPECT_EQ(view->GetCollapsedFolds(), (std::vector<CMFCScintilla::Position>{0, 3}));
    EXPECT_FALSE(editor.GetLineVisible(1));
    EXPECT_FALSE(editor.GetLineVisible(4));
    // Turning folding off must also expand what was collapsed, or lines would stay hidden with no
    // margin to open them.
    FrameOf(doc)->EnableFolding(0);
    EXPECT_TRUE(view->GetCollapsedFolds().empty());
    for (int line = 0; line < editor.GetLineCount(); ++line) EXPECT_TRUE(editor.GetLineVisible(line)) << line;
}

// The composite editing operations act where the view plugs them in: at creation, as the user
// types, on a margin click and by their commands.
TEST_F(TextView, EditingOperationsActThroughTheView) {
    UseShippedLexers();
    m_host.settings.CodeFolding = 1;
    m_host.settings.FontSize = 13;
    CQuireDoc* doc = OpenText("int f() {", "ops.cpp");
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    EXPECT_EQ(editor.Call(Sci::SCI_STYLEGETSIZE, Sci::STYLE_DEFAULT), 13);
    EXPECT_EQ(editor.Call(Sci::SCI_GETMARGINSENSITIVEN, CMFCScintilla::MARGIN_FOLD), 1);
    // Enter after the opening brace indents the new line by one tab width.
    editor.GotoPos(editor.GetLength());
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(editor.GetLineIndentation(1), m_host.settings.TabWidth);
    emit editor.SCN_MARGINCLICK(0, 0, CMFCScintilla::MARGIN_SYMBOLS);
    EXPECT_EQ(editor.Call(Sci::SCI_MARKERGET, 0) & CMFCScintilla::BOOKMARK_MASK,
              CMFCScintilla::BOOKMARK_MASK);
    // The selected "int" becomes the find dialog's starting text.
    editor.SetSel(0, 3);
    ASSERT_TRUE(Run(res::ID_EDIT_FIND));
    EXPECT_EQ(m_host.dialogs, QStringList{"find:int"});
    ASSERT_TRUE(Run(res::ID_FORMAT_COMMENT));
    EXPECT_TRUE(TextOf(editor).rfind("// int f() {", 0) == 0) << TextOf(editor);
    editor.GotoPos(editor.GetLength());
    // The inserted name carries the star, since the document already has unsaved changes.
    ASSERT_TRUE(Run(res::ID_INSERT_FILE_NAME));
    EXPECT_NE(TextOf(editor).find("ops.cpp*"), std::string::npos) << TextOf(editor);
}

TEST_F(TextView, FindNextSearchesForTheFindBoxText) {
    CQuireDoc* doc = OpenText("alpha beta alpha\n");
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    m_host.findText = "alpha";
    // Position 3 is inside the first "alpha", so the next match is the one at 11, and searching
    // back from there finds the one at 0.
    editor.GotoPos(3);
    ASSERT_TRUE(Run(res::ID_FIND_NEXT));
    EXPECT_EQ(editor.GetSelectionStart(), 11);
    ASSERT_TRUE(Run(res::ID_FIND_PREVIOUS));
    EXPECT_EQ(editor.GetSelectionStart(), 0);
    // The text has no "gamma", so the search ends in the "not found" message box.
    m_host.findText = "gamma";
    Run(res::ID_FIND_NEXT);
    EXPECT_EQ(m_boxes.TextList(), QStringList{res::LoadString(res::IDS_TEXT_NOT_FOUND)});
}

TEST_F(TextView, CaretPlacesGoToTheNavigationHistoryUntilTheViewCloses) {
    CQuireDoc* doc = OpenText("one\ntwo\nthree\n");
    ASSERT_NE(doc, nullptr);
    CMFCScintilla& editor = EditorOf(doc);
    // Position 8 is the start of "three", after two lines of 4 characters each.
    editor.GotoPos(8);
    Paint(editor);
    const CView* view = doc->GetFirstTextView();
    ASSERT_GE(m_host.history.GetCount(), 2);
    EXPECT_EQ(m_host.history.GetAt(m_host.history.GetCount() - 1),
              (NavigationEntry{const_cast<CView*>(view), 8}));
    // History entries hold a pointer to their view, so they have to go when the view does, or
    // going back would reach a deleted object.
    doc->OnCloseDocument();
    Settle();
    EXPECT_EQ(m_host.history.GetCount(), 0);
}

TEST_F(TextView, DroppedFilesOpenAsDocuments) {
    CQuireDoc* doc = OpenText("a\n");
    ASSERT_NE(doc, nullptr);
    const QString other = m_folder.Write("dropped.txt", "b\n");
    // Emitting the signal takes the place of a real drop and hands over the path; the new document
    // is added last.
    emit EditorOf(doc).filesDropped({other});
    ASSERT_EQ(m_template->GetDocuments().size(), 2);
    EXPECT_EQ(m_template->GetDocuments().last()->GetPathName(), other);
}

}  // namespace
