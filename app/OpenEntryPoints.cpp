// The open entry points and the hand-off of files through "FilesToOpen".
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "common/FileUtils.h"
#include "common/Registry.h"
#include "framework/DocTemplate.h"

#include <QFileInfo>

namespace {
const QString kFilesToOpen = QStringLiteral("FilesToOpen");
}  // namespace

void CEditorApp::SetOpenOptions(std::int32_t mode, std::int32_t encoding, std::int32_t bomLength,
                                bool readOnly) {
    m_nOpenMode = mode;
    m_nOpenEncoding = encoding;
    m_nOpenBomLength = bomLength;
    m_bOpenReadOnly = readOnly;
}

CDocument* CEditorApp::OpenDocumentFile(const QString& path) {
    SetOpenOptions(OPENMODE_AUTO, ENCODING_AUTO, 0, false);
    return OpenFileByMode(path);
}

CDocument* CEditorApp::OpenFileAuto(const QString& path) {
    SetOpenOptions(OPENMODE_AUTO, ENCODING_AUTO, 0, common::IsFileReadOnly(path));
    return OpenFileByMode(path);
}

CDocument* CEditorApp::OpenFileAsHex(const QString& path) {
    SetOpenOptions(OPENMODE_HEX, ENCODING_AUTO, 0, false);
    return OpenFileByMode(path);
}

CDocument* CEditorApp::OpenFileByMode(const QString& path) {
    if (!m_pTextTemplate || !m_pMainFrame) return nullptr;
    if (path.isEmpty()) return m_pTextTemplate->OpenDocumentFile({});
    if (m_pMainFrame->FindOpenDocument(path)) return nullptr;
    CMultiDocTemplate* docTemplate = m_nOpenMode == OPENMODE_HEX ? m_pHexTemplate : m_pTextTemplate;
    if (!docTemplate->CanCreate()) {
        m_pMainFrame->SetStatusPaneText(
            CMainFrame::PaneMessage,
            QStringLiteral("Cannot open %1: this kind of document is not available yet")
                .arg(QFileInfo(path).fileName()));
        return nullptr;
    }
    return docTemplate->OpenDocumentFile(path);
}

bool CEditorApp::HasFilesToOpen() const {
    const common::CRegistryManager reg;
    reg.Sync();
    return !reg.EnumValues(kFilesToOpen).isEmpty();
}

// Only the values read here are deleted: a path written while these open stays for the next wake-up.
void CEditorApp::OpenFilesToOpen() {
    const common::CRegistryManager reg;
    reg.Sync();
    const QStringList names = reg.EnumValues(kFilesToOpen);
    if (names.isEmpty()) return;
    QStringList paths;
    for (const QString& name : names) paths << reg.GetProfileString(kFilesToOpen, name);
    for (const QString& name : names) reg.DeleteValue(kFilesToOpen, name);
    reg.Sync();
    for (const QString& path : paths) {
        if (path.isEmpty()) continue;
        SetOpenOptions(OPENMODE_AUTO, ENCODING_AUTO, 0, false);
        OpenFileByMode(path);
    }
}

void CEditorApp::CheckFilesToOpen() {
    if (HasFilesToOpen()) OpenFilesToOpen();
}
