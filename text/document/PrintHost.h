#pragma once
// What printing asks of the main frame: its print settings, the header text of the running job, the
// printer that page setup chose, and a way to run the print and preview dialogs that tests answer
// instead of a person. The application installs one host at start-up; tests install their own.
#include <QMargins>
#include <QString>

class QDialog;
class QPrinter;

struct PrintOptions {
    bool header = false;
    bool footer = false;
    bool lineNumbers = false;
    // Margins in hundredths of a millimetre when metric, else in thousandths of an inch.
    bool metric = true;
    QMargins margins;
};

class CPrintHost {
public:
    virtual ~CPrintHost() = default;

    virtual PrintOptions GetPrintOptions() const = 0;
    // Remembers the header text of the job that begins.
    virtual void SetPrintHeader(const QString& header) = 0;
    virtual QPrinter& GetPrinter() = 0;
    // Runs a modal print or preview dialog; returns QDialog::Accepted or QDialog::Rejected.
    virtual int RunPrintDialog(QDialog& dialog) = 0;
};

// The installed host; null before the application installs one.
CPrintHost* PrintHost();
void SetPrintHost(CPrintHost* host);
