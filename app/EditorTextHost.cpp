/*
 * Answers the text documents and views by passing their calls to the application object or the
 * main frame, which is looked up afresh on each call and never kept. While there is no frame, the
 * getters that read it return a default, null or an empty text, and the status, progress, Find and
 * Replace calls do nothing. The Go To and Save As calls run a modal dialog and hand back its
 * values only when the user accepted it.
 */
#include "app/EditorTextHost.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "framework/View.h"
#include "framework/WorkspaceFiles.h"
#include "options/FileDialogEx.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarTemplateTree.h"
#include "search/GotoDialog.h"
#include "search/SearchRequests.h"
#include "search/TextViewSearch.h"
#include "text/lexer/LexerDefinitionList.h"

namespace {

// What the views read while the main window does not exist (at start-up and in tests).
const ViewSettings& DefaultViewSettings() {
    // Static because callers receive a reference, which must outlive this call.
    static const ViewSettings settings;
    return settings;
}

const CLexerDefinitionList& NoLexers() {
    static const CLexerDefinitionList lexers;
    return lexers;
}

}  // namespace

CEditorSettings* CEditorTextHost::GetEditorSettings() {
    return theApp.GetMainFrame() ? &theApp.GetMainFrame()->GetEditorSettings() : nullptr;
}

// The const getters that need settings go through here; null means there is no main window, and
// each of them picks its own fallback.
const CEditorSettings* CEditorTextHost::EditorSettings() const {
    return theApp.GetMainFrame() ? &theApp.GetMainFrame()->GetEditorSettings() : nullptr;
}

std::pair<std::int32_t, std::int32_t> CEditorTextHost::GetOpenEncoding() const {
    return theApp.GetOpenEncoding();
}

bool CEditorTextHost::GetOpenReadOnly() const {
    return theApp.GetOpenReadOnly();
}

CTextPreload* CEditorTextHost::GetTextPreload() {
    return theApp.GetTextPreload();
}

const ViewSettings& CEditorTextHost::GetViewSettings() const {
    const CEditorSettings* settings = EditorSettings();
    return settings ? settings->GetViewSettings() : DefaultViewSettings();
}

bool CEditorTextHost::GetResetUndoOnSave() const {
    const CEditorSettings* settings = EditorSettings();
    // Without settings the answer is true; with them it is whatever they hold.
    return !settings || settings->GetResetUndoOnSave();
}

const CLexerDefinitionList& CEditorTextHost::GetLexerDefinitions() const {
    return theApp.GetMainFrame() ? theApp.GetMainFrame()->GetLexerDefinitions() : NoLexers();
}

void CEditorTextHost::SetStatusPaneText(int pane, const QString& text) {
    if (theApp.GetMainFrame()) theApp.GetMainFrame()->SetStatusPaneText(pane, text);
}

void CEditorTextHost::SetProgress(bool active, int maximum, int position) {
    if (theApp.GetMainFrame()) theApp.GetMainFrame()->SetProgress(active, maximum, position);
}

void CEditorTextHost::SetRefreshFlag(int index, std::int32_t value) {
    theApp.SetRefreshFlag(index, value);
}

CNavigationHistory* CEditorTextHost::GetNavigationHistory() {
    return &theApp.GetNavigationHistory();
}

void CEditorTextHost::ShowFindDialog(CView* view, const QString& seed) {
    if (theApp.GetMainFrame()) theApp.GetMainFrame()->ShowFindDialog(view, seed);
}

void CEditorTextHost::ShowReplaceDialog(CView* view, const QString& seed) {
    if (theApp.GetMainFrame()) theApp.GetMainFrame()->ShowReplaceDialog(view, seed);
}

QString CEditorTextHost::GetFindComboText() const {
    return theApp.GetMainFrame() ? theApp.GetMainFrame()->GetFindComboText() : QString();
}

void CEditorTextHost::FindFromFindBox(CMFCScintilla& editor, bool searchUp) {
    // The search object lives only for this call. Its text comes from the frame's find box, so it
    // is empty while there is no main window.
    CTextViewSearch search(&editor);
    search::FindFromFindBox(search, GetFindComboText(), searchUp);
}

std::optional<std::int32_t> CEditorTextHost::AskGoToLine(CView* view, std::int64_t lineCount) {
    CGotoDialog dialog(view, lineCount);
    // Closing the dialog in any way but accepting it gives nullopt, so the caller can tell a
    // dismissal from a line number.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.GetLine();
}

// The choice goes both ways: its encoding and line ending preset the dialog, and on a true return
// it holds what the user picked.
bool CEditorTextHost::PromptSaveAs(const QString& folder, const QString& fileName, SaveAsChoice& choice) {
    CFileDialogEx dialog(false, fileName, theApp.GetMainFrame(), folder);
    dialog.SetEncoding(choice.encoding);
    dialog.SetLineEnding(choice.lineEnding);
    // An accepted dialog without a path counts as cancelled. The choice is written only past this
    // test, so a false return leaves it as the caller passed it.
    if (RunModalDialog(dialog) != QDialog::Accepted || dialog.GetPathName().isEmpty()) return false;
    choice.path = dialog.GetPathName();
    choice.encoding = dialog.GetEncoding();
    choice.lineEnding = dialog.GetLineEnding();
    return true;
}

// Every file opened or saved joins the open workspace, when there is one.
void CEditorTextHost::AddFileToWorkspace(const QString& path, std::int32_t encoding) {
    if (CWorkspaceFiles* workspace = theApp.GetWorkspaceFiles())
        workspace->AddFile(path, CWorkspaceFiles::FILETYPE_TEXT, encoding);
}

BackupSettings CEditorTextHost::GetBackupSettings() const {
    const CEditorSettings* settings = EditorSettings();
    return settings ? settings->GetBackupSettings() : BackupSettings{false, {}, 1, false};
}

int CEditorTextHost::RunTextDialog(QDialog& dialog) {
    return RunModalDialog(dialog);
}

void CEditorTextHost::OpenCompareDocument(const QString& first, const QString& second) {
    theApp.OpenCompareDocument(first, second);
}

void CEditorTextHost::CreateTemplate(const QByteArray& text) {
    GetCodeLibrary().ShowTemplateManager({}, text, nullptr);
}
