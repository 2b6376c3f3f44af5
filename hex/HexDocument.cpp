/*
 * Connects the framework's open and save steps to the hex view, which does the actual reading and
 * writing. Each operation first finds the view, lets it handle the file, and shows the view's
 * error text if that fails. Only after success are the workspace and the modified flag updated, so
 * a failed attempt leaves both alone.
 */
#include "hex/HexDocument.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "codec/EncodingDetector.h"
#include "hex/HexEditView.h"
#include "hex/HexHost.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

namespace {

const QString kProposedName = QStringLiteral("untitled.txt");

void ShowWarning(const QString& text) {
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | platform::MB_ICONWARNING);
}

// Text when the detector recognised the file and its sample holds no NUL byte.
std::int32_t FileType(const QString& path) {
    // Detect has to run before ContainsNul, which reports on the sample Detect took; the && keeps
    // that order.
    CEncodingDetector detector;
    const QByteArray name = QFile::encodeName(path);
    const bool text = detector.Detect(name.constData()) != 0 && detector.ContainsNul() == 0;
    return text ? CHexHost::FILE_TYPE_TEXT : CHexHost::FILE_TYPE_BINARY;
}

}  // namespace

// Null when there is no first view or it is of another class, so callers test the result before
// using it.
CHexEditView* CHexDocument::GetHexView() const {
    return qobject_cast<CHexEditView*>(GetFirstView());
}

// Loading comes first: a file that cannot be loaded is never added to the workspace.
bool CHexDocument::OnOpenDocument(const QString& path) {
    if (!OpenInView(path)) return false;
    if (CHexHost* host = HexHost()) host->AddFileToWorkspace(path, FileType(path));
    SetModifiedFlag(false);
    return true;
}

bool CHexDocument::OpenInView(const QString& path) {
    CHexEditView* view = GetHexView();
    if (!view) return false;
    if (view->OpenFile(path)) return true;
    ShowWarning(view->GetErrorText());
    return false;
}

bool CHexDocument::OnSaveDocument(const QString& path) {
    CHexEditView* view = GetHexView();
    if (!view) return false;
    if (!view->SaveFile(path)) {
        ShowWarning(res::LoadString(res::IDS_FILE_CREATE_FAILED) + QStringLiteral("\n\n") +
                    view->GetErrorText());
        return false;
    }
    if (CHexHost* host = HexHost()) {
        host->AddFileToWorkspace(path, CHexHost::FILE_TYPE_TEXT);
        host->SetRefreshFlag(CHexHost::RF_DOCUMENT_TABS, 1);
    }
    SetModifiedFlag(false);
    return true;
}

QString CHexDocument::PromptSaveAsPath() {
    CHexHost* host = HexHost();
    QFileDialog dialog(host ? host->GetMainWindow() : nullptr, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // The dialog starts in the folder of the current file, so /data/a.bin opens it in /data; a
    // document without a path leaves the starting folder to Qt.
    if (!GetPathName().isEmpty()) dialog.setDirectory(QFileInfo(GetPathName()).absolutePath());
    dialog.selectFile(kProposedName);
    const int result = host ? host->RunHexDialog(dialog) : dialog.exec();
    // An empty path tells the caller that nothing was chosen.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}
