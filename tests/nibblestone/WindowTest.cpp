// The "NibblestoneWin" window driven as the program drives it: messages in, notifications out, and
// real keys and mouse clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "EngineTestSupport.h"
#include "nibblestone/NibblestoneWin.h"
#include "nibblestone/NibblestoneWnd.h"

using namespace hextest;
using platform::SendMessage;

namespace {

// The window's parent, as the hex view is: it records the notifications.
class Parent : public QWidget, public platform::NotifySink {
public:
    // Codes are kept in the order they arrive and pile up until a test clears them, so tests can
    // check exact sequences.
    platform::LRESULT OnNotify(platform::NMHDR* header) override {
        codes.push_back(header->code);
        return 0;
    }
    std::vector<std::int32_t> codes;
};

class WindowTest : public ::testing::Test {
protected:
    // Showing, initialising and focusing the window may notify the parent, so the record is
    // cleared last and each test starts from an empty one.
    void SetUp() override {
        m_parent.resize(800, 400);
        // The Qt parent deletes the window. m_parent is declared after m_folder and so is
        // destroyed first, which takes the window away before the folder its file lies in.
        m_window = new nibblestone::CNibblestoneWnd(&m_parent);
        m_window->setGeometry(0, 0, 800, 400);
        m_parent.show();
        SendMessage(m_window, HXWM_INIT, 1);
        m_window->setFocus();
        m_parent.codes.clear();
    }

    // The path is a local string, so the pointer in the message is good only while the message is
    // handled. Notifications caused by opening are dropped.
    void Open(const Bytes& bytes) {
        const std::string path = m_folder.Write("data.bin", bytes);
        ASSERT_EQ(SendMessage(m_window, HXWM_OPENFILE, reinterpret_cast<platform::WPARAM>(path.c_str())), 1);
        m_parent.codes.clear();
    }
    Bytes Data() { return Contents(const_cast<nibblestone::CHexBuffer&>(m_window->Buffer())); }
    platform::LRESULT Send(platform::UINT message, platform::WPARAM w = 0, platform::LPARAM l = 0) {
        return SendMessage(m_window, message, w, l);
    }
    void Type(const char* keys) { QTest::keyClicks(m_window, QString::fromLatin1(keys)); }
    // Works in two messages as the program does: the first hands over the pattern, the second
    // searches from the current caret position. The offset comes back through the pointer in the
    // request, and a reply of 0 means no match.
    std::optional<std::uint32_t> Find(const std::string& text, bool up, bool matchCase = true) {
        const HexSearchPattern pattern{reinterpret_cast<const std::uint8_t*>(text.data()),
                                       static_cast<std::uint32_t>(text.size()), up, matchCase};
        EXPECT_EQ(Send(HXWM_SETSEARCH, reinterpret_cast<platform::WPARAM>(&pattern)), 1);
        std::uint32_t offset = 0;
        const HexFindRequest request{&offset, static_cast<std::uint32_t>(Send(HXWM_GETPOS)), up};
        if (Send(HXWM_FINDNEXT, reinterpret_cast<platform::WPARAM>(&request)) == 0) return std::nullopt;
        return offset;
    }

    TempFolder m_folder;
    Parent m_parent;
    nibblestone::CNibblestoneWnd* m_window = nullptr;
};

TEST_F(WindowTest, TypingHexDigitsOverwritesAndInsertModeInserts) {
    Open(FromText("ABCD"));
    // The first digit sets the high half and keeps the low one: 4 on 'A' (0x41) gives 0x41 again,
    // and the f that follows makes it 0x4F.
    Type("4");
    EXPECT_EQ(Data(), (Bytes{0x41, 'B', 'C', 'D'}));
    EXPECT_EQ(Send(HXWM_GETPOS), 0) << "the caret stays on the byte until its second digit";
    Type("f");
    EXPECT_EQ(Data(), (Bytes{0x4F, 'B', 'C', 'D'}));
    EXPECT_EQ(Send(HXWM_GETPOS), 1);
    EXPECT_EQ(Send(HXWM_GETMODIFY), 1);

    QTest::keyClick(m_window, Qt::Key_Insert);
    EXPECT_EQ(Send(HXWM_GETINSERTMODE), 1);
    // In insert mode the two digits together add one byte, 0x7E, in front of 'B'.
    Type("7e");
    EXPECT_EQ(Data(), (Bytes{0x4F, 0x7E, 'B', 'C', 'D'}));
    EXPECT_EQ(Send(HXWM_GETPOS), 2);
    Type("xz ");
    EXPECT_EQ(Data().size(), 5u) << "only hex digits are typed in the hex column";
}

// The two digits of a byte are one change; digits in other bytes are changes of their own.
TEST_F(WindowTest, BothDigitsOfAByteAreUndoneTogether) {
    Open(FromText("ABCD"));
    Type("0011");
    EXPECT_EQ(Data(), (Bytes{0x00, 0x11, 'C', 'D'}));
    Send(HXWM_UNDO);
    EXPECT_EQ(Data(), (Bytes{0x00, 'B', 'C', 'D'}));
    Send(HXWM_UNDO);
    EXPECT_EQ(Data(), FromText("ABCD"));
    EXPECT_EQ(Send(HXWM_CANUNDO), 0);
    Send(HXWM_SETPOS, 0);
    Type("7");
    QTest::keyClick(m_window, Qt::Key_Left);
    QTest::keyClick(m_window, Qt::Key_Right);
    Send(HXWM_SETPOS, 1);
    Send(HXWM_SETPOS, 0);
    // The first 7 turned 0x41 into 0x71, and the caret then left the byte and came back. One undo
    // must stop at 0x71; had the digits been joined into one change, it would have gone back to
    // 0x41.
    Type("7");
    Send(HXWM_UNDO);
    EXPECT_EQ(Data(), (Bytes{0x71, 'B', 'C', 'D'})) << "a caret move in between makes two changes";
}

// The menus show Ctrl+Y beside Redo and no accelerator carries it: the window takes it itself, as
// the text editor does.
TEST_F(WindowTest, CtrlYRedoesWhatWasUndone) {
    Open(FromText("ABCD"));
    Type("00");
    Send(HXWM_UNDO);
    ASSERT_EQ(Data(), FromText("ABCD"));
    // One key press brings back both digits, as they were undone as one change, and leaves nothing
    // more to redo.
    QTest::keyClick(m_window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Data(), (Bytes{0x00, 'B', 'C', 'D'}));
    EXPECT_EQ(Send(HXWM_CANREDO), 0);
    EXPECT_EQ(Send(HXWM_GETMODIFY), 1);
}

TEST_F(WindowTest, TheTextColumnTakesCharactersAndTabSwitchesColumns) {
    Open(FromText("....."));
    QTest::keyClick(m_window, Qt::Key_Tab);
    Type("Hi!");
    EXPECT_EQ(Data(), FromText("Hi!.."));
    QTest::keyClick(m_window, Qt::Key_Insert);
    Type("9");
    EXPECT_EQ(Data(), FromText("Hi!9.."));
    QTest::keyClick(m_window, Qt::Key_Tab);
    // Insert mode outlasts the change of column, and in the hex column these two characters are
    // digits of one byte, so a single 0x00 goes in.
    Type("00");
    EXPECT_EQ(Data(), (Bytes{'H', 'i', '!', '9', 0x00, '.', '.'}));
}

TEST_F(WindowTest, TypingAtTheEndAppendsInBothModes) {
    Open({});
    // With the caret at the end there is nothing to overwrite, so the first digit adds a byte and
    // the second completes it: one byte, 0x12, rather than two.
    Type("1");
    Type("2");
    EXPECT_EQ(Data(), (Bytes{0x12}));
    QTest::keyClick(m_window, Qt::Key_Tab);
    Type("A");
    EXPECT_EQ(Data(), (Bytes{0x12, 'A'}));
    EXPECT_EQ(Send(HXWM_GETLENGTH), 2);
}

TEST_F(WindowTest, NotificationsTellTheParentWhatChanged) {
    Open(FromText("0123456789"));
    Send(HXWM_SETPOS, 4);
    EXPECT_EQ(m_parent.codes, (std::vector<std::int32_t>{HXN_POSCHANGED}));
    m_parent.codes.clear();
    Type("a");
    EXPECT_EQ(m_parent.codes, (std::vector<std::int32_t>{HXN_MODIFIED}))
        << "first digit: same byte, now modified";
    m_parent.codes.clear();
    // The second digit finishes the byte and moves the caret on. The data was already modified, so
    // no second notice of that is sent.
    Type("b");
    EXPECT_EQ(m_parent.codes, (std::vector<std::int32_t>{HXN_POSCHANGED}));
    m_parent.codes.clear();
    QTest::keyClick(m_window, Qt::Key_Insert);
    EXPECT_EQ(m_parent.codes, (std::vector<std::int32_t>{HXN_INSERTMODE}));
    m_parent.codes.clear();
    // Both digits form one change, so the first undo restores the byte and the second finds
    // nothing left to take back.
    Send(HXWM_UNDO);
    Send(HXWM_UNDO);
    EXPECT_EQ(Send(HXWM_GETMODIFY), 0);
    // Only the last code is checked, which leaves room for other notifications before it, such as
    // one for the caret.
    EXPECT_EQ(m_parent.codes.back(), HXN_MODIFIED);
    EXPECT_EQ(Data(), FromText("0123456789"));
    EXPECT_EQ(Send(HXWM_CANUNDO), 0);
    EXPECT_EQ(Send(HXWM_CANREDO), 1);
    Send(HXWM_REDO);
    EXPECT_EQ(Send(HXWM_GETMODIFY), 1);
}

TEST_F(WindowTest, KeysMoveAndExtendTheSelection) {
    Open(Bytes(100, 0));
    // A row holds 16 bytes, so one down and one right lead from 0 to 17. The two shifted steps
    // then select bytes 17 and 18, which Delete removes.
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Right);
    EXPECT_EQ(Send(HXWM_GETPOS), 17);
    QTest::keyClick(m_window, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(m_window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Send(HXWM_HASSELECTION), 1);
    QTest::keyClick(m_window, Qt::Key_Delete);
    EXPECT_EQ(Send(HXWM_GETLENGTH), 98);
    QTest::keyClick(m_window, Qt::Key_End, Qt::ControlModifier);
    // The caret may stand one past the last byte, at the length itself; Backspace from there
    // removes that last byte.
    EXPECT_EQ(Send(HXWM_GETPOS), 98);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    EXPECT_EQ(Send(HXWM_GETLENGTH), 97);
    QTest::keyClick(m_window, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Send(HXWM_GETPOS), 0);
    EXPECT_EQ(Send(HXWM_HASSELECTION), 0);
}

TEST_F(WindowTest, FindNextSelectsAndMovesOnBothWays) {
    Open(FromText("MZ..MZ..mz"));
    EXPECT_EQ(Find("MZ", false), 0u) << "a match at the caret counts";
    // The match found is selected by hand, since a search that started on the selected match again
    // would never get past it.
    Send(HXWM_SETSEL, 0, 2);
    EXPECT_EQ(Find("MZ", false), 4u) << "the selected match is passed over";
    Send(HXWM_SETSEL, 4, 2);
    EXPECT_EQ(Find("MZ", false), std::nullopt);
    EXPECT_EQ(Find("MZ", false, false), 8u);
    Send(HXWM_SETSEL, 8, 2);
    EXPECT_EQ(Find("MZ", true), 4u);
    Send(HXWM_SETSEL, 4, 2);
    EXPECT_EQ(Find("MZ", true), 0u);
    const HexSearchPattern empty{nullptr, 0, 0, 1};
    // An empty pattern is refused when it is set, before a search is asked for.
    EXPECT_EQ(Send(HXWM_SETSEARCH, reinterpret_cast<platform::WPARAM>(&empty)), 0);
}

TEST_F(WindowTest, CopyCutAndPasteGoThroughTheClipboard) {
    Open(Bytes{0x4D, 0x5A, 0x90, 0x00});
    Send(HXWM_SETSEL, 1, 2);
    EXPECT_EQ(Send(WM_COPY), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5A 90"));
    Send(HXWM_SETPOS, 0);
    EXPECT_EQ(Send(WM_PASTE), 0) << "overwrite mode writes over as many bytes";
    // The two pasted bytes replace two and the length stays. The caret ends up behind them, which
    // is why the next paste goes in at offset 2.
    EXPECT_EQ(Data(), (Bytes{0x5A, 0x90, 0x90, 0x00}));
    QTest::keyClick(m_window, Qt::Key_Insert);
    // Plain text from elsewhere is read as hex pairs while the hex column is active; in the text
    // column further down, "ok" goes in as its two characters.
    QApplication::clipboard()->setText(QStringLiteral("01 02"));
    EXPECT_EQ(Send(WM_PASTE), 0);
    EXPECT_EQ(Data(), (Bytes{0x5A, 0x90, 0x01, 0x02, 0x90, 0x00}));
    Send(HXWM_SETSEL, 0, 2);
    EXPECT_EQ(Send(WM_CUT), 0);
    EXPECT_EQ(Data(), (Bytes{0x01, 0x02, 0x90, 0x00}));
    QTest::keyClick(m_window, Qt::Key_Tab);
    QApplication::clipboard()->setText(QStringLiteral("ok"));
    EXPECT_EQ(Send(WM_PASTE), 0);
    EXPECT_EQ(Data(), (Bytes{'o', 'k', 0x01, 0x02, 0x90, 0x00}));
    Send(HXWM_SETPOS, 0);
    EXPECT_NE(Send(WM_COPY), 0) << "nothing selected, nothing copied";
}

TEST_F(WindowTest, ScrollingToTheEndOfALargeFileShowsItsLastRows) {
    const std::string path = m_folder.Path("large.bin");
    // An empty file is stretched to 256 MB without writing data, so the size costs no real disk
    // space.
    ASSERT_EQ(::truncate(m_folder.Write("large.bin", {}).c_str(), 256 * 1024 * 1024), 0);
    ASSERT_EQ(Send(HXWM_OPENFILE, reinterpret_cast<platform::WPARAM>(path.c_str())), 1);
    const std::uint32_t last = static_cast<std::uint32_t>(Send(HXWM_GETLENGTH)) - 1;
    Send(HXWM_SETPOS, last);
    Send(HXWM_SCROLLTO, last);
    const std::uint64_t row = last / 16;
    // The last byte's row, 16777215, must lie between the top row and the last visible one.
    EXPECT_LE(m_window->TopRow(), row);
    EXPECT_GT(m_window->TopRow() + static_cast<std::uint64_t>(m_window->VisibleRows()), row);
    // Grabbing makes the window paint, so the rows at the end are really read; the cache must
    // still hold no more than 2 MB afterwards.
    EXPECT_FALSE(m_window->grab().isNull());
    m_window->verticalScrollBar()->setValue(0);
    EXPECT_EQ(m_window->TopRow(), 0u);
    EXPECT_LE(m_window->Buffer().CachedBytes(), 2u * 1024 * 1024);
}

TEST_F(WindowTest, AClickPutsTheCaretOnTheByteAndAColumn) {
    Open(Bytes(64, 0));
    m_window->grab();
    const QFontMetrics metrics(m_window->font());
    // Built from the window's own font, so the click positions follow the metrics of the machine
    // and need no fixed pixel numbers.
    const nibblestone::CHexLayout layout(metrics);
    // Column 3 in the second row: 16 + 3 gives the byte at 19. The small offsets put the point
    // inside the cell and off its edge.
    const QPoint textCell(layout.TextX(3) + 1, layout.LineHeight() + 2);
    QTest::mouseClick(m_window->viewport(), Qt::LeftButton, {}, textCell);
    EXPECT_EQ(Send(HXWM_GETPOS), 19);
    // The letter isn't a hex digit, so it reaches the data only if the click also switched to the
    // text column.
    Type("Q");
    EXPECT_EQ(Data()[19], 'Q');
    const QPoint hexCell(layout.HexX(9) + 1, 2);
    QTest::mouseClick(m_window->viewport(), Qt::LeftButton, {}, hexCell);
    EXPECT_EQ(Send(HXWM_GETPOS), 9);
    Type("ff");
    EXPECT_EQ(Data()[9], 0xFF);
}

TEST_F(WindowTest, FailuresAreReportedWithTheirReason) {
    const std::string missing = m_folder.Path("missing.bin");
    EXPECT_EQ(Send(HXWM_OPENFILE, reinterpret_cast<platform::WPARAM>(missing.c_str())), 0);
    // The reply carries a pointer to the message as an integer; the message must name the file.
    const auto* text = reinterpret_cast<const char*>(Send(HXWM_GETERRORTEXT));
    EXPECT_NE(std::string(text).find(missing), std::string::npos) << text;
    const std::string folder = m_folder.Path("");
    Open(FromText("x"));
    // A folder can't be replaced by a file, so this save has to fail and leave a reason behind.
    EXPECT_EQ(Send(HXWM_SAVEFILE, reinterpret_cast<platform::WPARAM>(folder.c_str())), 0);
    EXPECT_STRNE(reinterpret_cast<const char*>(Send(HXWM_GETERRORTEXT)), "");
}

}  // namespace
