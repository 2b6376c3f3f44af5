/*
 * Drives the comparison window from outside: it is created by its class name, commanded by
 * messages and fed mouse, key and wheel events. Compare writes two input files and sends their
 * paths; the window writes a listing file and shows it, and the tests check that file, the view's
 * state, the clipboard, the pixels and the recorded boxes. Positions are a column and a line
 * counted from zero, with columns counted in bytes. A listing line starts with four marker
 * characters, so the text of a compared file begins at column 4.
 */
#include "duoscan/CompareWin.h"
#include "duoscan/CompareWindow.h"

#include "platform/MessageBox.h"
#include "platform/WindowClassRegistry.h"
#include "tests/duoscan/EngineTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MessageBoxAnswerer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

namespace duoscan {
namespace {

using testsupport::ReadFileBytes;
using testsupport::TempFolder;

class CompareWindowTest : public testing::Test {
protected:
    void SetUp() override {
        m_parent.resize(400, 200);
        // The parent owns the window, so m_window is a plain pointer that nobody deletes here.
        m_window = platform::CreateWindowOfClass(COMPAREWIN_CLASS_NAME, &m_parent, 5005);
        ASSERT_NE(m_window, nullptr);
        m_window->setGeometry(0, 0, 400, 200);
        m_parent.show();
        // Scrolling, painting and mouse tests depend on the laid-out size of the viewport, so the
        // test waits until the window is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_parent));
    }

    // Each box shown as "caption: text".
    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const testsupport::ShownBox& box : m_boxes.Boxes())
            boxes.push_back(box.caption + ": " + box.text);
        return boxes;
    }

    // The cast is unchecked: it relies on the class name giving a CCompareWindow.
    CListingView& View() { return static_cast<CCompareWindow*>(m_window)->View(); }
    // Mouse and wheel events go to this inner widget, while messages and keys go to the window
    // itself.
    QWidget* Viewport() { return static_cast<CCompareWindow*>(m_window)->viewport(); }
    platform::LRESULT Send(platform::UINT message, platform::WPARAM w = 0) {
        return platform::SendMessage(m_window, message, w, 0);
    }

    // Compares two files with the given contents; returns the message's result.
    platform::LRESULT Compare(const std::string& left, const std::string& right,
                              const std::string& output = "") {
        const std::string l = m_folder.Write("left", left);
        const std::string r = m_folder.Write("right", right);
        // Kept in a member so that a test can read the listing after the call; an empty output
        // means the default file in the test's folder.
        m_output = output.empty() ? m_folder.Path("listing") : output;
        // The request holds bare pointers into l, r and m_output. That suffices because
        // SendMessage returns after the message has been handled, while the strings still exist.
        CompareRequest request{l.c_str(), r.c_str(), m_output.c_str()};
        return Send(CMPWM_COMPARE, reinterpret_cast<platform::WPARAM>(&request));
    }

    QByteArray Clipboard() const {
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        // Takes the raw bytes and not the clipboard's text, so CR LF and bytes that are not valid
        // UTF-8 can be compared as they are.
        return mime ? mime->data("text/plain") : QByteArray();
    }

    QPoint CellCenter(int64_t column, int64_t line) {
        return QPoint(
            static_cast<int>((column - View().FirstColumn()) * View().CellWidth() + View().CellWidth() / 2),
            static_cast<int>((line - View().TopLine()) * View().CellHeight() + View().CellHeight() / 2));
    }

    QColor PixelAtRow(int64_t line, int x) {
        const QImage image = m_window->grab().toImage();
        // The picture shows the whole window, so the viewport's offset inside it must be added.
        const QPoint origin = Viewport()->mapTo(m_window, QPoint(0, 0));
        return image.pixelColor(
            origin.x() + x,
            origin.y() + static_cast<int>((line - View().TopLine()) * View().CellHeight()) + 1);
    }

    TempFolder m_folder;
    QWidget m_parent;
    QWidget* m_window = nullptr;
    std::string m_output;
    testsupport::MessageBoxAnswerer m_boxes;
};

TEST_F(CompareWindowTest, AnswersItsMessagesAndReplacesTheListing) {
    // A null request and one with null paths are both answered with 0 and, as the last check
    // shows, without a message box.
    EXPECT_EQ(Send(CMPWM_COMPARE, 0), 0);
    CompareRequest noPaths{nullptr, nullptr, nullptr};
    EXPECT_EQ(Send(CMPWM_COMPARE, reinterpret_cast<platform::WPARAM>(&noPaths)), 0);
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 0);
    // Select all answers 0 whether or not there is text, so the selection has to be asked for
    // separately. Without a listing there is nothing to select.
    EXPECT_EQ(Send(CMPWM_SELECTALL), 0);
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 0);

    EXPECT_EQ(Compare("a\nb\n", "a\nc\n"), 1);
    EXPECT_EQ(ReadFileBytes(m_output), "    a\n <! b\n !> c\n");
    EXPECT_EQ(View().LineCount(), 4);  // the empty line after the last LF
    EXPECT_EQ(Send(CMPWM_SELECTALL), 0);
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 1);

    // A new comparison replaces the lines and also drops the selection, which would otherwise
    // refer to text that is gone.
    EXPECT_EQ(Compare("x\n", "x\n"), 1);
    EXPECT_EQ(View().LineCount(), 2);
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CompareWindowTest, AListingThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    ASSERT_EQ(Compare("a\n", "b\n"), 1);
    // The folder "missing" does not exist, so the output file cannot be created and the message
    // answers 0.
    EXPECT_EQ(Compare("a\n", "a\n", m_folder.Path("missing/listing")), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    // Finding the text at position 0 means that the box begins with it; the rest of the message is
    // left open.
    EXPECT_EQ(Boxes()[0].rfind("Compare: Cannot write the comparison listing", 0), 0u) << Boxes()[0];
    // Still the first listing: one line for a, one for b and the empty line at the end.
    EXPECT_EQ(View().LineCount(), 3);
}

TEST_F(CompareWindowTest, AMissingFileIsReportedAndShowsAnEmptyListing) {
    ASSERT_EQ(Compare("a\n", "b\n"), 1);
    const std::string missing = m_folder.Path("gone");
    const std::string output = m_folder.Path("listing");
    // The same missing path on both sides still gives a single box.
    CompareRequest request{missing.c_str(), missing.c_str(), output.c_str()};
    // Unlike a listing that cannot be written, a missing input counts as a finished comparison and
    // answers 1.
    EXPECT_EQ(Send(CMPWM_COMPARE, reinterpret_cast<platform::WPARAM>(&request)), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Compare: \"" + missing + "\" is not a file that can be compared.");
    // Not even the empty last line is there, so select all finds nothing.
    EXPECT_EQ(View().LineCount(), 0);
    Send(CMPWM_SELECTALL);
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 0);
}

TEST_F(CompareWindowTest, SelectAllThenCopyTakesEveryByte) {
    // Covers CR LF ends, a last line without an end, and a tab with bytes that are not UTF-8.
    for (const std::string left : {"one\r\ntwo\r\n", "one\ntwo", "a\tb\n\xFF\xFE\n"}) {
        SCOPED_TRACE(left);
        ASSERT_EQ(Compare(left, ""), 1);
        Send(CMPWM_SELECTALL);
        Send(CMPWM_COPY);
        // The listing file is the measure, so markers and line ends must be copied too.
        EXPECT_EQ(Clipboard().toStdString(), ReadFileBytes(m_output));
    }
}

TEST_F(CompareWindowTest, CopyTakesExactlyTheHighlightedCells) {
    ASSERT_EQ(Compare("abcdef\r\nxyz\r\n", "abcdef\r\nxyz\r\n"), 1);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, CellCenter(5, 0));
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 0);  // a click selects nothing
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, CellCenter(5, 0));
    // In "    abcdef" the letter b is at column 5 and d at column 7. Both end cells belong to the
    // selection, which gives three letters.
    QTest::mouseMove(Viewport(), CellCenter(7, 0));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, CellCenter(7, 0));
    Send(CMPWM_COPY);
    EXPECT_EQ(Clipboard(), "bcd");
    // Ending on the line's end cell takes its CR LF.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, CellCenter(8, 0));
    // The letters e and f are at columns 8 and 9, and column 10 is the cell that stands for the
    // line's end.
    QTest::mouseMove(Viewport(), CellCenter(10, 0));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, CellCenter(10, 0));
    Send(CMPWM_COPY);
    EXPECT_EQ(Clipboard(), "ef\r\n");
}

TEST_F(CompareWindowTest, ShiftDownExtendsAMouseSelectionFromItsAnchor) {
    ASSERT_EQ(Compare("l1\nl2\nl3\nl4\n", "l1\nl2\nl3\nl4\n"), 1);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, CellCenter(4, 0));
    QTest::mouseMove(Viewport(), CellCenter(5, 1));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, CellCenter(5, 1));
    QTest::keyClick(m_window, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(View().Anchor(), (ListingPosition{4, 0}));
    EXPECT_EQ(View().End(), (ListingPosition{5, 2}));
    // Without Shift the same key drops the selection.
    QTest::keyClick(m_window, Qt::Key_Down);
    EXPECT_EQ(Send(CMPWM_HASSELECTION), 0);
}

TEST_F(CompareWindowTest, KeysMoveTheCaretAcrossLines) {
    ASSERT_EQ(Compare("ab\ncd\n", "ab\ncd\n"), 1);
    m_window->setFocus();
    // The caret starts at {0, 0}, so this takes it to {0, 1}. Left from there has to cross to the
    // line above, whose four marker characters and two letters end at column 6.
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Left);
    EXPECT_EQ(View().Caret(), (ListingPosition{6, 0}));  // the end of the line above
    QTest::keyClick(m_window, Qt::Key_Right);
    EXPECT_EQ(View().Caret(), (ListingPosition{0, 1}));
    QTest::keyClick(m_window, Qt::Key_End);
    EXPECT_EQ(View().Caret(), (ListingPosition{6, 1}));
    QTest::keyClick(m_window, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View().Caret(), (ListingPosition{0, 2}));
    // Selecting backwards leaves the anchor behind the end, so the two are not in sorted order.
    QTest::keyClick(m_window, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(View().Anchor(), (ListingPosition{0, 2}));
    EXPECT_EQ(View().End(), (ListingPosition{0, 0}));
}

// A screen reader reads the listing by lines and words, in characters, and its caret follows the keys.
TEST_F(CompareWindowTest, AScreenReaderReadsTheListingAndItsCaret) {
    std::string same;
    // Each é is two bytes in the listing but one character to the screen reader. Over 500 lines
    // the two counts drift far apart, so mixing them up would show.
    for (int i = 0; i < 500; ++i) same += "caf\xC3\xA9 line " + std::to_string(i) + "\n";
    ASSERT_EQ(Compare(same + "left words\n", same + "right words\n"), 1);
    const QString listing = QString::fromStdString(ReadFileBytes(m_output));
    const int count = static_cast<int>(listing.size());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_window);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(accessible->state().readOnly);
    EXPECT_EQ(text->characterCount(), count);
    EXPECT_EQ(text->text(0, count), listing);

    m_window->setFocus();
    QTest::keyClick(m_window, Qt::Key_End, Qt::ControlModifier);
    // The caret stands after the last LF, which is the offset just past the final character.
    EXPECT_EQ(text->cursorPosition(), count);
    int start = -1;
    int end = -1;
    // The caret's own line is empty, so the line before it is the last one with text, and it ends
    // where the caret is.
    EXPECT_EQ(text->textBeforeOffset(count, QAccessible::LineBoundary, &start, &end), " !> right words\n");
    EXPECT_EQ(end, count);
    // The listing ends in "words" and an LF, so four back from the end is the r inside the word.
    EXPECT_EQ(text->textAtOffset(count - 4, QAccessible::WordBoundary, &start, &end), "words");
    const int cafe = static_cast<int>(listing.indexOf(QString::fromUtf8("caf\xC3\xA9 line 499")));
    // Two characters on is the f; the word must include the é after it and stop at the blank.
    EXPECT_EQ(text->textAtOffset(cafe + 2, QAccessible::WordBoundary, &start, &end),
              QString::fromUtf8("caf\xC3\xA9"));
    // A line is returned with its four marker characters and its LF.
    EXPECT_EQ(text->textAtOffset(cafe + 6, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8("    caf\xC3\xA9 line 499\n"));

    text->setCursorPosition(cafe + 5);
    EXPECT_EQ(View().Caret(), (ListingPosition{10, 499}));  // after the two bytes of the é
    EXPECT_EQ(text->cursorPosition(), cafe + 5);
    QTest::keyClick(m_window, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), "li");  // the selection takes the cell at its end
}

// Builds lines that start with their number and are filled with dots up to the width, so 7 becomes
// "7.......". A number longer than the width is not cut.
std::string NumberedLines(int count, int width = 8) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        std::string line = std::to_string(i);
        text += line +
                std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(line.size()))), '.') +
                "\n";
    }
    return text;
}

TEST_F(CompareWindowTest, ScrollsByLinesPagesColumnsAndTheWheel) {
    // Lines of 300 characters and their markers are wider than the viewport, so there is something
    // to scroll sideways.
    ASSERT_EQ(Compare(NumberedLines(100, 300), ""), 1);
    // Whole rows only: the division drops a row that is partly visible.
    const int64_t page = Viewport()->height() / View().CellHeight();
    const int64_t columns = Viewport()->width() / View().CellWidth();
    View().VScroll(SCROLL_PAGE_FORWARD);
    EXPECT_EQ(View().TopLine(), page);
    View().VScroll(SCROLL_END);
    // The last page stays full, so the end is not the last line at the top but one page before the
    // line count.
    EXPECT_EQ(View().TopLine(), View().LineCount() - page);
    EXPECT_EQ(static_cast<CCompareWindow*>(m_window)->verticalScrollBar()->value(), View().TopLine());
    // At the end a further step changes nothing.
    View().VScroll(SCROLL_LINE_FORWARD);
    EXPECT_EQ(View().TopLine(), View().LineCount() - page);
    View().VScroll(SCROLL_START);
    QScrollBar* bar = static_cast<CCompareWindow*>(m_window)->verticalScrollBar();
    // The scroll bar must take the same path as VScroll: one page step gives the same top line,
    // and the bar's value follows.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(View().TopLine(), page);
    EXPECT_EQ(bar->value(), page);
    bar->setSliderPosition(40);  // dragging the thumb
    EXPECT_EQ(View().TopLine(), 40);
    View().VScroll(SCROLL_START);
    // One wheel notch towards the user is an angle of -120. The pixel delta is empty, so the angle
    // has to be used, and a notch moves by the number of lines set for the application.
    QWheelEvent wheel(QPointF(10, 10), m_window->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Viewport(), &wheel);
    EXPECT_EQ(View().TopLine(), QApplication::wheelScrollLines());

    View().HScroll(SCROLL_PAGE_FORWARD);
    EXPECT_EQ(View().FirstColumn(), columns);
    // Forward and back again ends on the same column if the second step was not cut short at the
    // right edge.
    View().HScroll(SCROLL_PAGE_FORWARD);
    View().HScroll(SCROLL_PAGE_BACK);
    EXPECT_EQ(View().FirstColumn(), columns);
    View().HScroll(SCROLL_LINE_BACK);
    EXPECT_EQ(View().FirstColumn(), columns - 1);
}

TEST_F(CompareWindowTest, APressBelowTheLastFullRowScrollsAndTakesTheLineAbove) {
    ASSERT_EQ(Compare(NumberedLines(100), ""), 1);
    const int64_t page = Viewport()->height() / View().CellHeight();
    // The height of a row depends on the font, so the test first makes sure that the viewport ends
    // in a partial row tall enough to press on.
    ASSERT_GT(Viewport()->height() % View().CellHeight(), View().CellHeight() / 4)
        << "needs a partial last row";
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(20, Viewport()->height() - 2));
    EXPECT_EQ(View().TopLine(), 1);
    EXPECT_EQ(View().Anchor().line, page - 1);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, Viewport()->height() - 2));
}

TEST_F(CompareWindowTest, DraggingBelowTheWindowScrollsUntilReleased) {
    ASSERT_EQ(Compare(NumberedLines(100), ""), 1);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, CellCenter(3, 0));
    QTest::mouseMove(Viewport(), QPoint(20, Viewport()->height() + 30));
    EXPECT_TRUE(View().IsAutoScrolling());
    // No further mouse move is sent, so the lines must keep scrolling by themselves while the
    // button is down.
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().TopLine() > 2; }, 5000));
    // The end of the selection moves along with the last full row.
    EXPECT_EQ(View().End().line, View().TopLine() + Viewport()->height() / View().CellHeight() - 1);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, Viewport()->height() + 30));
    EXPECT_FALSE(View().IsAutoScrolling());
    // Scrolling moves the end alone; the anchor stays on its line, even though that is out of view
    // by now.
    EXPECT_EQ(View().Anchor(), (ListingPosition{3, 0}));
}

TEST_F(CompareWindowTest, RowsAreColouredByTheirMarkers) {
    ASSERT_EQ(Compare("only left\n\nsame\n", "same\nonly right\n"), 1);
    ASSERT_EQ(ReadFileBytes(m_output), " <! only left\n <! \n    same\n !> only right\n");
    const int x = 200;  // beyond every text
    // A line found on the left side alone has this background; row 3 checks the one for the right
    // side.
    EXPECT_EQ(PixelAtRow(0, x), QColor(248, 133, 118));
    EXPECT_EQ(PixelAtRow(1, x), QColor(Qt::white));  // nothing after the marker
    EXPECT_EQ(PixelAtRow(2, x), QColor(Qt::white));
    EXPECT_EQ(PixelAtRow(3, x), QColor(247, 243, 121));
    // Four LF give five lines, 0 to 4, so row 5 lies past the listing.
    EXPECT_EQ(PixelAtRow(5, x), QColor(Qt::white));  // below the listing
}

TEST_F(CompareWindowTest, ATabShowsAsOneBlank) {
    // Returns a picture of the start of the first row, where the markers and the first letters
    // are. Each call replaces the listing shown before.
    auto firstRow = [&](const std::string& left) {
        EXPECT_EQ(Compare(left, ""), 1);
        return Viewport()->grab().toImage().copy(0, 0, 120, View().CellHeight());
    };
    EXPECT_EQ(firstRow("a\tb\n"), firstRow("a b\n"));
    // Shows that the pictures can tell one blank from two; without this, the equality above would
    // also hold for pictures that miss the text.
    EXPECT_NE(firstRow("a\tb\n"), firstRow("a  b\n"));
}

}  // namespace
}  // namespace duoscan
