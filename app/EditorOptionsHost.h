#pragma once
// The options sheet's view of the program: the main frame's editor settings, lexer definitions and
// open text frames, the text template's documents, and the frame's modal-dialog runner.
#include "options/OptionsHost.h"

#include <QList>

class CQuireDoc;
class CQuireFrame;

class CMainFrame;

class CEditorOptionsHost : public COptionsHost {
public:
    explicit CEditorOptionsHost(CMainFrame& frame) : m_frame(frame) {}

    CEditorSettings& GetEditorSettings() override;
    void ApplyTabSettings(const ViewSettings& settings) override;
    void ResetDocumentBackups() override;
    void PruneDocumentBackups() override;
    QString GetLexerFolder() const override;
    void ReloadLexers(bool reapply) override;
    int RunDialog(QDialog& dialog) override;

    // The open text frames and text documents; hex and compare frames are never among them.
    QList<CQuireFrame*> GetTextFrames() const;
    QList<CQuireDoc*> GetTextDocuments() const;

private:
    CMainFrame& m_frame;
};
