#pragma once
// The options sheet's view of the program: the main frame's editor settings, lexer definitions and
// open text frames, the text template's documents, and the frame's modal-dialog runner.
#include "options/OptionsHost.h"

class CMainFrame;

class CEditorOptionsHost : public COptionsHost {
public:
    explicit CEditorOptionsHost(CMainFrame& frame) : m_frame(frame) {}

    CEditorSettings& GetEditorSettings() override;
    QList<CQuireFrame*> GetTextFrames() const override;
    QList<CQuireDoc*> GetTextDocuments() const override;
    QString GetLexerFolder() const override;
    void ReloadLexers(bool reapply) override;
    int RunDialog(QDialog& dialog) override;

private:
    CMainFrame& m_frame;
};
