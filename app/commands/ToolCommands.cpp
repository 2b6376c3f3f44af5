/*
 * Runs the user's tools and opens the customise sheet. A tool's command is looked up in the
 * customisation, expanded against the active document, and then goes to the output pane, to the
 * editor of a new document, or off as a program of its own. The two captured modes share
 * m_bToolRunning, which enables Stop User Tool: a successful start sets it, and a finish or a stop
 * works it out afresh from the pane and the listed editors. OnUserTool and OnCustomize need the
 * customizer that LoadCustomization creates.
 */
#include "app/commands/ToolCommands.h"

#include "app/EditorApp.h"
#include "app/FrameCustomizer.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "common/ChildProcess.h"
#include "common/FileUtils.h"
#include "common/Registry.h"
#include "common/ToolCommand.h"
#include "customize/CustomizeSheet.h"
#include "framework/DocTemplate.h"
#include "panes/OutputBar.h"
#include "panes/ProcessOutputView.h"
#include "platform/ErrorText.h"
#include "platform/MessageBox.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

using framework::UINT;

namespace {

struct CustomizeCommand {
    UINT id;
    int page;
};
constexpr CustomizeCommand kCustomizeCommands[] = {
    {res::ID_TOOL_WIZARD, CCustomizeSheet::PageTools},
    {res::ID_CREATE_TOOLBARS, CCustomizeSheet::PageCreateToolbars},
    {res::ID_EDIT_TOOLBARS, CCustomizeSheet::PageEditToolbars},
    {res::ID_KEYBOARD_SHORTCUTS, CCustomizeSheet::PageKeyboard},
    {res::ID_PRESENTATION_OPTIONS, CCustomizeSheet::PagePresentation},
};

void ReportToolError(const QString& text) {
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

// A command without a folder part is looked for on the search path first; otherwise it is a path,
// relative to the folder the tool starts in.
QString ResolveCommandPath(const QString& command, const QString& folder) {
    if (!command.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(command);
        if (!found.isEmpty()) return found;
    }
    // Also reached by a bare name that the search path does not know. With the folder /src,
    // "./build.sh" becomes /src/build.sh; an absolute command ignores the folder.
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    return QDir::cleanPath(base.absoluteFilePath(command));
}

// An executable file starts on its own with the arguments; a document (or a web address) opens
// in the desktop's application for it. Never through a shell. Empty, or why it did not start.
QString StartProgramTool(const ToolCommand& tool) {
    const auto systemError = [](int error) {
        return QString::fromLocal8Bit(platform::ErrorText(error).c_str());
    };
    // An empty command would resolve to the start folder itself, which exists and would then be
    // opened on the desktop.
    if (tool.program.isEmpty()) return systemError(ENOENT);
    const QFileInfo file(ResolveCommandPath(tool.program, tool.folder));
    // Folders carry the execute permission too, so isFile() keeps them out of this branch; they
    // open in the desktop instead.
    if (file.isFile() && file.isExecutable()) {
        const int error = StartDetached({file.filePath(), tool.arguments, tool.folder});
        return error ? systemError(error) : QString();
    }
    QUrl address = QUrl::fromLocalFile(file.filePath());
    // The address is parsed from the command as typed, because cleaning it as a path has already
    // merged double slashes. A plain name such as readme.txt has an empty scheme, and c:/notes.txt
    // has the one-letter scheme "c"; both are reported as a missing file.
    if (!file.exists()) {
        address = QUrl(tool.program, QUrl::StrictMode);
        if (!address.isValid() || address.scheme().size() <= 1) return systemError(ENOENT);
    }
    return common::OpenWithDesktop(address) ? QString() : common::NoProgramOpensText(address);
}

}  // namespace

CToolCommands::CToolCommands(CMainFrame& frame) : m_frame(frame) {}

void CToolCommands::Register() {
    m_frame.AddCommandRange(res::ID_USER_TOOL_FIRST, res::ID_USER_TOOL_LAST,
                            [this](UINT id) { OnUserTool(id); });
    // Until LoadCustomization has run there is no customizer, and the tool commands stay disabled.
    m_frame.AddUpdateRange(res::ID_USER_TOOL_FIRST, res::ID_USER_TOOL_LAST, [this](CCmdUI* ui) {
        ui->Enable(m_customizer && m_customizer->GetCustomization().Tools().FindTool(ui->m_nID));
    });
    m_frame.AddCommand(res::ID_TOOLS_STOP_USER_TOOL, [this] { OnStopUserTool(); });
    m_frame.AddUpdate(res::ID_TOOLS_STOP_USER_TOOL, [this](CCmdUI* ui) { ui->Enable(m_bToolRunning); });
    for (const CustomizeCommand& command : kCustomizeCommands)
        m_frame.AddCommand(command.id, [this, page = command.page] { OnCustomize(page); });
}

// The output pane must exist by now, as its signal is connected here. m_customizer is set before
// LoadAndApply, so a call of OnMenusBuilt in the meantime already reaches it.
void CToolCommands::LoadCustomization() {
    m_customizer = new CFrameCustomizer(m_frame);
    connect(m_frame.GetOutputPane(), &COutputBar::toolFinished, this, &CToolCommands::OnUserToolFinished);
    m_customizer->LoadAndApply();
}

void CToolCommands::OnMenusBuilt(const QList<QMenu*>& menus) {
    if (m_customizer) m_customizer->OnMenusBuilt(menus);
}

// True means the command was dealt with, even if an error was reported or the id has no tool;
// false comes back when no new document could be made. Register ignores the result.
bool CToolCommands::OnUserTool(UINT id) {
    const UserTool* found = m_customizer->GetCustomization().Tools().FindTool(id);
    if (!found) return true;
    // A copy, so that the title and the command used below do not depend on the tool list staying
    // as it is while windows open and message boxes run.
    const UserTool tool = *found;
    const CDocument* document = m_frame.GetActiveDocument();
    const ToolCommand command =
        ExpandToolCommand(tool.strCommand, tool.strArguments, tool.strInitialFolder,
                          document ? document->GetPathName() : QString(), QDir::currentPath());
    // An empty folder is allowed and skips this check.
    if (!command.folder.isEmpty() && !QFileInfo(command.folder).isDir()) {
        ReportToolError(QStringLiteral("The initial directory of the tool \"%1\" does not exist:\n%2")
                            .arg(tool.strTitle, command.folder));
        return true;
    }
    switch (tool.nOutputMode) {
        case TOOL_OUTPUT_DOCKED_WINDOW:
            m_frame.ShowOutputWindow();
            // A refused start leaves the flag as it was, since an earlier captured run may still
            // be going on.
            if (m_frame.GetOutputPane()->RunTool(command)) m_bToolRunning = true;
            return true;
        case TOOL_OUTPUT_NEW_DOCUMENT:
            return RunToolIntoNewDocument(command);
        case TOOL_OUTPUT_PROGRAM:
            // A program started this way is not followed: the flag is untouched, and Stop User
            // Tool has no hold on it.
            if (const QString error = StartProgramTool(command); !error.isEmpty()) {
                ReportToolError(QStringLiteral("The tool \"%1\" could not be started:\n%2\n%3")
                                    .arg(tool.strTitle, tool.strCommand, error));
            }
            return true;
        default:
            return true;
    }
}

bool CToolCommands::RunToolIntoNewDocument(const ToolCommand& command) {
    auto* document = qobject_cast<CQuireDoc*>(theApp.GetTextTemplate()->OpenDocumentFile({}));
    // The cast gives null for a failed open as well as for another kind of document, so the one
    // test below covers these and a document without a text view.
    CQuireView* view = document ? document->GetFirstTextView() : nullptr;
    if (!view) {
        qWarning("CMAINFRAME::ONTOOLSMANAGER::FAILED TO CREATE A NEW DOCUMENT");
        return false;
    }
    CMFCScintilla* editor = &view->GetScintilla();
    // The unique connections keep one report per signal if the same editor is used again. The
    // destroyed signal comes from inside the editor's destructor; queued, it is handled once the
    // editor is gone and its guarded pointer reads null.
    connect(editor, &CMFCScintilla::processFinished, this, &CToolCommands::OnUserToolFinished,
            Qt::UniqueConnection);
    // A document closed while its tool runs ends the run without a report.
    connect(editor, &QObject::destroyed, this, &CToolCommands::OnUserToolFinished,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    // Editors closed since their run are forgotten, so the list holds only live ones.
    m_toolEditors.removeIf([](const QPointer<CMFCScintilla>& known) { return known.isNull(); });
    // Listed before the run starts: IsAnyToolRunning sees only the pane and this list, so an
    // unlisted editor would let the flag drop when another tool ends.
    if (!m_toolEditors.contains(editor)) m_toolEditors.append(editor);
    if (editor->RunCommandLine(command)) m_bToolRunning = true;
    return true;
}

// Reaches the pane's tool and the editor of the active view only. Runs in other documents go on,
// so the flag is worked out again rather than cleared.
void CToolCommands::OnStopUserTool() {
    m_frame.GetOutputPane()->StopTool();
    if (auto* view = qobject_cast<CQuireView*>(theApp.GetActiveView())) view->GetScintilla().Close();
    m_bToolRunning = IsAnyToolRunning();
}

void CToolCommands::OnUserToolFinished() {
    m_bToolRunning = IsAnyToolRunning();
}

bool CToolCommands::IsAnyToolRunning() const {
    if (m_frame.GetOutputPane() && m_frame.GetOutputPane()->GetToolOutput()->IsRunning()) return true;
    for (const QPointer<CMFCScintilla>& editor : m_toolEditors) {
        if (editor && editor->IsRunning()) return true;
    }
    return false;
}

void CToolCommands::OnCustomize(int page) {
    common::CRegistryManager().WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Active Page"),
                                               page);
    // The page is passed in directly, so the sheet does not depend on the value just stored. Save
    // follows however the sheet was closed, as the dialog's result is not looked at.
    CCustomizeSheet sheet(*m_customizer, page, &m_frame);
    RunModalDialog(sheet);
    m_customizer->Save();
}
