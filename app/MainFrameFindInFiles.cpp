// Find in Files from the main frame: the output pane in the output bar, the modal dialog (Search >
// Find in Files) and a double-clicked hit opened at its line and column.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "findui/FindInFilesDlg.h"
#include "panes/FindInFilesResults.h"
#include "panes/OutputBar.h"
#include "search/ToolbarFindComboBox.h"
#include "text/QuireDoc.h"

#include <QDockWidget>

void CMainFrame::CreateOutputPane() {
    m_pOutputPane = new COutputBar(m_wndOutputBar);
    m_wndOutputBar->setWidget(m_pOutputPane);
    connect(m_pOutputPane->GetFindResults(), &CFindInFilesResults::openMatch, this,
            &CMainFrame::OpenFindResult);
}

void CMainFrame::OnFindInFiles() {
    CFindInFilesDlg dialog(
        [this] {
            CFindInFilesResults* results = m_pOutputPane->ShowFindResults();
            ShowOutputWindow();
            return results;
        },
        this);
    RunModalDialog(dialog);
    // The dialog may have added to the search history that the find box shares.
    if (m_wndFindCombo) m_wndFindCombo->LoadSearchHistory();
}

void CMainFrame::OpenFindResult(const QString& path, std::uint32_t line, std::uint32_t column) {
    CDocument* document = nullptr;
    if (!FindOpenDocument(path, &document)) document = theApp.OpenFileAuto(path);
    // A file open as hex is only brought forward.
    if (auto* text = qobject_cast<CQuireDoc*>(document)) text->GoToLineColumn(line, column);
}
