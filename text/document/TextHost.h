#pragma once
// What text documents, frames and views ask of the application and its main frame: the pending
// open options, the editor settings and lexer definitions, the status bar, the refresh flags, the
// navigation history, the search routing with its dialogs, the Save As dialog and the workspace. The
// application installs one host at start-up; tests install their own. "Create template from
// Selection" reaches the Code Library through it.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

#include "text/document/DocumentBackups.h"
#include "text/document/ViewSettings.h"

class CEditorSettings;
class CLexerDefinitionList;
class CMFCScintilla;
class QDialog;
class CNavigationHistory;
class CTextPreload;
class CView;

// The choice made in the Save As dialog.
struct SaveAsChoice {
    QString path;
    std::int32_t encoding = 0;
    std::int32_t lineEnding = 0;
};

class CTextHost {
public:
    // The status-bar panes the views write.
    static constexpr int PANE_POSITION = 1;
    static constexpr int PANE_INSERT = 2;
    // The application's refresh flags.
    static constexpr int RF_EDIT_COMMANDS = 0;
    static constexpr int RF_DOCUMENT_TABS = 1;

    virtual ~CTextHost() = default;

    // The pending open options: (encoding, byte-order-mark length to skip), and read-only.
    virtual std::pair<std::int32_t, std::int32_t> GetOpenEncoding() const = 0;
    virtual bool GetOpenReadOnly() const = 0;
    // A file named at start, being read while the window was made; null when there is none.
    virtual CTextPreload* GetTextPreload() { return nullptr; }

    virtual const ViewSettings& GetViewSettings() const = 0;
    virtual bool GetResetUndoOnSave() const = 0;
    virtual const CLexerDefinitionList& GetLexerDefinitions() const = 0;

    virtual void SetStatusPaneText(int pane, const QString& text) = 0;
    // maximum and position are in the same unit; inactive resets the bar.
    virtual void SetProgress(bool active, int maximum, int position) = 0;
    virtual void SetRefreshFlag(int index, std::int32_t value) = 0;
    // Null while the application keeps none.
    virtual CNavigationHistory* GetNavigationHistory() = 0;

    // The main frame's search routing: the dialogs seeded with a text, and the toolbar find box.
    virtual void ShowFindDialog(CView* view, const QString& seed) = 0;
    virtual void ShowReplaceDialog(CView* view, const QString& seed) = 0;
    virtual QString GetFindComboText() const = 0;
    // Find Next (down, wrapping) or Find Previous (up) in the editor with the find box's text; a
    // host without search routing does nothing.
    virtual void FindFromFindBox(CMFCScintilla& /*editor*/, bool /*searchUp*/) {}
    // The Go To Line dialog over the view: the line number typed (from 1), none when cancelled.
    virtual std::optional<std::int32_t> AskGoToLine(CView* /*view*/, std::int64_t /*lineCount*/) {
        return std::nullopt;
    }

    // The Save As dialog, preset with the folder, the file name, the encoding and the line ending
    // in choice; false when cancelled.
    virtual bool PromptSaveAs(const QString& folder, const QString& fileName, SaveAsChoice& choice) = 0;
    // A file that was loaded or saved joins the open workspace.
    virtual void AddFileToWorkspace(const QString& path, std::int32_t encoding) = 0;
    // The main frame's backup settings, read at every use; a host without them keeps no backups.
    virtual BackupSettings GetBackupSettings() const { return {false, {}, 1, false}; }
    // Runs a document's modal dialog (QDialog::Accepted or Rejected); the application's runner lets
    // tests answer it.
    virtual int RunTextDialog(QDialog& dialog);
    // Opens a comparison of two files.
    virtual void OpenCompareDocument(const QString& /*first*/, const QString& /*second*/) {}
    // "Create template from Selection": the Template Manager for a new template holding the text.
    virtual void CreateTemplate(const QByteArray& /*text*/) {}
    // The main frame's editor settings record; null while there is none (at start-up, in tests).
    virtual CEditorSettings* GetEditorSettings() { return nullptr; }
};

// The installed host; null before the application installs one.
CTextHost* TextHost();
void SetTextHost(CTextHost* host);
