#pragma once
// Printing's view of the program: the main frame's print settings, its header text of the running
// job and its printer, and the modal-dialog seam for the print and preview dialogs.
#include "text/document/PrintHost.h"

class CEditorPrintHost : public CPrintHost {
public:
    PrintOptions GetPrintOptions() const override;
    void SetPrintHeader(const QString& header) override;
    QPrinter& GetPrinter() override;
    int RunPrintDialog(QDialog& dialog) override;
};

// The program's one print host, installed by the application for its whole life.
CEditorPrintHost& EditorPrintHost();
