// File > Print and Print Preview in the program: the main frame's print settings, its printer from
// page setup, its header text of the running job, and the modal-dialog seam.
#include <QDialog>
#include <QFile>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <string>

#include "FrameTestSupport.h"
#include "app/ModalDialog.h"
#include "resources/CommandIds.h"
#include "tests/support/PdfPages.h"

using apptest::FrameWithDocumentsTest;

namespace {

using testsupport::PdfPageCount;

// Runs the frame's print and preview commands without a real printer or a visible dialog: output
// goes to a PDF in the test's folder, and a runner set through SetModalDialogRunner answers each
// dialog. The numbered lines made here give documents of a known length, so page counts can be
// compared. The printer must be set to PDF before a command runs.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "printed line " + std::to_string(i) + "\n";
    return text;
}

class PrintCommandTest : public FrameWithDocumentsTest {
protected:
    // The runners capture local variables of the test by reference, so the runner is cleared
    // before the frame is taken down and could open another dialog.
    void TearDown() override {
        SetModalDialogRunner({});
        FrameWithDocumentsTest::TearDown();
    }
    QString Pdf() const { return m_dir.filePath(QStringLiteral("frame.pdf")); }
    // Changes the frame's own printer, the one its commands use. The fixed A4 size keeps page
    // counts independent of the machine's default paper.
    void PrintToPdf(CMainFrame& frame) {
        QPrinter& printer = frame.GetPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Pdf());
        printer.setPageSize(QPageSize(QPageSize::A4));
    }
};

TEST_F(PrintCommandTest, PrintUsesTheFramesSettingsAndKeepsItsPageSetup) {
    CMainFrame& frame = ShownFrame();
    PrintToPdf(frame);
    frame.GetPrinter().setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    CEditorSettings& settings = frame.GetEditorSettings();
    // The third argument passes the current line number switch back unchanged.
    settings.SetPrintSwitches(true, true, settings.GetPrintOptions().lineNumbers);
    // A leftover header, so that the empty one expected later must come from the new job.
    frame.SetPrintHeader(QStringLiteral("previous job"));
    CQuireDoc* doc = NewText(Lines(120));
    ASSERT_TRUE(doc);

    // Margins of 0 fit more text on a page than margins of 60 mm.
    int pages[2] = {};
    // Margins are in hundredths of a millimetre: 6000 is 60 mm, which leaves 90 by 177 mm of an A4
    // page.
    const QMargins margins[2] = {QMargins(), QMargins(6000, 6000, 6000, 6000)};
    for (int i = 0; i < 2; ++i) {
        settings.SetMargins(margins[i], true);
        // Without this the second pass could count the pages of the first pass's file.
        QFile::remove(Pdf());
        int dialogs = 0;
        SetModalDialogRunner([&](QDialog&) {
            ++dialogs;
            return static_cast<int>(QDialog::Accepted);
        });
        ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_PRINT));
        EXPECT_EQ(dialogs, 1);
        pages[i] = PdfPageCount(Pdf());
    }
    EXPECT_GE(pages[0], 1);
    EXPECT_GT(pages[1], pages[0]);
    // An untitled document has no path: the header of the job is empty.
    EXPECT_EQ(frame.GetPrintHeader(), QString());
    // The job's own margins were 0 and 60 mm, yet the page setup must still say 20. The tolerance
    // allows for rounding between units.
    const QMarginsF kept = frame.GetPrinter().pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_NEAR(kept.left(), 20, 0.1);
    EXPECT_NEAR(kept.top(), 20, 0.1);
}

TEST_F(PrintCommandTest, PreviewRunsThroughTheDialogSeam) {
    CMainFrame& frame = ShownFrame();
    PrintToPdf(frame);
    ASSERT_TRUE(NewText(Lines(400)));
    // Stays at -1 if the dialog holds no preview widget, so the check below fails then too.
    int previewPages = -1;
    SetModalDialogRunner([&](QDialog& dialog) {
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>()) {
            // Has the pages generated now, so that the count is that of the finished preview.
            preview->updatePreview();
            previewPages = preview->pageCount();
        }
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(frame.ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
    EXPECT_GT(previewPages, 1);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

}  // namespace
