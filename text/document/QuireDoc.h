#pragma once
// The text document: what belongs to the file rather than to the text. Its path and decorated
// title, its encoding, byte-order mark, line ending and read-only state. The text lives in the
// editing component that all its views share; the document loads it in chunks and saves it
// atomically in its own encoding.
#include <QString>
#include <cstdint>
#include <optional>

#include "codec/TextEncoding.h"
#include "framework/Document.h"
#include "text/core/ChunkFile.h"
#include "text/document/DocumentBackups.h"
#include "text/document/TextHost.h"

class CMFCScintilla;
class CQuireView;
struct TextLoadResult;

class CQuireDoc : public CDocument {
    Q_OBJECT
public:
    CQuireDoc();
    ~CQuireDoc() override;

    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    // Writes the file. Called by the framework's Save and Save As after the path is known.
    bool OnSaveDocument(const QString& path) override;
    void SetModifiedFlag(bool modified = true) override;
    void SetPathName(const QString& path, bool addToRecentFiles = true) override;
    // Nor may it write a read-only document or one whose encoding cannot be written: Save goes to Save As.
    bool MaySaveInPlace() const override;
    // Deletes the document's backups when so configured, then closes it.
    void OnClosing() override;

    // The title with "*" while modified, or " [Read Only]" while the text may not be edited.
    void UpdateTitle(bool modified, bool readOnly);
    // Applies the first lexer definition that lists the extension (with its dot); false when none
    // does, which keeps the current one.
    bool SelectLexerForExtension(const QString& extension, bool neverStyled = false);
    // The first view records its component's document (0); later views attach to it (1).
    int ShareEditorDocument(CMFCScintilla& editor);
    // Moves the caret of the first view to a 1-based line and a column and gives it the focus.
    void GoToLineColumn(std::int64_t line, std::int64_t column);
    CQuireView* GetFirstTextView() const;

    std::int32_t GetEncoding() const { return m_nEncoding; }
    std::int32_t GetEolMode() const { return m_nEolMode; }
    bool GetWritesByteOrderMark() const { return m_bWriteBom; }
    bool IsReadOnly() const { return m_bReadOnly; }

    // The document's backups, attached to its file when it is loaded or saved.
    CDocumentBackups& GetBackups() { return m_backups; }
    void PruneBackups() { m_backups.Prune(); }
    void ResetBackups() { m_backups.Reset(); }
    // View Document History: compares two versions chosen in the backup history.
    void ShowDocumentHistory();

protected:
    QString PromptSaveAsPath() override;
    // An untitled document's title without the mark of its changes.
    QString GetQuestionName() const override;

private:
    // Hands the file to the desktop's mail program; a modified or untitled text goes as a copy,
    // and the document itself stays as it is.
    void OnFileSendMail();
    // The current text written to a private folder; empty (with a message) when that fails.
    QString WriteMailCopy();
    bool LoadFile(const QString& path, CMFCScintilla& editor);
    TextLoadResult ReadFile(const QString& path, CMFCScintilla& editor);
    void AfterLoad(const QString& path, CMFCScintilla& editor);
    void AfterSave(const QString& path, bool newPath, CMFCScintilla& editor);
    static bool MayConvertStrayBytes(const CMFCScintilla& editor, std::int32_t encoding,
                                     std::int32_t textEncoding);
    static void ShowTextAsSaved(CMFCScintilla& editor, std::int32_t encoding, std::int32_t textEncoding);
    void ApplyLexerIndex(int index);

    CDocumentBackups m_backups;
    CChunkFile m_chunkFile;
    std::int32_t m_nEolMode = LINEENDING_CRLF;
    std::int32_t m_nEncoding = ENCODING_AUTO;
    std::int32_t m_nBomLength = 0;
    void* m_pEditorDocument = nullptr;
    bool m_bReadOnly = false;
    // Whether saving writes a byte-order mark: a loaded file keeps what it had.
    bool m_bWriteBom = false;
    // The choice of the Save As dialog, until the save that it asked for is done.
    std::optional<SaveAsChoice> m_pendingSaveAs;
};
