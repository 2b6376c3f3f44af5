/*
 * Drives a real output bar and its find list: programs such as printf, seq and sleep run through
 * the bar, and their text is read back from the tool view. A run ends with the toolFinished
 * signal, so a test sets up its spy before it starts the tool and then turns the event loop until
 * the signal has come. Starting a tool or showing the find results also switches tabs and discards
 * what the view held before. The find list is tested once more on its own, with rows added by hand
 * and mouse events sent to its viewport.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <vector>

#include "common/ScintillaAccessibleEvents.h"

#include "common/ToolOutputBound.h"
#include "panes/FindInFilesResults.h"
#include "panes/OutputBar.h"
#include "panes/ProcessOutputView.h"

namespace {

constexpr int kTimeoutMs = 10000;

class OutputBarTest : public ::testing::Test {
protected:
    OutputBarTest() {
        m_bar.resize(600, 200);
        m_bar.show();
    }
    QString ToolText() const { return m_bar.GetToolOutput()->GetText(); }
    // The spy must exist before RunTool, or a signal sent during the call would be missed. The
    // wait comes first in the result, so a tool that fails to start is waited for as well; false
    // means that it did not start or did not finish exactly once in time.
    bool RunAndWait(const ToolCommand& command) {
        QSignalSpy finished(&m_bar, &COutputBar::toolFinished);
        const bool started = m_bar.RunTool(command);
        return QTest::qWaitFor([&] { return finished.count() == 1; }, kTimeoutMs) && started;
    }

    COutputBar m_bar;
};

TEST_F(OutputBarTest, HoldsToolResultsThenFindResultsWithToolResultsSelected) {
    QTabWidget* tabs = m_bar.GetTabControl();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(m_bar.GetToolTabIndex()), "Tool Results");
    EXPECT_EQ(tabs->tabText(m_bar.GetFindTabIndex()), "Find Results");
    EXPECT_EQ(m_bar.GetToolTabIndex(), 0);
    EXPECT_EQ(m_bar.GetFindTabIndex(), 1);
    EXPECT_EQ(tabs->widget(0), m_bar.GetToolOutput());
    EXPECT_EQ(tabs->widget(1), m_bar.GetFindResults());
    EXPECT_EQ(tabs->currentIndex(), 0);
    // A screen reader names each view after its tab.
    for (int tab : {m_bar.GetToolTabIndex(), m_bar.GetFindTabIndex()}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tabs->widget(tab));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), tabs->tabText(tab));
    }
}

TEST_F(OutputBarTest, TheTabControlStaysOnePixelInsideWhenResized) {
    for (const QSize size : {QSize(600, 200), QSize(300, 120)}) {
        m_bar.resize(size);
        // Lets pending layout work run before the geometry is read. At 600 by 200 the tab control
        // must then sit at (1, 1) and measure 598 by 198.
        QTest::qWait(0);
        EXPECT_EQ(m_bar.GetTabControl()->geometry(), m_bar.rect().adjusted(1, 1, -1, -1));
    }
}

TEST_F(OutputBarTest, RunningAToolSelectsToolResultsAndReplacesTheOldOutput) {
    // Starts from the other tab, so that the switch to the tool results can only come from the
    // run.
    m_bar.ShowFindResults();
    ASSERT_TRUE(RunAndWait({"printf", {"old\\n"}, {}}));
    EXPECT_EQ(m_bar.GetTabControl()->currentIndex(), m_bar.GetToolTabIndex());
    EXPECT_EQ(ToolText(), "old\n");
    // Whatever the user selected, output lands at the end.
    m_bar.GetToolOutput()->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    ASSERT_TRUE(RunAndWait({"printf", {"new\\r\\nline"}, {}}));
    EXPECT_EQ(ToolText(), "new\r\nline");
    // Output is no edit of the user's, so there is nothing to undo after it, and the caret waits
    // at its end.
    EXPECT_EQ(m_bar.GetToolOutput()->SendScintilla(QsciScintillaBase::SCI_CANUNDO), 0);
    EXPECT_EQ(m_bar.GetToolOutput()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS),
              m_bar.GetToolOutput()->GetLength());
}

// HearInsertions is a plain function without an object to write to, so the pieces gather in this
// one list. It outlives a test, which is why the test empties it first.
std::vector<QString>& InsertedTexts() {
    static std::vector<QString> inserted;
    return inserted;
}
void HearInsertions(QAccessibleEvent* event) {
    // The cast below is valid for this type of event alone.
    if (event->type() == QAccessible::TextInserted)
        InsertedTexts().push_back(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
}

// A screen reader reads the output by lines and words, and hears it come.
TEST_F(OutputBarTest, AScreenReaderReadsAndHearsTheToolResults) {
    InsertedTexts().clear();
    common::CScintillaAccessibleEvents::SetEventSink(HearInsertions);
    QAccessible::setActive(true);
    const bool ran = RunAndWait({"printf", {"first line\\n\xC3\xA9t\xC3\xA9 words\\n"}, {}});
    QTest::qWait(0);
    // Accessibility and the sink are process-wide. Both are reset before the first assertion that
    // can leave the test, so a failed run does not pass them on to the next one.
    QAccessible::setActive(false);
    common::CScintillaAccessibleEvents::SetEventSink(nullptr);
    ASSERT_TRUE(ran);

    const QString output = QString::fromUtf8("first line\n\xC3\xA9t\xC3\xA9 words\n");
    QString heard;
    // The output may arrive in one piece or several; only their sum is fixed.
    for (const QString& piece : InsertedTexts()) heard += piece;
    EXPECT_EQ(heard, output);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_bar.GetToolOutput());
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), output.size());
    EXPECT_EQ(text->cursorPosition(), output.size());
    int start = -1;
    int end = -1;
    // Offsets count characters, not UTF-8 bytes. The first line with its line end takes 0 to 10,
    // so 13 lies in the line that starts at 11, and "words" covers 15 to 19, which includes 16.
    EXPECT_EQ(text->textAtOffset(13, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8("\xC3\xA9t\xC3\xA9 words\n"));
    EXPECT_EQ(start, 11);
    EXPECT_EQ(text->textAtOffset(16, QAccessible::WordBoundary, &start, &end), "words");
    EXPECT_EQ(text->text(0, 5), "first");
}

TEST_F(OutputBarTest, AToolThatCannotStartShowsTheErrorMessage) {
    EXPECT_FALSE(RunAndWait({"/nonexistent/tool", {}, {}}));
    EXPECT_EQ(ToolText(), "\r\nError message: Redirect console error: 2\r\n");
}

TEST_F(OutputBarTest, StopToolEndsARunningTool) {
    QSignalSpy finished(&m_bar, &COutputBar::toolFinished);
    ASSERT_TRUE(m_bar.RunTool({"sleep", {"1"}, {}}));
    m_bar.StopTool();
    // No event loop runs between StopTool and this line, so the signal has to be sent before the
    // call returns.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_bar.GetToolOutput()->IsRunning());
}

// A tool that writes without end cannot fill the memory: the view keeps the newest output, from a
// line start, under one line that says the rest was dropped.
TEST_F(OutputBarTest, OutputPastTheBoundDropsTheOldestUnderOneTruncatedLine) {
    // Lines of 8 bytes, about 72 MB.
    constexpr int kLines = 9'000'000;
    // The notice is expected with a bare LF behind it, so the view is set to LF line ends first.
    m_bar.GetToolOutput()->SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, QsciScintillaBase::SC_EOL_LF);
    QSignalSpy finished(&m_bar, &COutputBar::toolFinished);
    // The -w option pads the numbers to seven digits, so with the line end a line has 8 bytes
    // whatever its number.
    ASSERT_TRUE(m_bar.RunTool({"seq", {"-w", "1", QString::number(kLines)}, {}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 120000));
    const QString text = ToolText();
    EXPECT_LE(m_bar.GetToolOutput()->GetLength(), tooloutput::TOOL_OUTPUT_LIMIT);
    EXPECT_GE(m_bar.GetToolOutput()->GetLength(), tooloutput::TOOL_OUTPUT_KEEP);
    ASSERT_TRUE(text.startsWith("[output truncated]\n"));
    EXPECT_EQ(text.count("[output truncated]"), 1);
    // What follows the notice is a whole line, and the last line is the tool's last.
    const QString firstKept = text.section('\n', 1, 1);
    // Seven characters prove a whole line: a cut inside a line would leave fewer digits.
    EXPECT_EQ(firstKept.size(), 7) << firstKept.toStdString();
    EXPECT_TRUE(text.endsWith(QString::number(kLines) + "\n"));
    // The next run starts afresh.
    ASSERT_TRUE(RunAndWait({"printf", {"small\n"}, {}}));
    EXPECT_EQ(ToolText(), "small\n");
}

TEST_F(OutputBarTest, ShowFindResultsSelectsAndEmptiesTheList) {
    // The old row shows that the list is emptied by the call and not just empty from the start.
    m_bar.GetFindResults()->AddLine("old report");
    CFindInFilesResults* list = m_bar.ShowFindResults();
    EXPECT_EQ(list, m_bar.GetFindResults());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(m_bar.GetTabControl()->currentIndex(), m_bar.GetFindTabIndex());
}

class FindInFilesResultsTest : public ::testing::Test {
protected:
    FindInFilesResultsTest() {
        m_list.resize(300, 120);
        m_list.show();
    }
    // Row rectangles are in viewport coordinates, so the click goes to the viewport and not to the
    // list. The row must exist.
    void DoubleClickRow(int row) {
        const QRect rect = m_list.visualItemRect(m_list.item(row));
        QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    CFindInFilesResults m_list;
};

TEST_F(FindInFilesResultsTest, RowsShowReportLinesAndHitsWithTheirData) {
    m_list.AddLine("Find all \"x\"");
    // The percent signs guard the way the row is put together: filling in path, line number and
    // text one after the other would take the "%2" for a place to fill. The line end of the hit is
    // dropped, and a report line that is nothing but a line end still makes an empty row.
    m_list.AddMatch("/src/100% a.c", "int x; // %2\r\n", 12, 4);
    m_list.AddLine("\r\n");
    ASSERT_EQ(m_list.count(), 3);
    EXPECT_EQ(m_list.item(0)->text(), "Find all \"x\"");
    EXPECT_EQ(m_list.item(1)->text(), "/src/100% a.c (12): int x; // %2");
    EXPECT_EQ(m_list.item(2)->text(), "");
    FindResultData data;
    EXPECT_FALSE(m_list.GetMatchData(0, data));
    ASSERT_TRUE(m_list.GetMatchData(1, data));
    EXPECT_EQ(data.nColumn, 4u);
    EXPECT_EQ(data.nLine, 12u);
    EXPECT_EQ(data.szPath, "/src/100% a.c");
    // Row 7 is past the three rows and is refused like a report line.
    EXPECT_FALSE(m_list.GetMatchData(7, data));
}

TEST_F(FindInFilesResultsTest, TheNewestRowIsInViewAndNoHorizontalBarShows) {
    // 500 letters are far wider than the 300 pixels of the list, and 200 rows far higher than its
    // 120, so both the missing bar and the scrolling are really put to the test.
    const QString wide(500, u'w');
    for (int i = 0; i < 200; ++i) m_list.AddMatch("/f", wide + QString::number(i), i + 1, 0);
    QTest::qWait(0);
    const QRect newest = m_list.visualItemRect(m_list.item(199));
    EXPECT_GE(newest.top(), 0);
    EXPECT_LE(newest.bottom(), m_list.viewport()->rect().bottom());
    EXPECT_FALSE(m_list.horizontalScrollBar()->isVisible());
}

TEST_F(FindInFilesResultsTest, DoubleClickOpensAHitButNotAReportLine) {
    QSignalSpy open(&m_list, &CFindInFilesResults::openMatch);
    m_list.AddLine("header");
    m_list.AddMatch("/a/b.txt", "text\n", 3, 7);
    DoubleClickRow(0);
    EXPECT_EQ(open.count(), 0);
    DoubleClickRow(1);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open[0][0].toString(), "/a/b.txt");
    EXPECT_EQ(open[0][1].value<std::uint32_t>(), 3u);
    EXPECT_EQ(open[0][2].value<std::uint32_t>(), 7u);
    // Below the last row there is nothing to open.
    QTest::mouseDClick(m_list.viewport(), Qt::LeftButton, {}, QPoint(5, m_list.viewport()->height() - 2));
    EXPECT_EQ(open.count(), 1);
}

}  // namespace
