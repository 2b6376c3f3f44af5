// The main frame's commands that concern no single document: explorer panes, document tabs,
// navigation through the history, closing the other documents and page setup.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "common/FileUtils.h"
#include "common/NamedControl.h"
#include "common/PathParts.h"
#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/View.h"
#include "resources/CommandIds.h"
#include "text/QuireView.h"

#include <QDockWidget>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>

using framework::UINT;

namespace {

struct PaneCommand {
    UINT id;
    int pane;
};
// In the order Show All Windows switches them on.
constexpr PaneCommand kPaneCommands[] = {
    {res::ID_VIEW_FILE_EXPLORER, CMainFrame::FileExplorer},
    {res::ID_VIEW_PROJECT_EXPLORER, CMainFrame::ProjectExplorer},
    {res::ID_VIEW_CODE_LIBRARY, CMainFrame::CodeLibrary},
    {res::ID_VIEW_LIST_EXPLORER, CMainFrame::ListExplorer},
};

struct TabCommand {
    UINT id;
    int side;
};
constexpr TabCommand kTabCommands[] = {
    {res::ID_TABS_ALIGN_LEFT, CMainFrame::TabsLeft},
    {res::ID_TABS_ALIGN_RIGHT, CMainFrame::TabsRight},
    {res::ID_TABS_ALIGN_TOP, CMainFrame::TabsTop},
    {res::ID_TABS_ALIGN_BOTTOM, CMainFrame::TabsBottom},
};

// Every pane goes in at the first tab position, so the last one switched on comes first.
constexpr int kNewPaneTabPosition = 0;

// Margins are kept in hundredths of a millimetre (metric) or thousandths of an inch.
constexpr double kMetricMarginsPerMillimetre = 100.0;
constexpr double kImperialMarginsPerInch = 1000.0;

}  // namespace

void CMainFrame::AddPaneCommands() {
    for (const PaneCommand& command : kPaneCommands) {
        AddCommand(command.id, [this, command] {
            m_bShowPanes[static_cast<size_t>(command.pane)] =
                !(m_bShowPanes[static_cast<size_t>(command.pane)]);
            SetExplorerPaneVisible(m_bShowPanes[static_cast<size_t>(command.pane)], command.pane);
        });
        // The bar's own close box hides it: its panes count as switched off from then on.
        AddUpdate(command.id, [this, command](CCmdUI* ui) {
            if (m_wndSolutionBar->isHidden() && m_bShowPanes[static_cast<size_t>(command.pane)]) {
                m_bShowPanes[static_cast<size_t>(command.pane)] = false;
                SetExplorerPaneVisible(false, command.pane);
            }
            ui->SetCheck(m_bShowPanes[static_cast<size_t>(command.pane)] ? 1 : 0);
        });
    }
    AddCommand(res::ID_VIEW_SHOW_ALL_WINDOWS, [this] { OnViewShowAllWindows(); });
    AddUpdate(res::ID_VIEW_SHOW_ALL_WINDOWS, [](CCmdUI* ui) { ui->Enable(); });
    AddUpdate(res::ID_VIEW_OUTPUT, [this](CCmdUI* ui) {
        m_bShowOutput = !m_wndOutputBar->isHidden();
        ui->SetCheck(m_bShowOutput ? 1 : 0);
    });
}

// The bar follows the flags once the current command or menu update is over, so the panes that one
// update switches off in turn do not bring the closed bar back in between.
void CMainFrame::SetExplorerPaneVisible(bool show, int pane) {
    if (show) m_nExplorerTab = kNewPaneTabPosition;
    m_wndSolutionBar->ShowPane(static_cast<ExplorerPaneId>(pane), show, kNewPaneTabPosition);
    QMetaObject::invokeMethod(this, &CMainFrame::UpdateExplorerBarVisibility, Qt::QueuedConnection);
}

void CMainFrame::OnViewShowAllWindows() {
    for (const PaneCommand& command : kPaneCommands) {
        if (m_bShowPanes[static_cast<size_t>(command.pane)]) continue;
        m_bShowPanes[static_cast<size_t>(command.pane)] = true;
        SetExplorerPaneVisible(true, command.pane);
    }
    m_bShowOutput = !m_wndOutputBar->isHidden();
    if (!m_bShowOutput) ExecuteCommand(res::ID_VIEW_OUTPUT);
}

void CMainFrame::AddTabCommands() {
    for (const TabCommand& command : kTabCommands) {
        AddCommand(command.id, [this, command] { SetTabAlignment(command.side); });
        AddUpdate(command.id, [this, command](CCmdUI* ui) {
            ui->SetCheck(m_bTabs[static_cast<size_t>(command.side)] ? 1 : 0);
        });
    }
    AddCommand(res::ID_VIEW_HIDE_TABS, [this] { ToggleMDITabs(); });
    AddUpdate(res::ID_VIEW_HIDE_TABS, [this](CCmdUI* ui) { ui->SetCheck(m_bMDITabsShown ? 0 : 1); });
    AddCommand(res::ID_FILE_CLOSE_ALL_BUT_SELECTED, [this] { OnCloseAllButSelected(); });
    AddUpdate(res::ID_FILE_CLOSE_ALL_BUT_SELECTED,
              [](CCmdUI* ui) { ui->Enable(theApp.m_childFrames.size() > 1); });
    AddCommand(res::ID_FILE_PAGE_SETUP, [this] { OnFilePageSetup(); });
}

// One rule for the documents of every kind: the commands act on the files the active document shows
// (a compare document shows two: their paths are copied one a line, and each folder is opened once).
void CMainFrame::AddDocumentFileCommands() {
    const auto activeFiles = [this] {
        const CDocument* document = GetActiveDocument();
        return document ? document->GetFilePaths() : QStringList();
    };
    const auto hasFiles = [activeFiles](CCmdUI* ui) { ui->Enable(!activeFiles().isEmpty()); };
    AddCommand(res::ID_EDIT_COPY_FILEPATH,
               [activeFiles] { common::CopyTextToClipboard(activeFiles().join(u'\n')); });
    AddUpdate(res::ID_EDIT_COPY_FILEPATH, hasFiles);
    AddCommand(res::ID_TOOLS_OPEN_IN_FILE_MANAGER, [activeFiles] {
        QStringList opened;
        for (const QString& path : activeFiles()) {
            const QString folder = CPathParts(path).GetFolderPart();
            if (opened.contains(folder)) continue;
            opened << folder;
            common::OpenWithShell(path);
        }
    });
    AddUpdate(res::ID_TOOLS_OPEN_IN_FILE_MANAGER, hasFiles);
}

// The frames close later, one at a time, as if the user had closed each, so their documents may
// still ask to be saved; the first Cancel stops the rest. Each question runs a nested event loop in
// which frames may go and the command may come again: the walk holds guards and runs once.
void CMainFrame::OnCloseAllButSelected() {
    if (m_bClosingOthers) return;
    m_bClosingOthers = true;
    QList<QPointer<CMDIChildWnd>> others;
    for (CMDIChildWnd* frame : theApp.m_childFrames) {
        if (frame != MDIGetActive()) others.append(frame);
    }
    QMetaObject::invokeMethod(
        this,
        [this, others] {
            for (const QPointer<CMDIChildWnd>& frame : others) {
                if (frame && !frame->IsDestroyed() && !frame->close()) break;
            }
            m_bClosingOthers = false;
        },
        Qt::QueuedConnection);
}

void CMainFrame::AddNavigationCommands() {
    AddCommand(res::ID_NAVIGATE_BACKWARD, [this] { OnNavigate(true); });
    AddCommand(res::ID_NAVIGATE_FORWARD, [this] { OnNavigate(false); });
    AddUpdate(res::ID_NAVIGATE_BACKWARD, [](CCmdUI* ui) { ui->Enable(theApp.m_history.CanGoBack()); });
    AddUpdate(res::ID_NAVIGATE_FORWARD, [](CCmdUI* ui) { ui->Enable(theApp.m_history.CanGoForward()); });
}

// Activating the frame and moving its caret report caret moves of their own; the scope keeps them
// out of the history, so two steps back go back two places.
void CMainFrame::OnNavigate(bool back) {
    CNavigationHistory& history = theApp.m_history;
    if (history.GetCount() == 0) return;
    CNavigationHistory::NavigationScope scope(history);
    const NavigationEntry entry = back ? history.Back() : history.Forward();
    if (entry.IsEmpty()) return;
    if (CMDIChildWnd* frame = entry.view->GetParentFrame()) {
        MDIActivate(frame);
        frame->SetActiveView(entry.view);
    }
    entry.view->setFocus();
    if (auto* view = qobject_cast<CQuireView*>(entry.view)) view->NavigateTo(entry.position);
}

QPrinter& CMainFrame::GetPrinter() {
    if (!m_printer) m_printer = std::make_unique<QPrinter>();
    return *m_printer;
}

// The margins chosen hold for this run only; the printer chosen becomes the program's printer.
void CMainFrame::OnFilePageSetup() {
    QPrinter& printer = GetPrinter();
    const bool metric = m_settings.GetPrintOptions().metric;
    const QMargins margins = m_settings.GetPrintOptions().margins;
    const QPageLayout::Unit unit = metric ? QPageLayout::Millimeter : QPageLayout::Inch;
    const double scale = metric ? kMetricMarginsPerMillimetre : kImperialMarginsPerInch;
    printer.setPageMargins(QMarginsF(margins.left() / scale, margins.top() / scale, margins.right() / scale,
                                     margins.bottom() / scale),
                           unit);
    QPageSetupDialog dialog(&printer, this);
    common::NameFieldsAfterTheirLabels(dialog);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    const QMarginsF chosen = printer.pageLayout().margins(unit);
    m_settings.SetMargins(QMargins(qRound(chosen.left() * scale), qRound(chosen.top() * scale),
                                   qRound(chosen.right() * scale), qRound(chosen.bottom() * scale)),
                          metric);
}
