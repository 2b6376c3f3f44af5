/*
 * Checks printing at three depths: pure calculations (margins, header text), the layout drawn on
 * an image whose pixels are examined, and whole print jobs written to a PDF whose pages are
 * counted. A substitute host hands the printing code its options and printer, records the headers
 * it is given and answers dialogs from a function set by the test. The Printing fixture installs
 * that host before a test and withdraws it afterwards, so the pointer is never used once the
 * fixture is gone. Tests set options first, open a text, then run a menu command or call PrintJob
 * directly.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <functional>
#include <string>

#include "DocumentTestSupport.h"
#include "resources/CommandIds.h"
#include "tests/support/PdfPages.h"
#include "tests/text/TextTestSupport.h"
#include "text/document/PrintHost.h"
#include "text/document/PrintLayout.h"
#include "text/document/QuirePrinter.h"

namespace {

using texttest::TempFolder;

// Options and printer are plain members that a test changes before the job. Dialogs are never
// shown: runner receives the finished dialog and its return value counts as the user's answer.
class TestPrintHost : public CPrintHost {
public:
    PrintOptions GetPrintOptions() const override { return options; }
    void SetPrintHeader(const QString& header) override {
        headers << header;
        // Called while the job is under way, so a test can look at the editor in the state it has
        // during printing.
        if (onHeader) onHeader();
    }
    QPrinter& GetPrinter() override { return printer; }
    int RunPrintDialog(QDialog& dialog) override {
        ++dialogsRun;
        // With no runner set the dialog counts as cancelled, so a test can't hang in a modal
        // dialog.
        return runner ? runner(dialog) : QDialog::Rejected;
    }

    PrintOptions options;
    QPrinter printer{QPrinter::HighResolution};
    QStringList headers;
    std::function<void()> onHeader;
    std::function<int(QDialog&)> runner;
    int dialogsRun = 0;
};

using testsupport::PdfPageCount;

// Numbers start at 1 and each line ends with a line feed, so the text ends in an empty line. Tests
// choose the count to get one page or several.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of the printed text\n";
    return text;
}

class Printing : public texttest::TextDocumentTest {
protected:
    void SetUp() override {
        TextDocumentTest::SetUp();
        // The host is a member of this fixture and the printing code holds its address, so
        // TearDown has to reset it to null before the member is destroyed.
        SetPrintHost(&m_print);
        m_print.printer.setOutputFormat(QPrinter::PdfFormat);
        m_print.printer.setPageSize(QPageSize(QPageSize::A4));
        m_print.printer.setOutputFileName(Pdf());
        // Hundredths of a millimetre under the default metric setting, in the order left, top,
        // right, bottom: 15 mm on each edge.
        m_print.options.margins = QMargins(1500, 1500, 1500, 1500);
    }
    void TearDown() override {
        SetPrintHost(nullptr);
        TextDocumentTest::TearDown();
    }
    QString Pdf() const { return m_folder.Path(QStringLiteral("out.pdf")); }
    CQuireDoc* OpenText(const std::string& text, const QString& name = QStringLiteral("print.txt")) {
        CQuireDoc* doc = Open(m_folder.Write(name, text));
        // The editor is painted once before a job measures it. A failed open returns null, which
        // callers have to assert on before they use the document.
        if (doc) Paint(EditorOf(doc));
        return doc;
    }
    static CQuirePrinter& PrinterOf(CQuireDoc* doc) { return doc->GetFirstTextView()->GetPrinter(); }
    static int LineNumberMarginWidth(CQuireDoc* doc) {
        return static_cast<int>(
            EditorOf(doc).Call(QsciScintillaBase::SCI_GETMARGINWIDTHN, CMFCScintilla::MARGIN_LINE_NUMBERS));
    }

    TempFolder m_folder;
    TestPrintHost m_print;
};

// Metric margins are hundredths of a millimetre and are divided by 2540 per inch, others are
// thousandths of an inch. Left and right use dpiX, top and bottom dpiY. The last row gives left 0,
// top 2540 x 200 / 2540 = 200, right 1270 x 100 / 2540 = 50 and bottom 100 x 200 / 2540 = 7.87,
// rounded to 8.
TEST(PrintLayoutMargins, ConvertToDeviceUnitsRounded) {
    struct Case {
        bool metric;
        QMargins margins;
        int dpiX;
        int dpiY;
        QMargins expected;
    };
    const Case cases[] = {
        // 15 mm at 1200 dpi: 1500 x 1200 / 2540 = 708.66.
        {true, {1500, 1500, 1500, 1500}, 1200, 1200, {709, 709, 709, 709}},
        // 0.6 inch at 600 x 300 dpi: horizontal edges use the horizontal resolution.
        {false, {600, 600, 600, 600}, 600, 300, {360, 180, 360, 180}},
        // All four 0: no margins at all.
        {true, {0, 0, 0, 0}, 1200, 1200, {0, 0, 0, 0}},
        // One edge 0 among others: each edge by its own value.
        {true, {0, 2540, 1270, 100}, 100, 200, {0, 200, 50, 8}},
    };
    for (const Case& c : cases) {
        PrintOptions options;
        options.metric = c.metric;
        options.margins = c.margins;
        EXPECT_EQ(CPrintLayout::DeviceMargins(options, c.dpiX, c.dpiY), c.expected)
            << c.margins.left() << "," << c.margins.top() << " metric " << c.metric;
    }
}

TEST(PrintHeaderText, ShortPathElseTitle) {
    // The slash and 67 letters make 68 characters, the longest path still printed in full; one
    // more character switches to the title. An empty path gives an empty header and not the title.
    const QString path68 = QStringLiteral("/") + QString(67, QLatin1Char('a'));
    const QString path69 = path68 + QLatin1Char('b');
    EXPECT_EQ(CQuirePrinter::HeaderText(path68, QStringLiteral("t")), path68);
    EXPECT_EQ(CQuirePrinter::HeaderText(path69, QStringLiteral("t")), QStringLiteral("t"));
    EXPECT_EQ(CQuirePrinter::HeaderText(QString(), QStringLiteral("Untitled1")), QString());
}

// Layout on an image, so the drawing itself can be checked.
class PrintLayoutDrawing : public Printing {
protected:
    static constexpr int kDpi = 150;
    // Begins a layout on a white image of the size of rect and draws the page only if
    // BeginPrinting accepts the geometry. The layout is the caller's, so its measures and page
    // starts can be checked afterwards against the returned pixels.
    QImage Page(CQuireDoc* doc, CPrintLayout& layout, int page, const QRect& rect, bool* fits = nullptr) {
        QImage image(rect.size(), QImage::Format_RGB32);
        // The image has to carry the resolution, since margins and font size are converted with
        // it: at 150 dpi a 15 mm margin becomes 1500 x 150 / 2540 = 88.6, so 89 pixels.
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        image.fill(Qt::white);
        QPainter painter(&image);
        const bool ok = layout.BeginPrinting(painter, rect, m_print.options, QStringLiteral("Monospace"), 10,
                                             EditorOf(doc));
        if (fits) *fits = ok;
        if (ok) layout.PrintPage(painter, page, rect, QStringLiteral("/some/header"), EditorOf(doc));
        return image;
    }
    // The area is clipped first because QImage::pixel must not be asked for points outside the
    // image. Grey values from 128 up count as paper, so faint edges of smoothed glyphs are
    // ignored.
    static bool HasInk(const QImage& image, const QRect& area) {
        const QRect clipped = area.intersected(image.rect());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    }
    // The rightmost dark pixel in the rows of area, or -1.
    static int RightmostInk(const QImage& image, const QRect& area) {
        int right = -1;
        const QRect clipped = area.intersected(image.rect());
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) right = std::max(right, x);
        return right;
    }
};

TEST_F(PrintLayoutDrawing, HeaderAndFooterTakeTwoLinesEachWithRules) {
    CQuireDoc* doc = OpenText(Lines(400));
    ASSERT_TRUE(doc);
    const QRect page(0, 0, 1240, 1754);  // A4 at 150 dpi
    m_print.options.header = true;
    m_print.options.footer = true;
    CPrintLayout layout;
    // Page 3 has pages on both sides, which the page count below confirms, so its body is full and
    // the header and footer stand at their regular places.
    const QImage image = Page(doc, layout, 3, page);
    const int lh = layout.GetLineHeight();
    ASSERT_GT(lh, 0);
    EXPECT_EQ(layout.GetBandHeight(), 2 * lh);
    const QMargins m = layout.GetMargins();
    EXPECT_EQ(m, QMargins(89, 89, 89, 89));  // 15 mm at 150 dpi
    const QRect body = layout.GetBodyRect(page);
    EXPECT_EQ(body.top(), m.top() + 2 * lh);
    // Top plus height is used because QRect::bottom() lies one pixel above that edge.
    EXPECT_EQ(body.top() + body.height(), page.height() - m.bottom() - 2 * lh);
    EXPECT_GT(layout.GetPageCount(), 3);

    // The header text on the first line of the header band, a rule below it across the body.
    EXPECT_TRUE(HasInk(image, QRect(body.left(), m.top(), body.width(), lh)));
    // The rule runs a quarter line below the header's text line. With a line height of 20 that is
    // 89 + 20 + 5 = 114.
    const int headerRule = m.top() + lh + lh / 4;
    EXPECT_EQ(qGray(image.pixel(body.left() + body.width() / 2, headerRule)), 0);
    EXPECT_EQ(qGray(image.pixel(body.left() + 2, headerRule)), 0);
    // Body text.
    EXPECT_TRUE(HasInk(image, body.adjusted(0, lh / 2, 0, -lh / 2)));
    // The footer rule, then the page number right-aligned to the body's right edge one line lower.
    const int footerTop = body.top() + body.height() + lh / 4;
    // Two quarter steps put this rule half a line below the body. With a line height of 20 it lies
    // 10 pixels below the body's end, and the row of the page number starts at 30.
    EXPECT_EQ(qGray(image.pixel(body.left() + body.width() / 2, footerTop + lh / 4)), 0);
    const QRect numberRow(body.left(), footerTop + lh + lh / 4, body.width(), lh);
    const int right = RightmostInk(image, numberRow);
    // The last digit may leave some blank space at its right side, so the ink may end up to one
    // line height before the edge, but not beyond it.
    EXPECT_GE(right, body.left() + body.width() - lh);
    EXPECT_LE(right, body.left() + body.width());
    // Nothing but the number sits in the footer's left half.
    EXPECT_FALSE(HasInk(image, QRect(body.left(), numberRow.top(), body.width() / 2, lh)));
}

TEST_F(PrintLayoutDrawing, WithoutHeaderFooterOrMarginsTheBodyIsTheWholePage) {
    CQuireDoc* doc = OpenText(Lines(20));
    ASSERT_TRUE(doc);
    m_print.options.margins = QMargins();
    const QRect page(0, 0, 600, 800);
    CPrintLayout layout;
    const QImage image = Page(doc, layout, 1, page);
    EXPECT_EQ(layout.GetBodyRect(page), page);
    // The text starts in the top left corner.
    EXPECT_TRUE(HasInk(image, QRect(0, 0, 200, layout.GetLineHeight())));
}

TEST_F(PrintLayoutDrawing, PagesStartWhereThePreviousEnds) {
    CQuireDoc* doc = OpenText(Lines(500));
    ASSERT_TRUE(doc);
    CPrintLayout layout;
    Page(doc, layout, 1, QRect(0, 0, 1240, 1754));
    const int pages = layout.GetPageCount();
    ASSERT_GT(pages, 2);
    EXPECT_EQ(layout.GetPageStart(1), 0);
    // Starts are text positions that must grow strictly, or a page would repeat text or be empty.
    // The last page starts before the end of the text, and a page number past the last gives -1.
    for (int page = 2; page <= pages; ++page)
        EXPECT_GT(layout.GetPageStart(page), layout.GetPageStart(page - 1));
    EXPECT_LT(layout.GetPageStart(pages), EditorOf(doc).GetLength());
    EXPECT_EQ(layout.GetPageStart(pages + 1), -1);
}

// Margins that leave no room: no height at all, or less than one line.
TEST_F(PrintLayoutDrawing, APageWithoutRoomForALineIsRefused) {
    CQuireDoc* doc = OpenText(Lines(5));
    ASSERT_TRUE(doc);
    // At 150 dpi 15000 becomes 886 pixels, and twice that exceeds the page height of 1754. The
    // second pair becomes 827 + 921 = 1748 and leaves 6 pixels, too few for a line of 10 point
    // text.
    const QMargins tooLarge[] = {{1000, 15000, 1000, 15000}, {1000, 14000, 1000, 15600}};
    for (const QMargins& margins : tooLarge) {
        m_print.options.margins = margins;
        CPrintLayout layout;
        bool fits = true;
        Page(doc, layout, 1, QRect(0, 0, 1240, 1754), &fits);
        EXPECT_FALSE(fits) << margins.top() << " " << margins.bottom();
        EXPECT_EQ(layout.GetPageCount(), 0);
    }
}

TEST_F(Printing, PrintCommandWritesEveryPageWithTheDocumentPathAsHeader) {
    CQuireDoc* doc = OpenText(Lines(300));
    ASSERT_TRUE(doc);
    m_print.options.header = true;
    m_print.options.footer = true;
    QString dialogClass;
    // Accepts at once without changing the printer, so the job runs with the output file and page
    // size set by the fixture.
    m_print.runner = [&](QDialog& dialog) {
        dialogClass = QString::fromLatin1(dialog.metaObject()->className());
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(Run(res::ID_FILE_PRINT));
    EXPECT_EQ(dialogClass, QStringLiteral("QPrintDialog"));
    const int pages = PdfPageCount(Pdf());
    EXPECT_GT(pages, 3);
    // The header is handed over once for the job, not once for each page.
    ASSERT_EQ(m_print.headers.size(), 1);
    EXPECT_EQ(m_print.headers[0], doc->GetPathName());
    EXPECT_EQ(PrinterOf(doc).GetLayout().GetPageCount(), 0);  // cleared after the job
}

TEST_F(Printing, CancelledDialogPrintsNothing) {
    ASSERT_TRUE(OpenText(Lines(10)));
    m_print.runner = [](QDialog&) { return static_cast<int>(QDialog::Rejected); };
    // Run succeeds although nothing is printed: a cancelled dialog still means that the command
    // was handled. No file and no header show that the job never began.
    ASSERT_TRUE(Run(res::ID_FILE_PRINT));
    EXPECT_EQ(m_print.dialogsRun, 1);
    EXPECT_FALSE(QFile::exists(Pdf()));
    EXPECT_TRUE(m_print.headers.isEmpty());
}

TEST_F(Printing, PageRangePrintsOnlyThosePages) {
    CQuireDoc* doc = OpenText(Lines(400));
    ASSERT_TRUE(doc);
    // Passing false prints each page once and returns the number of pages printed, which here
    // serves as the total for the ranges below.
    const int all = PrinterOf(doc).PrintJob(m_print.printer, false);
    ASSERT_GT(all, 3);
    EXPECT_EQ(PdfPageCount(Pdf()), all);
    struct Case {
        int from;
        int to;
        int expected;
    };
    // The end of the second range is cut to the last page before it reaches the printer, which
    // leaves a range of that one page.
    const Case cases[] = {{2, 3, 2}, {all, all + 5, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        // The old file is removed so that the page count can't come from an earlier job.
        QFile::remove(Pdf());
        m_print.printer.setPrintRange(QPrinter::PageRange);
        m_print.printer.setFromTo(c.from, std::min(c.to, all));
        EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, true), c.expected) << c.from;
        EXPECT_EQ(PdfPageCount(Pdf()), c.expected) << c.from;
    }
    m_print.printer.setPrintRange(QPrinter::AllPages);
}

TEST_F(Printing, CopiesThePrinterCannotMakeArePrinted) {
    CQuireDoc* doc = OpenText(Lines(200));
    ASSERT_TRUE(doc);
    const int pages = PrinterOf(doc).PrintJob(m_print.printer, false);
    ASSERT_GT(pages, 1);
    // The premise of the test: the PDF output doesn't multiply pages by itself, so PrintJob has to
    // send them repeatedly. Collated or not, the total is the same.
    ASSERT_FALSE(m_print.printer.supportsMultipleCopies());
    m_print.printer.setCopyCount(3);
    for (const bool collate : {true, false}) {
        QFile::remove(Pdf());
        m_print.printer.setCollateCopies(collate);
        EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, true), 3 * pages) << collate;
        EXPECT_EQ(PdfPageCount(Pdf()), 3 * pages) << collate;
    }
    // Preview and print without dialog show each page once.
    EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, false), pages);
    m_print.printer.setCopyCount(1);
}

TEST_F(Printing, EmptyAndUntitledDocumentPrintsOnePageWithEmptyHeader) {
    CQuireDoc* doc = New();
    ASSERT_TRUE(doc);
    m_print.options.header = true;
    // A text without content still gives one page, and the host still receives its header, though
    // an empty one.
    EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, false), 1);
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
    ASSERT_EQ(m_print.headers.size(), 1);
    EXPECT_EQ(m_print.headers[0], QString());
}

TEST_F(Printing, LongPathPrintsTheTitleAsHeader) {
    // A folder name of 70 characters takes the path over the limit by itself, however short the
    // temporary folder's own path is.
    const QString folder = m_folder.Path(QString(70, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(folder));
    CQuireDoc* doc = Open(m_folder.Write(QString(70, QLatin1Char('d')) + QStringLiteral("/long.txt"), "x\n"));
    ASSERT_TRUE(doc);
    ASSERT_GE(doc->GetPathName().size(), CQuirePrinter::HEADER_PATH_LIMIT);
    m_print.options.header = true;
    EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, false), 1);
    ASSERT_EQ(m_print.headers.size(), 1);
    EXPECT_EQ(m_print.headers[0], doc->GetTitle());
}

TEST_F(Printing, LineNumbersFollowThePrintSettingOnlyDuringTheJob) {
    struct Case {
        int screen;
        bool print;
    };
    // Screen and print settings are opposite in both rows, so the margin has to change for the job
    // and change back after it.
    const Case cases[] = {{0, true}, {1, false}};
    for (const Case& c : cases) {
        m_host.settings.LineNumbers = c.screen;
        CQuireDoc* doc = OpenText(Lines(30), QStringLiteral("numbers%1.txt").arg(c.screen));
        ASSERT_TRUE(doc);
        doc->GetFirstTextView()->ApplyLineNumbers(c.screen);
        m_print.options.lineNumbers = c.print;
        int widthDuringJob = -1;
        // Measures the margin in the middle of the job, the one moment when the print setting
        // should be in force.
        m_print.onHeader = [&] { widthDuringJob = LineNumberMarginWidth(doc); };
        EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, false), 1);
        EXPECT_EQ(widthDuringJob > 0, c.print) << c.screen;
        EXPECT_EQ(LineNumberMarginWidth(doc) > 0, c.screen == 1) << c.screen;
        // The function refers to variables of this round, so it is removed before they go out of
        // scope.
        m_print.onHeader = nullptr;
    }
}

TEST_F(Printing, RefusedGeometryTellsTheUserAndRestoresTheScreen) {
    CQuireDoc* doc = OpenText(Lines(5));
    ASSERT_TRUE(doc);
    m_print.options.margins = QMargins(1000, 15000, 1000, 15000);
    // Numbers are on for print and off on screen, so a width of 0 afterwards shows that the
    // refused job also put the screen setting back.
    m_print.options.lineNumbers = true;
    // A refusal gives -1, which can't be mistaken for a number of pages.
    EXPECT_EQ(PrinterOf(doc).PrintJob(m_print.printer, false), -1);
    ASSERT_EQ(m_boxes.TextList().size(), 1);
    EXPECT_TRUE(m_boxes.TextList()[0].contains(QStringLiteral("no room")));
    EXPECT_EQ(LineNumberMarginWidth(doc), 0);
    EXPECT_EQ(PrinterOf(doc).GetLayout().GetPageCount(), 0);
}

TEST_F(Printing, PrinterKeepsItsPageSetupMargins) {
    ASSERT_TRUE(OpenText(Lines(10)));
    // These are the printer's own margins, separate from those in the options. A job may work with
    // others but has to leave these as the user set them; the tolerance allows for unit
    // conversion.
    m_print.printer.setPageMargins(QMarginsF(12, 13, 14, 15), QPageLayout::Millimeter);
    m_print.runner = [](QDialog&) { return static_cast<int>(QDialog::Accepted); };
    ASSERT_TRUE(Run(res::ID_FILE_PRINT));
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
    const QMarginsF after = m_print.printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(after.left(), 12, 0.1);
    EXPECT_NEAR(after.bottom(), 15, 0.1);
}

TEST_F(Printing, PreviewShowsEveryPage) {
    CQuireDoc* doc = OpenText(Lines(300));
    ASSERT_TRUE(doc);
    const int expected = PrinterOf(doc).PrintJob(m_print.printer, false);
    ASSERT_GT(expected, 2);
    int previewPages = -1;
    // Works on the dialog's preview widget without showing it: updatePreview produces the pages,
    // which are then counted. If the widget isn't found, previewPages stays at -1 and the
    // comparison fails.
    m_print.runner = [&](QDialog& dialog) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        if (!preview) return static_cast<int>(QDialog::Rejected);
        preview->updatePreview();
        previewPages = preview->pageCount();
        return static_cast<int>(QDialog::Rejected);
    };
    ASSERT_TRUE(Run(res::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(previewPages, expected);
}

}  // namespace
