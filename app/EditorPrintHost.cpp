/*
 * Forwards printing's calls to the main frame, looked up anew each time; with no frame, default
 * options and a local printer serve instead and header text is dropped.
 */
#include "app/EditorPrintHost.h"

#include <QPrinter>
#include <memory>

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"

PrintOptions CEditorPrintHost::GetPrintOptions() const {
    const CMainFrame* frame = theApp.GetMainFrame();
    return frame ? frame->GetEditorSettings().GetPrintOptions() : PrintOptions{};
}

void CEditorPrintHost::SetPrintHeader(const QString& header) {
    if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetPrintHeader(header);
}

// Without a main window (at start-up and in tests) a printer of our own stands in.
QPrinter& CEditorPrintHost::GetPrinter() {
    if (CMainFrame* frame = theApp.GetMainFrame()) return frame->GetPrinter();
    // Built on the first call without a frame, then kept, so the returned reference stays valid.
    static QPrinter fallback;
    return fallback;
}

int CEditorPrintHost::RunPrintDialog(QDialog& dialog) {
    return RunModalDialog(dialog);
}

CEditorPrintHost& EditorPrintHost() {
    static CEditorPrintHost host;
    return host;
}
