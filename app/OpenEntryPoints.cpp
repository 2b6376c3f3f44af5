// The open dispatcher, the ways of opening a file that lead to it, and the hand-off of files through
// "FilesToOpen".
#include "app/EditorApp.h"
#include "app/HandOff.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "codec/EncodingDetector.h"
#include "common/FileUtils.h"
#include "common/PathParts.h"
#include "common/Registry.h"
#include "compareui/BRCompareDlg.h"
#include "compareui/ComparableFile.h"
#include "compareui/CompareDocument.h"
#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/View.h"
#include "options/FileDialogEx.h"
#include "panes/ExplorerPanes.h"
#include "panes/SolutionBarProjTree.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "text/core/TextPreload.h"
#include "text/document/FileDetection.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kFilesToOpen = QStringLiteral("FilesToOpen");
const QString kWorkspaceExtension = QStringLiteral(".qpf");
// "All Files (*.*)": every file, whatever its name.
const QString kAllFilesFilter = QStringLiteral("All Files (*)");

bool IsWorkspacePath(const QString& path) {
    return CPathParts(path).GetExtension().compare(kWorkspaceExtension, Qt::CaseInsensitive) == 0;
}

// Below this size a file loads in less time than the window takes to make.
constexpr qint64 kTextPreloadBytes = 1 << 20;

}  // namespace

void CEditorApp::SetOpenOptions(std::int32_t mode, std::int32_t encoding, std::int32_t bomLength,
                                bool readOnly) {
    m_open = {mode, encoding, bomLength, readOnly};
}

CDocument* CEditorApp::OpenDocumentFile(const QString& path) {
    SetOpenOptions(OPENMODE_AUTO, ENCODING_AUTO, 0, false);
    return OpenFileByMode(path);
}

// A file open already is only brought forward; either way the user goes on in its view.
CDocument* CEditorApp::OpenFileAuto(const QString& path) {
    SetOpenOptions(OPENMODE_AUTO, ENCODING_AUTO, 0, common::IsFileReadOnly(path));
    const bool shown = !path.isEmpty() && m_pMainFrame && m_pMainFrame->FindOpenDocument(path);
    CDocument* doc = shown ? nullptr : OpenFileByMode(path);
    if (doc || shown) FocusActiveChildFrame();
    return doc;
}

CDocument* CEditorApp::OpenFileAsHex(const QString& path) {
    SetOpenOptions(OPENMODE_HEX, ENCODING_AUTO, 0, false);
    CDocument* doc = OpenFileByMode(path);
    if (doc) FocusActiveChildFrame();
    return doc;
}

void CEditorApp::FocusActiveChildFrame() {
    if (!m_active.frame) return;
    if (CView* view = m_active.frame->GetActiveView()) {
        view->setFocus();
        return;
    }
    m_active.frame->setFocus();
}

// Null also when nothing was created on purpose: a file already open was brought forward, or the
// Compare Files dialog was closed.
CDocument* CEditorApp::OpenFileByMode(const QString& path) {
    if (m_open.mode == OPENMODE_COMPARE) return CompareFilesDialog();
    if (!m_pTextTemplate || !m_pMainFrame) return nullptr;
    if (path.isEmpty()) return m_pTextTemplate->OpenDocumentFile({});
    if (m_pMainFrame->FindOpenDocument(path)) return nullptr;
    if (IsWorkspacePath(path)) {
        OpenWorkspaceFile(path);
        return nullptr;
    }
    const OpenOptions resolved = ResolveOpenOptions(path, m_open);
    SetOpenOptions(resolved.mode, resolved.encoding, resolved.bomLength, resolved.readOnly);
    CMultiDocTemplate* docTemplate = m_open.mode == OPENMODE_HEX ? m_pHexTemplate : m_pTextTemplate;
    return docTemplate->OpenDocumentFile(path);
}

// What the file shows decides what the options leave open.
CEditorApp::OpenOptions CEditorApp::ResolveOpenOptions(const QString& path, const OpenOptions& pending) {
    const FileDetection detected = DetectFileForOpen(path);
    OpenOptions resolved = pending;
    if (detected.readable && resolved.encoding == ENCODING_AUTO) {
        resolved.encoding = detected.encoding;
        resolved.bomLength = detected.bomLength;
    }
    if (resolved.mode == OPENMODE_AUTO)
        resolved.mode = detected.readable && detected.binary ? OPENMODE_HEX : OPENMODE_TEXT;
    return resolved;
}

// Resolved as OpenDocumentFile resolves it; the open takes the document only if it comes to the same.
void CEditorApp::StartTextPreload(const QString& path) {
    if (IsWorkspacePath(path) || QFileInfo(path).size() < kTextPreloadBytes) return;
    const OpenOptions resolved = ResolveOpenOptions(path, OpenOptions{});
    if (resolved.mode != OPENMODE_TEXT) return;
    m_pTextPreload = std::make_unique<CTextPreload>();
    m_pTextPreload->Start(QFile::encodeName(path), resolved.encoding, resolved.bomLength);
}

void CEditorApp::OpenWorkspaceFile(const QString& path) {
    GetProjectExplorer().OpenWorkspace(path);
    m_pMainFrame->BringProjectExplorerForward();
}

// The mark length follows the encoding chosen; a file that does not start with that mark keeps its
// first bytes (the text loader skips only a real mark).
void CEditorApp::OnFileOpen() {
    CFileDialogEx dialog(true, {}, m_pMainFrame);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    const std::int32_t encoding = dialog.GetEncoding();
    const std::int32_t bomLength = CEncodingDetector::GetBomLength(encoding);
    for (const QString& path : dialog.GetPathNames()) {
        SetOpenOptions(dialog.GetViewAs(), encoding, bomLength, dialog.GetReadOnlyPref());
        OpenFileByMode(path);
    }
}

// Every file chosen opens as hex; a hex document has no read-only state to take from the dialog.
void CEditorApp::OnFileOpenAsHex() {
    QFileDialog dialog(m_pMainFrame, QStringLiteral("Open as Hex"), QString(), kAllFilesFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    for (const QString& path : dialog.selectedFiles()) {
        if (!platform::IsOpenableFileName(path)) continue;
        SetOpenOptions(OPENMODE_HEX, ENCODING_AUTO, 0, false);
        OpenFileByMode(path);
    }
}

void CEditorApp::OnToolsCompareFiles() {
    SetOpenOptions(OPENMODE_COMPARE, m_open.encoding, m_open.bomLength, m_open.readOnly);
    OpenFileByMode({});
}

CDocument* CEditorApp::CompareFilesDialog() {
    CBRCompareDlg dialog;
    if (dialog.DoModal() != QDialog::Accepted) return nullptr;
    return OpenCompareDocument(dialog.GetFirstFile(), dialog.GetSecondFile());
}

CDocument* CEditorApp::OpenCompareDocument(const QString& first, const QString& second) {
    if (!compareui::IsComparableFile(first) || !compareui::IsComparableFile(second)) return nullptr;
    if (!m_pCompareTemplate) return nullptr;
    auto* doc = qobject_cast<CCompareDocument*>(m_pCompareTemplate->OpenDocumentFile({}));
    if (doc) doc->CompareFiles(first, second);
    return doc;
}

bool CEditorApp::HasFilesToOpen() const {
    const common::CRegistryManager reg;
    reg.Sync();
    return !reg.EnumValues(kFilesToOpen).isEmpty();
}

void CEditorApp::OpenFilesToOpen() {
    for (const QString& path : TakeFilesToOpen()) {
        SetOpenOptions(OPENMODE_AUTO, ENCODING_AUTO, 0, false);
        OpenFileByMode(path);
    }
}

// A question or dialog runs a nested loop, and its answer may close every document and end the
// program: a file opened meanwhile would go unseen. So the requests wait for an idle moment with
// nothing modal up; those the program never takes stay for the next start.
void CEditorApp::CheckFilesToOpen() {
    m_bFilesToOpenPending = platform::IsMessageBoxOpen() || QApplication::activeModalWidget();
    if (!m_bFilesToOpenPending && HasFilesToOpen()) OpenFilesToOpen();
}
