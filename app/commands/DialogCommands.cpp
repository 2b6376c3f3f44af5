/*
 * Registers the frame's stand-alone dialog commands and runs each one when it is called. The
 * handlers capture this area, so it must live as long as the frame can call them. Dialogs are
 * built on the stack for one run and shown through RunModalDialog. View As and Page Setup carry
 * their result into the active text frame or the editor settings only when accepted, while the
 * update check opens a web address and shows a message only when that fails.
 */
#include "app/commands/DialogCommands.h"

#include "app/EditorOptionsHost.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "common/FileUtils.h"
#include "common/NamedControl.h"
#include "common/Registry.h"
#include "options/AboutDlg.h"
#include "options/PropertiesSheet.h"
#include "options/ViewAsDlg.h"
#include "platform/MessageBox.h"
#include "resources/CommandIds.h"
#include "text/document/QuireFrame.h"
#include "text/document/QuireView.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QUrl>

namespace {

const QString kUpdatesSection = QStringLiteral("Settings");
const QString kUpdatesValue = QStringLiteral("CheckForUpdates");

// Margins are kept in hundredths of a millimetre (metric) or thousandths of an inch.
constexpr double kMetricMarginsPerMillimetre = 100.0;
constexpr double kImperialMarginsPerInch = 1000.0;

// The chosen index becomes the frame's; an index the list does not hold (an empty list) colours
// the panes with the built-in fallback that every such index stands for.
void ApplyChosenLexer(const CMainFrame& frame, CQuireFrame& child, int index) {
    // Stored first, because ReapplyLexer is given no index of its own. With an empty list even
    // index 0 fails the test below and takes the fallback path.
    child.SetLexerIndex(index);
    if (index >= 0 && static_cast<size_t>(index) < frame.GetLexerDefinitions().GetCount()) {
        child.ReapplyLexer();
        return;
    }
    const CLexerDefinition fallback = frame.GetLexerDefinitions().GetDefinition(index);
    for (CQuireView* pane : child.GetPanes()) pane->ApplyDefinition(fallback);
}

// With no active frame, or one that is not a text frame, the cast gives null and nothing opens.
// Cancelling leaves both the index and the colouring as they were.
void ShowViewAsDialog(CMainFrame& frame) {
    auto* child = qobject_cast<CQuireFrame*>(frame.MDIGetActive());
    if (!child) return;
    CViewAsManagerDialog dialog(frame.GetLexerDefinitions(), child);
    dialog.SetSelection(child->GetLexerIndex());
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    ApplyChosenLexer(frame, *child, dialog.GetSelection());
}

// Only a web address from the machine's settings is opened, and only in the desktop's browser.
void CheckForUpdates() {
    const QString address = common::CRegistryManager(common::RegistryRoot::LocalMachine)
                                .GetProfileString(kUpdatesSection, kUpdatesValue);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    if (!common::OpenWithDesktop(url))
        platform::MessageBox(common::NoProgramOpensText(url).toStdString(), nullptr,
                             platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace

void CDialogCommands::Register() {
    m_frame.AddCommand(res::ID_APP_ABOUT, [this] {
        CAboutDlg dialog(&m_frame);
        RunModalDialog(dialog);
    });
    m_frame.AddCommand(res::ID_VIEW_AS_MORE, [this] { ShowViewAsDialog(m_frame); });
    // The same cast as in ShowViewAsDialog, so the item is enabled just when the command would
    // open its dialog.
    m_frame.AddUpdate(res::ID_VIEW_AS_MORE, [this](CCmdUI* ui) {
        ui->Enable(qobject_cast<CQuireFrame*>(m_frame.MDIGetActive()) != nullptr);
    });
    m_frame.AddCommand(res::ID_EDITOR_PROPERTIES, [this] {
        // Declared before the sheet that uses it, so it is destroyed after the sheet.
        CEditorOptionsHost host(m_frame);
        CPropertiesSheet sheet(QStringLiteral("Document Properties"), &m_frame, 0, host);
        RunModalDialog(sheet);
    });
    m_frame.AddCommand(res::ID_FILE_PAGE_SETUP, [this] { OnFilePageSetup(); });
    m_frame.AddCommand(res::ID_CHECK_FOR_UPDATES, [] { CheckForUpdates(); });
}

// The margins chosen hold for this run only; the printer chosen becomes the program's printer.
void CDialogCommands::OnFilePageSetup() {
    QPrinter& printer = m_frame.GetPrinter();
    CEditorSettings& settings = m_frame.GetEditorSettings();
    const bool metric = settings.GetPrintOptions().metric;
    const QMargins margins = settings.GetPrintOptions().margins;
    const QPageLayout::Unit unit = metric ? QPageLayout::Millimeter : QPageLayout::Inch;
    // One scale serves both directions: a stored metric margin of 2540 goes to the printer as 25.4
    // mm, and a chosen 12.7 mm is stored as 1270.
    const double scale = metric ? kMetricMarginsPerMillimetre : kImperialMarginsPerInch;
    // Set before the dialog is built, so that it opens with the stored margins.
    printer.setPageMargins(QMarginsF(margins.left() / scale, margins.top() / scale, margins.right() / scale,
                                     margins.bottom() / scale),
                           unit);
    QPageSetupDialog dialog(&printer, &m_frame);
    common::NameFieldsAfterTheirLabels(dialog);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    // Read in the unit set above, otherwise the scale would not fit. Rounding matters: 0.29 mm
    // times 100 falls just under 29 in floating point, and truncation would store 28.
    const QMarginsF chosen = printer.pageLayout().margins(unit);
    settings.SetMargins(QMargins(qRound(chosen.left() * scale), qRound(chosen.top() * scale),
                                 qRound(chosen.right() * scale), qRound(chosen.bottom() * scale)),
                        metric);
}
