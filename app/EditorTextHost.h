#pragma once
// The text documents' view of the program: the application's pending open options, refresh flags
// and navigation history, and the main frame's settings, lexer definitions, status bar and search
// dialogs. Installed by the application for its whole life.
#include "text/document/TextHost.h"

class CEditorTextHost : public CTextHost {
public:
    std::pair<std::int32_t, std::int32_t> GetOpenEncoding() const override;
    bool GetOpenReadOnly() const override;
    CTextPreload* GetTextPreload() override;
    const ViewSettings& GetViewSettings() const override;
    bool GetResetUndoOnSave() const override;
    const CLexerDefinitionList& GetLexerDefinitions() const override;
    void SetStatusPaneText(int pane, const QString& text) override;
    void SetProgress(bool active, int maximum, int position) override;
    void SetRefreshFlag(int index, std::int32_t value) override;
    CNavigationHistory* GetNavigationHistory() override;
    void ShowFindDialog(CView* view, const QString& seed) override;
    void ShowReplaceDialog(CView* view, const QString& seed) override;
    QString GetFindComboText() const override;
    void FindFromFindBox(CMFCScintilla& editor, bool searchUp) override;
    std::optional<std::int32_t> AskGoToLine(CView* view, std::int64_t lineCount) override;
    bool PromptSaveAs(const QString& folder, const QString& fileName, SaveAsChoice& choice) override;
    void AddFileToWorkspace(const QString& path, std::int32_t encoding) override;
    BackupSettings GetBackupSettings() const override;
    int RunTextDialog(QDialog& dialog) override;
    void OpenCompareDocument(const QString& first, const QString& second) override;
    void CreateTemplate(const QByteArray& text) override;
    CEditorSettings* GetEditorSettings() override;

private:
    const CEditorSettings* EditorSettings() const;
};
