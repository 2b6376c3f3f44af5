#include "text/document/QuireDoc.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>
#include <tuple>

#include "codec/TextEncoder.h"
#include "common/ChildProcess.h"
#include "common/PathParts.h"
#include "platform/ErrorText.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "text/core/EditorDocumentBuilder.h"
#include "text/core/MFCScintilla.h"
#include "text/core/TextFileLoader.h"
#include "text/core/TextFileWriter.h"
#include "text/core/TextPreload.h"
#include "text/document/BackupHistoryDlg.h"
#include "text/document/QuireFrame.h"
#include "text/document/QuireView.h"
#include "text/lexer/LexerDefinitionList.h"

namespace {

const QString kAnyExtension = QStringLiteral(".*");
const QString kReadOnlyMark = QStringLiteral("[Read Only]");
const QString kReadOnlySuffix = QStringLiteral(" [Read Only]");
const QChar kModifiedMark = u'*';
const QString kMailProgram = QStringLiteral("xdg-email");
const QString kMailFolder = QStringLiteral("/mail");

// The status-bar progress bar counts in int: large files are counted in coarser units.
class LoadProgress {
public:
    explicit LoadProgress(std::int64_t total) : m_total(total) {
        while ((total >> m_shift) > INT32_MAX) ++m_shift;
    }
    void Show(std::int64_t done) const {
        if (CTextHost* host = TextHost()) host->SetProgress(true, Scaled(m_total), Scaled(done));
    }
    ~LoadProgress() {
        if (CTextHost* host = TextHost()) host->SetProgress(false, Scaled(m_total), Scaled(m_total));
    }

private:
    int Scaled(std::int64_t value) const { return static_cast<int>(value >> m_shift); }
    std::int64_t m_total;
    int m_shift = 0;
};

void ShowMessage(const QString& text, unsigned icon) {
    platform::MessageBox(text.toStdString(), nullptr, platform::MB_OK | icon);
}

QString SystemError(int errorNumber) {
    return QString::fromLocal8Bit(platform::ErrorText(errorNumber).c_str());
}

QString LoadFailureText(const TextLoadResult& result, const QString& path) {
    const QString name = QDir::toNativeSeparators(path);
    using Status = TextLoadResult::Status;
    switch (result.status) {
        case Status::NotRegularFile:
            return QStringLiteral("\"%1\" is not a regular file and cannot be opened as text.").arg(name);
        case Status::ReadFailed:
            return QStringLiteral("Reading \"%1\" failed: %2\nThe file was not opened.")
                .arg(name, SystemError(result.errorNumber));
        case Status::TooLarge:
            return QStringLiteral(
                       "\"%1\" is too large to open as text (%2 bytes); the editor holds at most "
                       "2 GB of text.")
                .arg(name)
                .arg(result.fileBytes);
        case Status::OutOfMemory:
            return QStringLiteral("There is not enough memory to open \"%1\".").arg(name);
        default:
            return QStringLiteral("Cannot open \"%1\": %2").arg(name, SystemError(result.errorNumber));
    }
}

// The names of the encodings the detector recognises but the converters cannot write.
QString EncodingName(int encoding) {
    switch (encoding) {
        case ENCODING_UTF32LE:
            return QStringLiteral("UTF-32 (little endian)");
        case ENCODING_UTF32BE:
            return QStringLiteral("UTF-32 (big endian)");
        case ENCODING_SCSU:
            return QStringLiteral("SCSU");
        case ENCODING_BOCU1:
            return QStringLiteral("BOCU-1");
        case ENCODING_UTF7:
            return QStringLiteral("UTF-7");
        case ENCODING_UTFEBCDIC:
            return QStringLiteral("UTF-EBCDIC");
        default:
            return QStringLiteral("an unknown encoding");
    }
}

// "Auto" means bytes as they are.
std::int32_t WritableEncoding(std::int32_t encoding) {
    return encoding == ENCODING_AUTO ? ENCODING_ANSI : encoding;
}

}  // namespace

CQuireDoc::CQuireDoc() {
    AddCommand(res::ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    AddCommand(res::ID_FILE_VIEW_HISTORY, [this] { ShowDocumentHistory(); });
    AddUpdate(res::ID_FILE_VIEW_HISTORY,
              [this](CCmdUI* ui) { ui->Enable(m_backups.IsActive() && m_backups.GetCount() > 0); });
}

CQuireDoc::~CQuireDoc() = default;

CQuireView* CQuireDoc::GetFirstTextView() const {
    for (CView* view : GetViews()) {
        if (auto* text = qobject_cast<CQuireView*>(view)) return text;
    }
    return nullptr;
}

bool CQuireDoc::OnNewDocument() {
    CQuireView* view = GetFirstTextView();
    if (!view) return false;
    view->GetScintilla().SetSavePoint();
    view->GetScintilla().EmptyUndoBuffer();
    // New lines get the component's own line end (the platform's), in the text and in later saves.
    m_nEolMode = view->GetScintilla().GetEolMode();
    SelectLexerForExtension(kAnyExtension);
    return CDocument::OnNewDocument();
}

bool CQuireDoc::OnOpenDocument(const QString& path) {
    CQuireView* view = GetFirstTextView();
    if (!view || !TextHost()) return false;
    std::tie(m_nEncoding, m_nBomLength) = TextHost()->GetOpenEncoding();
    CMFCScintilla& editor = view->GetScintilla();
    if (!LoadFile(path, editor)) return false;
    AfterLoad(path, editor);
    return true;
}

// A failed or short read leaves the editor as it was and opens nothing: a document tied to the path
// must never hold less than the file.
bool CQuireDoc::LoadFile(const QString& path, CMFCScintilla& editor) {
    const TextLoadResult result = ReadFile(path, editor);
    if (!result.ok()) {
        ShowMessage(LoadFailureText(result, path), platform::MB_ICONWARNING);
        return false;
    }
    m_pEditorDocument = editor.GetDocPointer();
    m_bWriteBom = result.byteOrderMark;
    m_bReadOnly = TextHost()->GetOpenReadOnly() || result.readOnly;
    if (result.lineEnding >= 0) editor.SetEolMode(result.lineEnding);
    m_nEolMode = editor.GetEolMode();
    if (!CTextEncoder::CanEncode(m_nEncoding)) {
        m_bReadOnly = true;
        ShowMessage(QStringLiteral("\"%1\" is encoded as %2, which can be shown but not written. It opens "
                                   "read-only; Save As keeps a copy in another encoding.")
                        .arg(QDir::toNativeSeparators(path), EncodingName(m_nEncoding)),
                    platform::MB_ICONINFORMATION);
    }
    return true;
}

// The wait cursor and the progress bar end with the reading, before any message about it.
TextLoadResult CQuireDoc::ReadFile(const QString& path, CMFCScintilla& editor) {
    const platform::CWaitCursor wait;
    const QByteArray name = QFile::encodeName(path);
    std::int64_t total = QFileInfo(path).size();
    LoadProgress progress(total);
    progress.Show(0);
    // The lexer is chosen on the new document before it was ever styled (empty, or whole when it was
    // read while the window was made): there are no styles to clear, a pass over every byte saved.
    const QString extension = CPathParts(path).GetExtension();
    const auto selectLexer = [this, &extension] {
        if (extension.isEmpty() || !SelectLexerForExtension(extension, true))
            SelectLexerForExtension(kAnyExtension, true);
    };
    const TextLoadProgress showProgress = [&progress](std::int64_t done, std::int64_t) {
        progress.Show(done);
    };
    if (CTextPreload* preload = TextHost()->GetTextPreload()) {
        if (auto loaded = preload->Take(name, m_nEncoding, m_nBomLength, showProgress)) {
            CEditorDocumentBuilder::ShowDocument(editor, loaded->document, selectLexer);
            return loaded->result;
        }
    }
    return LoadTextFile(m_chunkFile, name.constData(), m_nEncoding, m_nBomLength, editor, showProgress,
                        selectLexer);
}

// The caret goes to the start last: placing it lays out its line, which the margin would otherwise
// throw away again (a single line can hold megabytes).
void CQuireDoc::AfterLoad(const QString& path, CMFCScintilla& editor) {
    editor.SetReadOnly(m_bReadOnly);
    if (TextHost()->GetViewSettings().LineNumbers == 1)
        editor.SetLineNumberMargin(1, CMFCScintilla::MARGIN_LINE_NUMBERS);
    editor.GotoLine(0, true);
    TextHost()->AddFileToWorkspace(path, m_nEncoding);
    m_backups.AttachToDocument(QFileInfo(path).absoluteFilePath());
}

bool CQuireDoc::MaySaveInPlace() const {
    return !m_bReadOnly && CTextEncoder::CanEncode(m_nEncoding) && CDocument::MaySaveInPlace();
}

void CQuireDoc::OnFileSendMail() {
    const QString program = QStandardPaths::findExecutable(kMailProgram);
    if (program.isEmpty()) {
        ShowMessage(QStringLiteral("No mail program was found: sending a document needs the command %1.")
                        .arg(kMailProgram),
                    platform::MB_ICONWARNING);
        return;
    }
    const QString attachment = IsModified() || GetPathName().isEmpty() ? WriteMailCopy() : GetPathName();
    if (attachment.isEmpty()) return;
    if (StartDetached({program, {QStringLiteral("--attach"), attachment}, {}}) != 0)
        ShowMessage(QStringLiteral("The mail program could not be started."), platform::MB_ICONWARNING);
}

QString CQuireDoc::WriteMailCopy() {
    CQuireView* view = GetFirstTextView();
    if (!view) return {};
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + kMailFolder;
    QString name = GetPathName().isEmpty() ? GetTitle() : CPathParts(GetPathName()).GetFileNamePart();
    if (name.endsWith(kModifiedMark)) name.chop(1);
    const QString path = folder + u'/' + name;
    const TextSaveResult result =
        QDir().mkpath(folder)
            ? CTextFileWriter::Save(view->GetScintilla(), path, WritableEncoding(m_nEncoding), m_bWriteBom)
            : TextSaveResult{false, QStringLiteral("The folder %1 cannot be created.").arg(folder)};
    if (result.ok) return path;
    ShowMessage(res::LoadString(res::IDS_FILE_CREATE_FAILED) + QStringLiteral("\n\n") + result.error,
                platform::MB_ICONWARNING);
    return {};
}

QString CQuireDoc::GetQuestionName() const {
    QString name = CDocument::GetQuestionName();
    if (GetPathName().isEmpty() && name.endsWith(kModifiedMark)) name.chop(1);
    return name;
}

QString CQuireDoc::PromptSaveAsPath() {
    m_pendingSaveAs.reset();
    CTextHost* host = TextHost();
    if (!host) return {};
    const CPathParts parts(GetPathName());
    const bool named = !GetPathName().isEmpty();
    QString name = parts.GetFileNamePart();
    if (!named) {
        name = GetTitle();
        if (name.endsWith(kModifiedMark)) name.chop(1);
    }
    SaveAsChoice choice;
    choice.encoding = CTextEncoder::CanEncode(m_nEncoding) ? m_nEncoding : ENCODING_UTF8;
    choice.lineEnding = m_nEolMode;
    if (!host->PromptSaveAs(named ? parts.GetFolderPart() : QString(), name, choice) || choice.path.isEmpty())
        return {};
    m_pendingSaveAs = choice;
    return choice.path;
}

// The file is written whole to a temporary file and renamed over the old one, so a failure leaves
// the old file as it was and the document modified, with its undo history.
bool CQuireDoc::OnSaveDocument(const QString& path) {
    const std::optional<SaveAsChoice> saveAs = std::exchange(m_pendingSaveAs, std::nullopt);
    CQuireView* view = GetFirstTextView();
    if (!view || !TextHost()) return false;
    const std::int32_t chosen = saveAs ? saveAs->encoding : m_nEncoding;
    const std::int32_t encoding = WritableEncoding(chosen);
    // A file keeps the mark it had; an encoding chosen anew in Save As is written with its mark.
    const bool writeBom = chosen != m_nEncoding || m_bWriteBom;
    CMFCScintilla& editor = view->GetScintilla();
    const bool newPath = saveAs.has_value() || QFileInfo(path).absoluteFilePath() != GetPathName();
    // The file as it is on disk goes into the backup store before it is replaced; a failed backup
    // has been reported and does not stop the save.
    const std::int32_t textEncoding = WritableEncoding(m_nEncoding);
    if (saveAs && !MayConvertStrayBytes(editor, encoding, textEncoding)) return false;
    if (!newPath && m_backups.IsActive()) m_backups.MakeBackup();
    const TextSaveResult result = CTextFileWriter::Save(editor, path, encoding, writeBom, textEncoding);
    if (!result.ok) {
        ShowMessage(res::LoadString(res::IDS_FILE_CREATE_FAILED) + QStringLiteral("\n\n") + result.error,
                    platform::MB_ICONWARNING);
        return false;
    }
    if (result.strayBytesConverted > 0) ShowTextAsSaved(editor, encoding, textEncoding);
    m_nEncoding = encoding;
    m_bWriteBom = writeBom;
    if (saveAs) m_nEolMode = saveAs->lineEnding;
    editor.SetEolMode(m_nEolMode);
    if (newPath || !m_backups.IsActive()) m_backups.AttachToDocument(QFileInfo(path).absoluteFilePath());
    AfterSave(path, newPath, editor);
    return true;
}

// Bytes that are not valid text in a Unicode document become characters when it is saved in
// another encoding; the user agrees first.
bool CQuireDoc::MayConvertStrayBytes(const CMFCScintilla& editor, std::int32_t encoding,
                                     std::int32_t textEncoding) {
    if (textEncoding == ENCODING_ANSI || encoding == ENCODING_ANSI) return true;
    const std::uint64_t stray = CTextFileWriter::CountStrayBytes(editor, encoding, textEncoding);
    if (stray == 0) return true;
    const QString text =
        QStringLiteral(
            "The document holds %1 byte(s) that are not valid text. Saved as %2, each becomes the "
            "character of its value, and the document shows them so.\n\nSave it?")
            .arg(stray)
            .arg(EncodingName(encoding));
    return platform::MessageBox(text.toStdString(), nullptr,
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// The editor takes the text as the file now holds it, so that later saves write the same characters.
// The undo history referred to the old bytes and is cleared.
void CQuireDoc::ShowTextAsSaved(CMFCScintilla& editor, std::int32_t encoding, std::int32_t textEncoding) {
    const QByteArray text = CTextFileWriter::TextAsSaved(editor, encoding, textEncoding);
    const bool readOnly = editor.GetReadOnly();
    const CMFCScintilla::Position caret = editor.GetCurrentPos();
    editor.SetReadOnly(false);
    editor.SetTargetStart(0);
    editor.SetTargetEnd(editor.GetLength());
    editor.ReplaceTarget(text.constData(), text.size());
    editor.EmptyUndoBuffer();
    editor.GotoPos(std::min<CMFCScintilla::Position>(caret, editor.GetLength()));
    editor.SetReadOnly(readOnly);
}

void CQuireDoc::AfterSave(const QString& path, bool newPath, CMFCScintilla& editor) {
    // Every save replaces the document's file, so it joins the workspace open now, as a hex one does.
    TextHost()->AddFileToWorkspace(path, ENCODING_AUTO);
    if (newPath) {
        m_bReadOnly = false;
        editor.SetReadOnly(false);
        SetPathName(path);
        SelectLexerForExtension(CPathParts(path).GetExtension());
    }
    editor.SetSavePoint();
    if (TextHost()->GetResetUndoOnSave()) editor.EmptyUndoBuffer();
    TextHost()->SetRefreshFlag(CTextHost::RF_DOCUMENT_TABS, 1);
    SetModifiedFlag(false);
}

void CQuireDoc::ShowDocumentHistory() {
    CTextHost* host = TextHost();
    if (!host || !m_backups.IsActive()) return;
    CBackupHistoryDlg dialog(m_backups);
    if (host->RunTextDialog(dialog) != QDialog::Accepted) return;
    const int first = dialog.GetFirstSelection();
    const int second = dialog.GetSecondSelection();
    const auto valid = [this](int choice) {
        return choice >= CBackupHistoryDlg::CURRENT && choice < m_backups.GetCount();
    };
    if (first == second || !valid(first) || !valid(second)) return;
    auto pathOf = [this](int choice) {
        return choice == CBackupHistoryDlg::CURRENT ? m_backups.GetDocumentPath()
                                                    : m_backups.GetEntry(choice).path;
    };
    host->OpenCompareDocument(pathOf(first), pathOf(second));
}

// Deleting the backups may warn (a nested event loop); the document is busy meanwhile.
void CQuireDoc::OnClosing() {
    m_backups.DeleteDocumentBackups();
}

void CQuireDoc::SetModifiedFlag(bool modified) {
    CDocument::SetModifiedFlag(modified);
    CQuireView* view = GetFirstTextView();
    UpdateTitle(modified, view ? view->GetScintilla().GetReadOnly() : m_bReadOnly);
    if (TextHost()) TextHost()->SetRefreshFlag(CTextHost::RF_DOCUMENT_TABS, 1);
}

void CQuireDoc::SetPathName(const QString& path, bool addToRecentFiles) {
    CDocument::SetPathName(path, addToRecentFiles);
    UpdateTitle(IsModified(), m_bReadOnly);
}

void CQuireDoc::UpdateTitle(bool modified, bool readOnly) {
    QString title = GetTitle();
    if (readOnly) {
        if (!title.contains(kReadOnlyMark)) title += kReadOnlySuffix;
    } else {
        if (title.endsWith(kModifiedMark)) title.chop(1);
        if (modified) title += kModifiedMark;
    }
    if (title != GetTitle()) SetTitle(title);
}

bool CQuireDoc::SelectLexerForExtension(const QString& extension, bool neverStyled) {
    CTextHost* host = TextHost();
    if (!host) return false;
    const int index = host->GetLexerDefinitions().FindByExtension(extension);
    if (index < 0) return false;
    for (CView* view : GetViews()) {
        if (auto* text = qobject_cast<CQuireView*>(view)) text->ApplyLexerIndex(index, neverStyled);
    }
    return true;
}

int CQuireDoc::ShareEditorDocument(CMFCScintilla& editor) {
    if (!m_pEditorDocument) {
        m_pEditorDocument = editor.GetDocPointer();
        return 0;
    }
    editor.SetDocPointer(m_pEditorDocument);
    return 1;
}

void CQuireDoc::GoToLineColumn(std::int64_t line, std::int64_t column) {
    CQuireView* view = GetFirstTextView();
    if (!view) return;
    CMFCScintilla& editor = view->GetScintilla();
    editor.GotoPos(editor.FindColumn(line - 1, column));
    editor.ScrollCaret();
    editor.setFocus();
}
