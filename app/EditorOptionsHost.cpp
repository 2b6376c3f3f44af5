/*
 * Carries changes from the options dialogs to the open text documents and the main frame. The
 * frame and document lists are built afresh on each call, so a change reaches whatever is open at
 * that moment. Editor settings and lexers belong to the main frame, which must outlive this host.
 */
#include "app/EditorOptionsHost.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "app/ModalDialog.h"
#include "framework/DocTemplate.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireFrame.h"

CEditorSettings& CEditorOptionsHost::GetEditorSettings() {
    return m_frame.GetEditorSettings();
}

QList<CQuireFrame*> CEditorOptionsHost::GetTextFrames() const {
    QList<CQuireFrame*> frames;
    for (CMDIChildWnd* frame : theApp.GetChildFrames()) {
        // The application lists frames of every kind; the cast leaves out those that are not text
        // frames.
        if (auto* text = qobject_cast<CQuireFrame*>(frame)) frames << text;
    }
    return frames;
}

QList<CQuireDoc*> CEditorOptionsHost::GetTextDocuments() const {
    QList<CQuireDoc*> documents;
    // The templates are made during start-up; before that there are no text documents to list.
    if (!theApp.GetTextTemplate()) return documents;
    for (CDocument* doc : theApp.GetTextTemplate()->GetDocuments()) {
        if (auto* text = qobject_cast<CQuireDoc*>(doc)) documents << text;
    }
    return documents;
}

void CEditorOptionsHost::ApplyTabSettings(const ViewSettings& settings) {
    for (CQuireFrame* frame : GetTextFrames()) {
        // The first argument is the setting reversed: TabAsSpaces 0 is passed as 1, any other
        // value as 0.
        frame->ApplyTabSettings(settings.TabAsSpaces == 0 ? 1 : 0, settings.TabGuides, settings.TabWidth,
                                static_cast<std::int32_t>(settings.CaretLineColour),
                                settings.CaretLineTransparency);
    }
}

void CEditorOptionsHost::ResetDocumentBackups() {
    for (CQuireDoc* doc : GetTextDocuments()) doc->ResetBackups();
}

void CEditorOptionsHost::PruneDocumentBackups() {
    for (CQuireDoc* doc : GetTextDocuments()) doc->PruneBackups();
}

QString CEditorOptionsHost::GetLexerFolder() const {
    return m_frame.GetLexerDefinitions().GetFolder();
}

void CEditorOptionsHost::ReloadLexers(bool reapply) {
    m_frame.ReloadLexers(reapply);
}

int CEditorOptionsHost::RunDialog(QDialog& dialog) {
    return RunModalDialog(dialog);
}
