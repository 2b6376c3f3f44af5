/*
 * Turns the three print commands into one kind of job on a QPrinter. Each command takes the
 * printer from the print host, does nothing without a host, and holds a PrinterMarginsGuard for as
 * long as the dialog and the job run. PrintJob opens the painter, has BeginPrinting switch the
 * editor to the printed line numbers and lay out the pages, prints the chosen pages and calls
 * EndPrinting. That last call must follow BeginPrinting even when it failed, because it puts the
 * view's line number margin back.
 */
#include "text/document/QuirePrinter.h"

#include <QDialog>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "common/NamedControl.h"
#include "platform/MessageBox.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"
#include "text/document/TextHost.h"

namespace {

const char* const kNoRoomMessage = "The page margins leave no room for the text, so nothing was printed.";
const char* const kPrinterErrorMessage = "The printer could not be started, so nothing was printed.";

// The job applies the margins itself, inside the printable area; the printer's own margins are
// set to the least it allows for the length of the command and put back afterwards.
class PrinterMarginsGuard {
public:
    explicit PrinterMarginsGuard(QPrinter& printer) : m_printer(printer), m_saved(printer.pageLayout()) {
        QPageLayout layout = m_saved;
        // The layout refuses margins below the printer's minimum, so the minimum is the least that
        // can be set.
        layout.setMargins(layout.minimumMargins());
        m_printer.setPageLayout(layout);
    }
    ~PrinterMarginsGuard() { m_printer.setPageLayout(m_saved); }
    PrinterMarginsGuard(const PrinterMarginsGuard&) = delete;
    PrinterMarginsGuard& operator=(const PrinterMarginsGuard&) = delete;

private:
    QPrinter& m_printer;
    QPageLayout m_saved;
};

std::int32_t ScreenLineNumbers() {
    return TextHost() ? TextHost()->GetViewSettings().LineNumbers : 0;
}

}  // namespace

QString CQuirePrinter::HeaderText(const QString& path, const QString& title) {
    // A path of 68 characters is still shown; one of 69 gives way to the title.
    return path.size() < HEADER_PATH_LIMIT ? path : title;
}

void CQuirePrinter::OnFilePrint() {
    CPrintHost* host = PrintHost();
    if (!host) return;
    QPrinter& printer = host->GetPrinter();
    const PrinterMarginsGuard margins(printer);
    QPrintDialog dialog(&printer, &m_view);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    common::NameFieldsAfterTheirLabels(dialog);
    if (host->RunPrintDialog(dialog) != QDialog::Accepted) return;
    PrintJob(printer, true);
}

void CQuirePrinter::OnFilePrintDirect() {
    CPrintHost* host = PrintHost();
    if (!host) return;
    QPrinter& printer = host->GetPrinter();
    const PrinterMarginsGuard margins(printer);
    PrintJob(printer, false);
}

void CQuirePrinter::OnFilePrintPreview() {
    CPrintHost* host = PrintHost();
    if (!host) return;
    QPrinter& printer = host->GetPrinter();
    const PrinterMarginsGuard margins(printer);
    QPrintPreviewDialog dialog(&printer, &m_view);
    // The preview asks again whenever its pages must be drawn anew, and each request runs a whole
    // job on the printer it passes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [this](QPrinter* preview) { PrintJob(*preview, false); });
    host->RunPrintDialog(dialog);
}

int CQuirePrinter::PrintJob(QPrinter& printer, bool honourChoices) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::MessageBox(kPrinterErrorMessage, nullptr, platform::MB_OK | platform::MB_ICONWARNING);
        return -1;
    }
    // The painter's origin is the corner of the printable area and not of the paper, so the
    // rectangle keeps the size and starts at 0,0.
    const QRect pageRect(QPoint(0, 0), printer.pageRect(QPrinter::DevicePixel).toRect().size());
    if (!BeginPrinting(painter, pageRect)) {
        EndPrinting();
        painter.end();
        platform::MessageBox(kNoRoomMessage, nullptr, platform::MB_OK | platform::MB_ICONWARNING);
        return -1;
    }
    int first = 1;
    int last = m_layout.GetPageCount();
    if (honourChoices && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        // With 10 pages, a choice of 3 to 20 prints 3 to 10, and 5 to 2 prints page 5 alone.
        last = std::min(last, std::max(first, printer.toPage()));
    }
    // A printer that cannot make copies itself gets each copy in turn, collated or page by page.
    const int copies =
        !honourChoices || printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    int printed = 0;
    const auto print = [&](int page) {
        // A new page is asked for before every page but the first, so the job ends without a blank
        // sheet.
        if (printed > 0) printer.newPage();
        m_layout.PrintPage(painter, page, pageRect, m_header, m_view.GetScintilla());
        ++printed;
    };
    // Two copies of pages 1 to 3 come out as 1 2 3 1 2 3 when collated and as 1 1 2 2 3 3
    // otherwise; the loop that does not apply runs once.
    for (int copy = 0; copy < (collate ? copies : 1); ++copy) {
        for (int page = first; page <= last; ++page) {
            for (int repeat = 0; repeat < (collate ? 1 : copies); ++repeat) print(page);
        }
    }
    EndPrinting();
    painter.end();
    return printed;
}

bool CQuirePrinter::BeginPrinting(QPainter& painter, const QRect& pageRect) {
    const PrintOptions options = PrintHost() ? PrintHost()->GetPrintOptions() : PrintOptions();
    CMFCScintilla& editor = m_view.GetScintilla();
    editor.SetLineNumberMargin(options.lineNumbers ? 1 : 0, CMFCScintilla::MARGIN_LINE_NUMBERS);
    const CQuireDoc* doc = m_view.GetQuireDoc();
    m_header = doc ? HeaderText(doc->GetPathName(), doc->GetTitle()) : QString();
    if (PrintHost()) PrintHost()->SetPrintHeader(m_header);

    QString face;
    int size = ViewSettings().FontSize;
    if (TextHost()) {
        const ViewSettings& settings = TextHost()->GetViewSettings();
        face = QString::fromUtf8(settings.FontStyle ? settings.FontStyle : "");
        size = settings.FontSize;
    }
    return m_layout.BeginPrinting(painter, pageRect, options, face, size, editor);
}

void CQuirePrinter::EndPrinting() {
    CMFCScintilla& editor = m_view.GetScintilla();
    // Scintilla keeps formatting data between the pages of a job; the call without a target lets
    // it release them.
    editor.FormatRange(false, nullptr, QRect(), 0, 0);
    m_layout.EndPrinting();
    editor.SetLineNumberMargin(ScreenLineNumbers(), CMFCScintilla::MARGIN_LINE_NUMBERS);
}
