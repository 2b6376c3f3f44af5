#pragma once
// Printing and print preview of one text view: the print dialog, the job with its header text and
// printed line numbers, and the preview window. The pages themselves are laid out by CPrintLayout.
#include <QString>

#include "text/document/PrintLayout.h"

class CQuireView;
class QPrinter;

class CQuirePrinter {
public:
    // The header shows the document's path when it is shorter than this, else its title.
    static constexpr int HEADER_PATH_LIMIT = 69;

    explicit CQuirePrinter(CQuireView& view) : m_view(view) {}

    // File > Print...: the print dialog, then the job.
    void OnFilePrint();
    // Prints on the host's printer as it stands, without a dialog.
    void OnFilePrintDirect();
    // File > Print Preview: a preview window that lays out the job for its own printer.
    void OnFilePrintPreview();

    // One whole job on the printer. With honourChoices the page range and the copies chosen in the
    // print dialog apply; without, every page is printed once (print without dialog, preview).
    // Returns the number of pages printed (copies included), or -1 when the job could not be printed (the
    // user is told).
    int PrintJob(QPrinter& printer, bool honourChoices);

    // The header text of a job: the path when short enough, else the title.
    static QString HeaderText(const QString& path, const QString& title);

    const CPrintLayout& GetLayout() const { return m_layout; }

private:
    bool BeginPrinting(QPainter& painter, const QRect& pageRect);
    void EndPrinting();

    CQuireView& m_view;
    CPrintLayout m_layout;
    QString m_header;
};
