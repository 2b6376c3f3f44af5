#pragma once
// What the pages of the options sheet ask of the program: the editor settings they edit, the
// re-application of settings to the open text frames and documents, the main frame's lexer
// definitions, and a way to run the pages' own modal dialogs that tests answer instead of a person.
#include <QString>

class CEditorSettings;
class QDialog;
struct ViewSettings;

class COptionsHost {
public:
    virtual ~COptionsHost() = default;

    virtual CEditorSettings& GetEditorSettings() = 0;
    // The active view of every open text frame (never a hex or compare frame) takes the tab and
    // caret-line settings.
    virtual void ApplyTabSettings(const ViewSettings& settings) = 0;
    // Every open text document starts its backups anew, as the whole store is being deleted.
    virtual void ResetDocumentBackups() = 0;
    // Every open text document keeps no more backups than the settings now allow.
    virtual void PruneDocumentBackups() = 0;
    // The folder the main frame's lexer definitions come from ("Settings" \ "ConfigPath").
    virtual QString GetLexerFolder() const = 0;
    // Reads the definitions again; with reapply every text frame applies its definition anew.
    virtual void ReloadLexers(bool reapply) = 0;
    // Runs a page's modal dialog (file, folder or colour dialog); QDialog::Accepted or Rejected.
    virtual int RunDialog(QDialog& dialog) = 0;
};
