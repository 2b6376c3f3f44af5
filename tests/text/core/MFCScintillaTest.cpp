/*
 * Drives the editor widget through typed calls, raw component messages and synthetic Qt events,
 * then reads the outcome back from the component or from signals. The first tests cover setup,
 * notices, selection, menus, drops and shared documents. A second group loads a large text and
 * checks what the accessible object answers and which events a screen reader hears. The last group
 * inserts tool output at the caret and keeps it within a bound. Several results appear only after
 * a paint or a turn of the event loop, so those tests show the editor and settle or wait before
 * they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include "common/ScintillaAccessibleEvents.h"
#include "common/ToolOutputBound.h"
#include "platform/MessageBox.h"
#include "platform/ScreenReader.h"
#include "tests/support/A11yStatusBus.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/text/editing/EditingTestSupport.h"
#include "text/core/EditorContextMenu.h"
#include "text/core/EditorToolOutput.h"
#include "text/core/MFCScintilla.h"

namespace {

using Sci = QsciScintillaBase;

class Editor : public editingtest::EditorTest {
protected:
    // Lets the component paint, which is when it reports SCN_UPDATEUI.
    void Settle() {
        // repaint() paints at once where update() would only queue it, but a hidden widget is not
        // painted at all. Tests that depend on this therefore call Show() first. processEvents()
        // then delivers what was posted meanwhile.
        m_editor.viewport()->repaint();
        QCoreApplication::processEvents();
    }
    // Gives viewport coordinates. The component returns the top edge of the line, and the 3 extra
    // pixels put a click inside the line instead of on its border.
    QPoint PointOf(CMFCScintilla::Position position) const {
        return QPoint(static_cast<int>(m_editor.Call(Sci::SCI_POINTXFROMPOSITION, 0, position)),
                      static_cast<int>(m_editor.Call(Sci::SCI_POINTYFROMPOSITION, 0, position)) + 3);
    }
    std::string Property(const char* name) const {
        // The component is not told the size of this buffer, so a property value has to fit in 63
        // bytes plus its terminator. The zero filling gives an empty string when nothing is
        // written.
        char value[64] = {};
        m_editor.Call(Sci::SCI_GETPROPERTY, reinterpret_cast<uintptr_t>(name),
                      reinterpret_cast<intptr_t>(value));
        return value;
    }
};

// The two marker masks divide the 32 markers without overlap: 0x01FFFFFF gives markers 0 to 24 to
// margin 0, and 0xFE000000 gives 25 to 31 to margin 2. A marker in both would be drawn twice.
TEST_F(Editor, PrepareEditorSetsUpTheComponent) {
    struct Expect {
        unsigned message;
        uintptr_t wParam;
        // Compared as a signed number: the mask 0xFE000000 comes back negative, which is why the
        // table casts it to int first.
        intptr_t value;
    } expected[] = {
        {Sci::SCI_GETCODEPAGE, 0, Sci::SC_CP_UTF8},
        {Sci::SCI_GETMODEVENTMASK, 0,
         Sci::SC_MOD_CHANGESTYLE | Sci::SC_MOD_CHANGEFOLD | Sci::SC_MOD_CHANGEMARKER |
             Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE},
        {Sci::SCI_GETINDICATORCURRENT, 0, 1},
        {Sci::SCI_GETMARGINTYPEN, 0, Sci::SC_MARGIN_COLOUR},
        {Sci::SCI_GETMARGINTYPEN, 1, Sci::SC_MARGIN_NUMBER},
        {Sci::SCI_GETMARGINTYPEN, 2, Sci::SC_MARGIN_SYMBOL},
        {Sci::SCI_GETMARGINWIDTHN, 0, 16},
        {Sci::SCI_GETMARGINWIDTHN, 1, 0},
        {Sci::SCI_GETMARGINWIDTHN, 2, 16},
        {Sci::SCI_GETMARGINWIDTHN, 3, 0},
        {Sci::SCI_GETMARGINWIDTHN, 4, 0},
        {Sci::SCI_GETMARGINMASKN, 0, 0x01FFFFFF},
        {Sci::SCI_GETMARGINMASKN, 1, 0},
        {Sci::SCI_GETMARGINMASKN, 2, static_cast<int>(0xFE000000)},
        {Sci::SCI_GETMARGINSENSITIVEN, 0, 1},
        {Sci::SCI_GETMARGINSENSITIVEN, 2, 0},
        {Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER, 0xFFFFFF},
        {Sci::SCI_STYLEGETFORE, Sci::STYLE_LINENUMBER, 0x808000},
        {Sci::SCI_MARKERSYMBOLDEFINED, CMFCScintilla::BOOKMARK_MARKER, Sci::SC_MARK_ROUNDRECT},
        {Sci::SCI_MARKERSYMBOLDEFINED, 15, Sci::SC_MARK_EMPTY},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(m_editor.Call(e.message, e.wParam), e.value) << "message " << e.message << " " << e.wParam;
    }
    // The component keeps colours with red in the lowest byte, the reverse of the usual RGB order.
    // Red 0x10, green 0x20 and blue 0x30 become 0x302010.
    QColor button = m_editor.palette().color(QPalette::Button);
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINBACKN, 0),
              button.red() | button.green() << 8 | button.blue() << 16);
}

// The component counts from the start of the document for each insert or delete notice it sends;
// only the notices before a change, which carry no such count, come through.
TEST_F(Editor, InsertsAndDeletesSendNoInsertOrDeleteNotices) {
    QSignalSpy modified(&m_editor, &Sci::SCN_MODIFIED);
    QSignalSpy savePointLeft(&m_editor, &Sci::SCN_SAVEPOINTLEFT);
    // Argument 1 of the signal is the set of modification flags. A notice counts once if it
    // carries at least one of the wanted bits, however many of them it has.
    const auto countNotices = [&](int bits) {
        int count = 0;
        for (const QList<QVariant>& notice : modified) count += (notice.at(1).toInt() & bits) != 0 ? 1 : 0;
        return count;
    };
    m_editor.AddText("abc\ndef");
    m_editor.Call(Sci::SCI_DELETERANGE, 0, 2);
    m_editor.Undo();
    EXPECT_EQ(countNotices(Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT), 0);
    // One notice comes before the insert, one before the delete, and one before the undo puts the
    // two deleted bytes back.
    EXPECT_EQ(countNotices(Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE), 3);
    // The insert leaves the save point. The undo only returns to "abc\ndef", not to the saved
    // empty text, so the save point is neither reached nor left again.
    EXPECT_EQ(savePointLeft.count(), 1);
    // Marker changes must still be reported; this shows that the mask silences the text notices
    // alone.
    m_editor.Call(Sci::SCI_MARKERADD, 0, CMFCScintilla::BOOKMARK_MARKER);
    EXPECT_EQ(countNotices(Sci::SC_MOD_CHANGEMARKER), 1);
}

TEST_F(Editor, CaretLineTransparency255IsOpaqueBehindTheText) {
    struct Case {
        int transparency;
        // SC_ALPHA_NOALPHA lies just above the range 0 to 255, so 255 has to be translated while
        // 100 and 0 pass through unchanged.
        intptr_t alpha;
    } cases[] = {{255, Sci::SC_ALPHA_NOALPHA}, {100, 100}, {0, 0}};
    for (const Case& c : cases) {
        m_editor.SetCaretLine(true, 0x00FFFF, c.transparency);
        EXPECT_EQ(m_editor.Call(Sci::SCI_GETCARETLINEBACKALPHA), c.alpha);
    }
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETCARETLINEVISIBLE), 1);
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETCARETLINEBACK), 0x00FFFF);
}

TEST_F(Editor, LineNumberMarginFollowsTheLineCount) {
    Show();
    auto digit = static_cast<int>(m_editor.CallPtr(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, "9"));
    // The margin has room for its digits plus 4 pixels but is at least 36 wide. Five lines need
    // one digit, yet the expected width is that of four, so the margin does not jump while a short
    // text grows.
    auto width = [&](int digits) { return std::max(36, digit * digits + 4); };
    m_editor.AddText("1\n2\n3\n4\n5");
    m_editor.SetLineNumberMargin(1, CMFCScintilla::MARGIN_LINE_NUMBERS);
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINWIDTHN, 1), width(4));

    // These line ends bring the count from 5 to 123461, which needs six digits. The margin is
    // adjusted when the component reports its update, so the width is right only after Settle().
    std::string lines(123456, '\n');
    m_editor.AddText(lines.data(), static_cast<CMFCScintilla::Position>(lines.size()));
    Settle();
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINWIDTHN, 1), width(6));

    m_editor.SetLineNumberMargin(0, CMFCScintilla::MARGIN_LINE_NUMBERS);
    // A margin that was switched off must stay at 0, even when the line count gains another digit.
    std::string more(1000000, '\n');
    m_editor.AddText(more.data(), static_cast<CMFCScintilla::Position>(more.size()));
    Settle();
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETMARGINWIDTHN, 1), 0);
}

// The component forgets properties set before its lexer was chosen; the host sends them again.
TEST_F(Editor, LexerPropertiesSurviveALexerChange) {
    constexpr int kHeader = 0x2000;
    // Setting the same name twice checks that the latest value is the one sent again, not the
    // first.
    m_editor.SetProperty("fold", "0");
    m_editor.SetProperty("fold", "1");
    m_editor.AddText("int f() {\n    return 0;\n}\n");
    // Coming back to "cpp" checks that a language used before gets its properties again as well.
    for (const char* lexer : {"cpp", "python", "cpp"}) {
        m_editor.SetLexerLanguage(lexer);
        m_editor.Colourise();
        EXPECT_EQ(Property("fold"), "1");
    }
    // The first line opens a brace, so it becomes a fold header only if the lexer really received
    // "fold" and not just the component's property table.
    EXPECT_TRUE(m_editor.GetFoldLevel(0) & kHeader);
}

TEST_F(Editor, BlockSelectionByDragAndByShiftArrows) {
    Show();
    m_editor.AddText("abcdefgh\nabcdefgh\nabcdefgh\nabcdefgh\n");
    // Block mode comes first, so the second round also proves that it can be switched off again on
    // the same editor.
    for (bool block : {true, false}) {
        SCOPED_TRACE(block ? "block" : "stream");
        m_editor.SetBlockSelect(block);
        QWidget* viewport = m_editor.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, PointOf(1));
        // Each line takes 9 bytes, so position 2 * 9 + 4 = 22 is column 4 of the third line. The
        // move names no changed button but has the left one held, which makes it a drag. Over
        // three lines a block gives three selections, a stream one.
        QMouseEvent move(QEvent::MouseMove, PointOf(2 * 9 + 4), viewport->mapToGlobal(PointOf(2 * 9 + 4)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, PointOf(2 * 9 + 4));
        EXPECT_EQ(m_editor.Call(Sci::SCI_SELECTIONISRECTANGLE), block ? 1 : 0);
        EXPECT_EQ(m_editor.Call(Sci::SCI_GETSELECTIONS), block ? 3 : 1);

        m_editor.GotoPos(2);
        // Down aims at a remembered column. This sets it to the caret's present column 2, so the
        // earlier drag has no influence on where the caret lands.
        m_editor.Call(Sci::SCI_CHOOSECARETX);
        QTest::keyClick(&m_editor, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&m_editor, Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(m_editor.Call(Sci::SCI_SELECTIONISRECTANGLE), block ? 1 : 0);
        EXPECT_EQ(m_editor.Call(Sci::SCI_GETSELECTIONS), block ? 2 : 1);
        if (!block) {
            // Down goes from position 2 to 11 and Right to 12, so the stream selection is 10 bytes
            // long, line end included.
            EXPECT_EQ(m_editor.GetSelectionLength(), 10);
        }
    }
}

// Alt with a character key chooses a menu or a command: one that nothing takes types nothing, and
// the key goes on to the window. Plain and shifted characters type; Alt with a key the component
// binds (Alt+Shift+Down extends a block selection) still works.
TEST_F(Editor, AnAltChordThatNothingTakesTypesNothing) {
    Show();
    m_editor.AddText("ab\ncd\n");
    m_editor.GotoPos(0);
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool types;
    } const cases[] = {
        {Qt::Key_Q, Qt::AltModifier, "q", false},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, "Q", false},
        {Qt::Key_1, Qt::AltModifier, "1", false},
        {Qt::Key_Q, Qt::NoModifier, "q", true},
        {Qt::Key_Q, Qt::ShiftModifier, "Q", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CMFCScintilla::Position before = m_editor.GetLength();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        QCoreApplication::sendEvent(&m_editor, &press);
        EXPECT_EQ(m_editor.GetLength(), before + (c.types ? 1 : 0));
        // A key that was not accepted is what Qt passes on to the parent, so acceptance has to
        // agree with whether a character was typed.
        EXPECT_EQ(press.isAccepted(), c.types);
    }
    // With stream selection as the mode, a rectangular result can only come from the Alt+Shift
    // chord itself.
    m_editor.SetBlockSelect(false);
    m_editor.GotoPos(0);
    QTest::keyClick(&m_editor, Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_editor.Call(Sci::SCI_SELECTIONISRECTANGLE), 1);
}

TEST_F(Editor, ContextMenuLeavesTheCaretAndHandsOnTheChosenCommand) {
    Show();
    m_editor.AddText("some words here");
    m_editor.SetSel(0, 4);
    QStringList shown;
    int commandOfAboutToShow = 0;
    // Reading the first action here shows that the menu is already filled when the signal goes
    // out, so a listener can change it before it is shown.
    QObject::connect(&m_editor, &CMFCScintilla::contextMenuAboutToShow,
                     [&](QMenu* menu) { commandOfAboutToShow = menu->actions().first()->data().toInt(); });
    // The runner takes the place of showing the menu, which would wait for a user. The action it
    // returns counts as the chosen one, and null would mean that nothing was chosen.
    m_editor.SetContextMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            shown << action->text();
            if (action->text() == "Upper Case") chosen = action;
        }
        return chosen;
    });
    QSignalSpy commands(&m_editor, &CMFCScintilla::contextCommand);
    QTest::mouseClick(m_editor.viewport(), Qt::RightButton, {}, PointOf(10));
    // A synthetic right click need not bring a context menu event, which normally comes from the
    // window system. It is sent by hand only if the click gave no command, so the command is not
    // counted twice.
    if (commands.isEmpty()) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, PointOf(10),
                                m_editor.viewport()->mapToGlobal(PointOf(10)));
        QCoreApplication::sendEvent(m_editor.viewport(), &event);
    }
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.first().first().toInt(), 32846);
    EXPECT_EQ(commandOfAboutToShow, 57643);
    // The click at position 10 lies outside the selection 0 to 4. Had it moved the caret, the
    // chosen command would have worked on the wrong text.
    EXPECT_EQ(m_editor.GetSelectionStart(), 0);
    EXPECT_EQ(m_editor.GetSelectionEnd(), 4);
    EXPECT_EQ(shown, (QStringList{"Undo", "Redo", "", "Cut", "Copy", "Paste", "Delete", "", "Cut Append",
                                  "Copy Append", "", "Upper Case", "Lower Case", "", "Insert", "",
                                  "Select All", "", "Create template from Selection"}));
}

TEST_F(Editor, ContextMenuCommands) {
    std::vector<std::pair<std::string, int>> entries;
    const std::unique_ptr<QMenu> menu = BuildEditorContextMenu(&m_editor);
    // The lambda calls itself for submenus, which needs a named std::function captured by
    // reference. A submenu adds its entries but not its own title, so Date, Time and File Name
    // appear where "Insert" stands in the menu.
    const std::function<void(const QMenu&)> collect = [&](const QMenu& from) {
        for (QAction* action : from.actions()) {
            if (action->menu())
                collect(*action->menu());
            else if (!action->isSeparator())
                entries.emplace_back(action->text().toStdString(), action->data().toInt());
        }
    };
    collect(*menu);
    std::vector<std::pair<std::string, int>> expected = {
        {"Undo", 57643},       {"Redo", 57644},        {"Cut", 57635},
        {"Copy", 57634},       {"Paste", 57637},       {"Delete", 57632},
        {"Cut Append", 32851}, {"Copy Append", 32852}, {"Upper Case", 32846},
        {"Lower Case", 32847}, {"Date", 32849},        {"Time", 32850},
        {"File Name", 32799},  {"Select All", 57642},  {"Create template from Selection", 32780}};
    EXPECT_EQ(entries, expected);
}

// A name that is not valid UTF-8 would reach the open call as other bytes: it is refused, with a message.
TEST_F(Editor, DroppedFilesAreHandedOn) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromEncoded("file:///tmp/lat%E9.txt"),
                  QUrl::fromLocalFile("/tmp/b c.txt")});
    // Must exist before the drop: it answers the message box, which would otherwise wait for a
    // user and block the test.
    testsupport::MessageBoxAnswerer boxes;
    QSignalSpy dropped(&m_editor, &CMFCScintilla::filesDropped);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_editor.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_editor.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    // The refused name does not stop the others. They arrive together in one signal and in their
    // dropped order.
    EXPECT_EQ(dropped.first().first().toStringList(), (QStringList{"/tmp/a.txt", "/tmp/b c.txt"}));
    // The component would by default take dropped content as text, so the document has to be still
    // empty.
    EXPECT_EQ(m_editor.GetLength(), 0);
    const QStringList messages = boxes.TextList();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages.first().startsWith("\"/tmp/lat\\xE9.txt\" cannot be opened: its name is not valid UTF-8"))
        << messages.first().toStdString();
}

TEST_F(Editor, TwoEditorsShareOneDocument) {
    m_editor.AddText("shared");
    auto second = std::make_unique<CMFCScintilla>();
    second->PrepareEditor();
    second->SetDocPointer(m_editor.GetDocPointer());
    EXPECT_EQ(second->GetLength(), 6);
    second->AddText("!");
    EXPECT_EQ(m_editor.GetLength(), 7);
    EXPECT_TRUE(m_editor.IsModified());
    // Destroying one editor may give up only its own hold on the document; the first editor must
    // still be able to read all 7 bytes.
    second.reset();
    EXPECT_EQ(m_editor.GetLength(), 7);
}

TEST_F(Editor, TypedCallsCarryWholePointersAndPositions) {
    std::string text = "0123456789";
    m_editor.AddText(text.c_str());
    char buffer[8] = {};
    EXPECT_EQ(m_editor.GetTextRange(2, 6, buffer), 4);
    EXPECT_STREQ(buffer, "2345");
    EXPECT_EQ(std::string(m_editor.GetRangePointer(7, 3), 3), "789");
    m_editor.SetTargetStart(3);
    m_editor.SetTargetEnd(5);
    // The position -1 has a different meaning in each call: here it is the end of the target, 5,
    // and for GetColumn below it is the caret, 4.
    EXPECT_EQ(m_editor.GetCharAt(-1), '5');
    m_editor.GotoPos(4);
    EXPECT_EQ(m_editor.GetColumn(-1), 4);
}

}  // namespace

namespace {

// A document a screen reader reads: CRLF lines with two- and four-byte characters, long enough that
// counting from its start would show.
class AccessibleEditor : public Editor {
protected:
    static constexpr int kLines = 40000;
    void SetUp() override {
        Editor::SetUp();
        std::string text;
        for (int i = 0; i < kLines; ++i)
            text += "caf\xC3\xA9 line " + std::to_string(i) + " \xF0\x9D\x84\x9E end\r\n";
        text += "last words here";
        m_editor.AddText(text.c_str(), static_cast<CMFCScintilla::Position>(text.size()));
        // Counted in code points, where the accented letter and the clef are one each: the line
        // with a one-digit number has 19 characters, its CRLF included.
        m_lineCharacters = QString::fromUtf8("caf\xC3\xA9 line 0 \xF0\x9D\x84\x9E end\r\n").toUcs4().size();
        m_expectedCount = 0;
        for (int i = 0; i < kLines; ++i)
            m_expectedCount += m_lineCharacters + static_cast<int>(std::to_string(i).size()) - 1;
        m_expectedCount += 15;
    }
    void TearDown() override {
        // The event sink, the followed bus and the accessibility state belong to the process, not
        // to the fixture. Left set, they would reach into the tests that run afterwards.
        common::CScintillaAccessibleEvents::SetEventSink(nullptr);
        platform::CScreenReader::Instance().Follow(QString());
        QAccessible::setActive(false);
    }
    // Returns null when there is no accessible object or it carries no text, so a test has to
    // assert on it before use.
    QAccessibleTextInterface* Text() {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_editor);
        return accessible ? accessible->textInterface() : nullptr;
    }
    qsizetype m_lineCharacters = 0;
    int m_expectedCount = 0;
};

// Asked for before any screen reader runs, the editor's accessible object still carries its text.
TEST_F(AccessibleEditor, TextCaretAndLinesInCharactersAtTheEndOfALargeDocument) {
    ASSERT_FALSE(QAccessible::isActive());
    Show();
    QAccessibleTextInterface* text = Text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&m_editor)->role(), QAccessible::EditableText);
    EXPECT_NE(QAccessible::queryAccessibleInterface(&m_editor)->editableTextInterface(), nullptr);
    const int count = m_expectedCount;
    EXPECT_EQ(text->characterCount(), count);

    QTest::keyClick(&m_editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), count);
    int start = -1;
    int end = -1;
    // The offset equal to the character count lies behind the last character. It is a valid caret
    // position and has to answer with the last line, not with nothing.
    EXPECT_EQ(text->textAtOffset(count, QAccessible::LineBoundary, &start, &end), "last words here");
    EXPECT_EQ(start, count - 15);
    EXPECT_EQ(end, count);
    const QString before = text->textBeforeOffset(count, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(before, QString::fromUtf8("caf\xC3\xA9 line 39999 \xF0\x9D\x84\x9E end\r\n"));
    EXPECT_EQ(end - start, before.toUcs4().size());
    // Seven characters before the end is the "d" of "words", so the word has to be found from its
    // middle, with start and end at its borders.
    EXPECT_EQ(text->textAtOffset(count - 7, QAccessible::WordBoundary, &start, &end), "words");
    EXPECT_EQ(text->text(start, end), "words");
    EXPECT_EQ(text->textAtOffset(count - 1, QAccessible::CharBoundary, &start, &end), "e");
    EXPECT_EQ(start, count - 1);

    // Offsets count characters, not bytes or UTF-16 units: the clef is one character.
    const int clef = count - 15 - 7;
    // The clef is followed by " end" and CRLF, 6 characters, which puts it 7 before the last line.
    // Counting UTF-16 units would give it two places and shift this range.
    EXPECT_EQ(text->text(clef - 1, clef + 2), QString::fromUtf8(" \xF0\x9D\x84\x9E "));
    // The previous line has 23 characters, so 21 before its end is index 2, the "f". The word must
    // include the two-byte letter after it.
    EXPECT_EQ(text->textAtOffset(count - 15 - 21, QAccessible::WordBoundary, &start, &end),
              QString::fromUtf8("caf\xC3\xA9"));

    text->setSelection(0, count - 10, count - 5);
    EXPECT_EQ(std::string(m_editor.GetRangePointer(m_editor.Call(Sci::SCI_GETSELECTIONSTART), 5), 5),
              "words");
    int selStart = -1;
    int selEnd = -1;
    text->selection(0, &selStart, &selEnd);
    EXPECT_EQ(selStart, count - 10);
    EXPECT_EQ(selEnd, count - 5);
    EXPECT_EQ(text->selectionCount(), 1);

    const QRect rect = text->characterRect(count - 7);
    EXPECT_FALSE(rect.isEmpty());
    // The two calls must be inverses of each other: the middle of a character's rectangle leads
    // back to the same offset.
    EXPECT_EQ(text->offsetAtPoint(rect.center()), count - 7);
}

TEST_F(AccessibleEditor, EditingThroughTheAccessibleObject) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_editor);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    const int count = m_expectedCount;
    // The edits run from the end of the text towards its start, so each offset worked out from the
    // original count is still right when it is used. "words" becomes a three-letter word, ">" goes
    // before "last", and the first "c" is deleted.
    editable->replaceText(count - 10, count - 5, QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    editable->insertText(count - 15, QStringLiteral(">"));
    editable->deleteText(0, 1);
    QAccessibleTextInterface* text = accessible->textInterface();
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8(">last \xC3\xA9t\xC3\xA9 here"));
    EXPECT_EQ(text->text(0, 4), QString::fromUtf8("af\xC3\xA9 "));
    m_editor.Call(Sci::SCI_SETREADONLY, 1);
    // Asked again after the change, the object no longer offers editing; a reader is told both by
    // the missing interface and by the state.
    EXPECT_EQ(accessible->editableTextInterface(), nullptr);
    EXPECT_TRUE(accessible->state().readOnly);
}

// A plain copy of an event. The offset is the place of the change, the caret or the start of the
// selection; the text is what was inserted or removed, or the end of the selection written as a
// number.
struct HeardEvent {
    QAccessible::Event type;
    int offset;
    QString text;
};
// The list is shared by the whole process, so a test clears it before the part it wants to judge.
std::vector<HeardEvent>& Heard() {
    static std::vector<HeardEvent> heard;
    return heard;
}
// Copies the values out at once instead of keeping the event pointer, as the event need not
// outlive this call. Kinds not listed here are dropped, so an empty list says nothing about them.
void Hear(QAccessibleEvent* event) {
    switch (event->type()) {
        case QAccessible::TextInserted: {
            auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            Heard().push_back({event->type(), inserted->changePosition(), inserted->textInserted()});
            break;
        }
        case QAccessible::TextRemoved: {
            auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            Heard().push_back({event->type(), removed->changePosition(), removed->textRemoved()});
            break;
        }
        case QAccessible::TextCaretMoved:
            Heard().push_back(
                {event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {}});
            break;
        case QAccessible::TextSelectionChanged: {
            auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            Heard().push_back(
                {event->type(), selection->selectionStart(), QString::number(selection->selectionEnd())});
            break;
        }
        default:
            break;
    }
}
// True if at least one event matches in all three values. Further events and their order are
// ignored, so a repeated report does not fail a test.
bool HeardOne(QAccessible::Event type, int offset, const QString& text = {}) {
    return std::any_of(Heard().begin(), Heard().end(), [&](const HeardEvent& e) {
        return e.type == type && e.offset == offset && e.text == text;
    });
}

// A screen reader started after the editor was first asked for hears the caret and each change, and
// the line index the offsets come from goes when it stops.
TEST_F(AccessibleEditor, AScreenReaderStartedLaterHearsTheCaretAndTheChanges) {
    Show();
    // Creates the accessible object while accessibility is still off; the events below have to
    // come from an object that existed before the reader.
    ASSERT_NE(Text(), nullptr);
    Heard().clear();
    common::CScintillaAccessibleEvents::SetEventSink(Hear);
    QAccessible::setActive(true);
    const int count = m_expectedCount;

    QTest::keyClick(&m_editor, Qt::Key_End, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(HeardOne(QAccessible::TextCaretMoved, count));
    QTest::keyClick(&m_editor, Qt::Key_X, Qt::NoModifier);
    Settle();
    // The insert is reported at the place where the text went in, count, while the caret event
    // gives the place after it, count + 1.
    EXPECT_TRUE(HeardOne(QAccessible::TextInserted, count, QStringLiteral("x")));
    EXPECT_TRUE(HeardOne(QAccessible::TextCaretMoved, count + 1));
    QTest::keyClick(&m_editor, Qt::Key_Backspace, Qt::NoModifier);
    Settle();
    EXPECT_TRUE(HeardOne(QAccessible::TextRemoved, count, QStringLiteral("x")));
    QTest::keyClick(&m_editor, Qt::Key_Left, Qt::ShiftModifier);
    Settle();
    // Shift+Left selects the last character, from count - 1 to count; the second number is carried
    // in the text field.
    EXPECT_TRUE(HeardOne(QAccessible::TextSelectionChanged, count - 1, QString::number(count)));
    QTest::keyClick(&m_editor, Qt::Key_Home, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(HeardOne(QAccessible::TextCaretMoved, 0));
    EXPECT_NE(m_editor.Call(Sci::SCI_GETLINECHARACTERINDEX) & Sci::SC_LINECHARACTERINDEX_UTF32, 0);

    QAccessible::setActive(false);
    // No event loop runs in between, so the line index has to be released during setActive(false)
    // itself.
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETLINECHARACTERINDEX), Sci::SC_LINECHARACTERINDEX_NONE);
    Heard().clear();
    QTest::keyClick(&m_editor, Qt::Key_X, Qt::NoModifier);
    Settle();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(m_editor.Call(Sci::SCI_GETLINECHARACTERINDEX), Sci::SC_LINECHARACTERINDEX_NONE);
}

// Qt's bridge stays connected to the accessibility bus whether or not a screen reader runs; the editor
// spends nothing until the bus says one is on, hears it from then on, and drops the line index when
// it stops.
TEST_F(AccessibleEditor, NothingIsSpentUntilTheBusSaysAScreenReaderIsOn) {
    testsupport::CA11yStatusBus bus;
    if (bus.Address().isEmpty()) GTEST_SKIP() << "dbus-daemon did not start";
    // The bus starts with accessibility and the screen reader both off, while setActive(true)
    // below makes Qt itself active. Only the bus can then tell that there is nobody to hear the
    // events.
    ASSERT_TRUE(bus.Serve(false, false));
    platform::CScreenReader& reader = platform::CScreenReader::Instance();
    reader.Follow(bus.Address());
    QAccessible::setActive(true);
    Show();
    Heard().clear();
    common::CScintillaAccessibleEvents::SetEventSink(Hear);
    const int count = m_expectedCount;
    const auto index = [this] { return m_editor.Call(Sci::SCI_GETLINECHARACTERINDEX); };

    // Gives the bus time to answer, so that the silence checked below is not merely an answer
    // still on its way.
    QTest::qWait(200);
    QTest::keyClick(&m_editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&m_editor, Qt::Key_X, Qt::NoModifier);
    Settle();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(index(), Sci::SC_LINECHARACTERINDEX_NONE);

    // As the bus launcher does: accessibility on with the reader, and left on when it stops.
    bus.Set(QStringLiteral("IsEnabled"), true);
    bus.Set(QStringLiteral("ScreenReaderEnabled"), true);
    // The change arrives as a message from the bus, so the test waits for it, for 5 seconds at
    // most, instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.IsOn(); }, 5000));
    QTest::keyClick(&m_editor, Qt::Key_Backspace, Qt::NoModifier);
    Settle();
    // The "x" was typed before the reader came, and the index is made only now. The offset must
    // nevertheless be right for the text as it stands.
    EXPECT_TRUE(HeardOne(QAccessible::TextRemoved, count, QStringLiteral("x")));
    EXPECT_TRUE(HeardOne(QAccessible::TextCaretMoved, count));
    QTest::keyClick(&m_editor, Qt::Key_Home, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(HeardOne(QAccessible::TextCaretMoved, 0));
    EXPECT_NE(index() & Sci::SC_LINECHARACTERINDEX_UTF32, 0);

    // "IsEnabled" stays on, so the editor has to go by the screen reader's own state.
    bus.Set(QStringLiteral("ScreenReaderEnabled"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.IsOn(); }, 5000));
    EXPECT_EQ(index(), Sci::SC_LINECHARACTERINDEX_NONE);
    Heard().clear();
    QTest::keyClick(&m_editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&m_editor, Qt::Key_X, Qt::NoModifier);
    Settle();
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(index(), Sci::SC_LINECHARACTERINDEX_NONE);
}

// A tool's output goes in at the caret, which the user may move while the tool runs.
TEST_F(Editor, ToolOutputGoesInAtTheCaretAndTheEndIsReportedOnce) {
    // The spy is connected before the tool starts, so even an end reported during the call is
    // counted.
    QSignalSpy finished(&m_editor, &CMFCScintilla::processFinished);
    m_editor.AddText("XY", 2);
    m_editor.SetSel(1, 1);
    ASSERT_TRUE(m_editor.RunCommandLine({"printf", {"one\r\ntwo"}, {}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 10000));
    EXPECT_EQ(std::string(m_editor.GetRangePointer(0, m_editor.GetLength()), size_t(m_editor.GetLength())),
              "Xone\r\ntwoY");
    // The caret was at 1 and 8 bytes came in, so it now stands at 9, behind the output and before
    // the "Y". The next output would continue there.
    EXPECT_EQ(m_editor.GetCurrentPos(), 9);

    // A tool that cannot start is reported within the call itself: it returns false, the end is
    // already signalled, and the message goes into the text on a line of its own.
    EXPECT_FALSE(m_editor.RunCommandLine({"/nonexistent/tool", {}, {}}));
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(std::string(m_editor.GetRangePointer(0, m_editor.GetLength()), size_t(m_editor.GetLength())),
              "Xone\r\ntwo\r\nError message: Redirect console error: 2\r\nY");
    // Leaves time for a second, late report of the same failure, which would make a listener count
    // one run twice.
    QTest::qWait(100);
    EXPECT_EQ(finished.count(), 2);
}

// Output into a document keeps to the same bound as "Tool Results", and the document it cut stays
// modified however far the user undoes: nothing reads as saved that is not.
TEST_F(Editor, ToolOutputPastTheBoundDropsTheOldestAndTheDocumentStaysModified) {
    QSignalSpy finished(&m_editor, &CMFCScintilla::processFinished);
    m_editor.AddText("user\n", 5);
    // The save point is set with the user's text in place, so the modified state checked later can
    // only come from the run.
    m_editor.SetSavePoint();
    constexpr int kLines = 9'000'000;
    // With -w each number has 7 digits, so a line takes 8 bytes and the run writes 72,000,000
    // bytes, more than the bound lets stay. Equal line lengths make a cut in the middle of a line
    // easy to notice.
    ASSERT_TRUE(m_editor.RunCommandLine({"seq", {"-w", "1", QString::number(kLines)}, {}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 120000));
    const CMFCScintilla::Position length = m_editor.GetLength();
    const std::string text(m_editor.GetRangePointer(0, length), size_t(length));
    // The user's text before the caret stays; the output after it keeps to the bound.
    ASSERT_EQ(text.rfind("user\n[output truncated]\n", 0), 0u) << text.substr(0, 60);
    // The 5 bytes of "user\n" are not output and do not count towards the bound; the truncation
    // line does.
    EXPECT_LE(length - 5, tooloutput::TOOL_OUTPUT_LIMIT);
    EXPECT_EQ(text.find("[output truncated]", 6), std::string::npos);
    // The truncation line takes 19 bytes with its line end. The line end 7 bytes after it shows
    // that the kept output starts with a whole number, not with the rest of one.
    EXPECT_EQ(text.substr(5 + 19, 8).find('\n'), 7u);
    EXPECT_EQ(text.substr(text.size() - 8), std::to_string(kLines) + "\n");
    EXPECT_EQ(m_editor.GetCurrentPos(), length);
    EXPECT_TRUE(m_editor.IsModified());
    // An edit after the run is undone as usual; undoing further never reaches a saved state.
    m_editor.AddText("x", 1);
    while (m_editor.CanUndo()) m_editor.Undo();
    // The text the cut removed cannot be brought back by undo, so an empty undo history must not
    // pass for the saved state.
    EXPECT_TRUE(m_editor.IsModified());
    EXPECT_EQ(m_editor.GetLength(), length);
}

// One batch larger than what a cut keeps replaces the run's whole output: the output that follows
// still goes after the "[output truncated]" line, never before it.
TEST_F(Editor, ToolOutputInOneBatchPastTheBoundKeepsOneTruncatedLineFirst) {
    m_editor.AddText("user\n", 5);
    // Used without a process, so the test decides the size of each batch. The calls have to come
    // in the order of a run: BeginRun, Add as often as needed, EndRun.
    CEditorToolOutput output(m_editor);
    output.BeginRun();
    output.Add("first\n");
    QByteArray batch;
    const QByteArray line = QByteArray(99, 'x') + '\n';
    while (batch.size() < tooloutput::TOOL_OUTPUT_LIMIT) batch += line;
    // This batch alone reaches the bound, so "first\n" and the beginning of the batch itself must
    // go. The insertion point then has to be set behind the new truncation line for the two
    // batches that follow.
    output.Add(batch);
    output.Add("next\n");
    output.Add("last\n");
    output.EndRun();
    const CMFCScintilla::Position length = m_editor.GetLength();
    const std::string text(m_editor.GetRangePointer(0, length), size_t(length));
    ASSERT_EQ(text.rfind("user\n[output truncated]\nxxx", 0), 0u) << text.substr(0, 60);
    // The search starts at 6, just past the beginning of the first truncation line at 5, so it
    // would find a second one.
    EXPECT_EQ(text.find("[output truncated]", 6), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 10), "next\nlast\n");
    EXPECT_LE(length - 5, tooloutput::TOOL_OUTPUT_LIMIT);
    // The caret has to follow the output through the cut as well, or later output would land in
    // the middle of the text.
    EXPECT_EQ(m_editor.GetCurrentPos(), length);
}

}  // namespace
