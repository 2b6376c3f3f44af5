#pragma once
// What the pages of the options sheet ask of the program: the editor settings they edit, the open
// text frames and documents they re-apply settings to, the main frame's lexer definitions, and a way
// to run the pages' own modal dialogs that tests answer instead of a person.
#include <QList>
#include <QString>

class CEditorSettings;
class CQuireDoc;
class CQuireFrame;
class QDialog;

class COptionsHost {
public:
    virtual ~COptionsHost() = default;

    virtual CEditorSettings& GetEditorSettings() = 0;
    // The open text frames and text documents; hex and compare frames are never among them.
    virtual QList<CQuireFrame*> GetTextFrames() const = 0;
    virtual QList<CQuireDoc*> GetTextDocuments() const = 0;
    // The folder the main frame's lexer definitions come from ("Settings" \ "ConfigPath").
    virtual QString GetLexerFolder() const = 0;
    // Reads the definitions again; with reapply every text frame applies its definition anew.
    virtual void ReloadLexers(bool reapply) = 0;
    // Runs a page's modal dialog (file, folder or colour dialog); QDialog::Accepted or Rejected.
    virtual int RunDialog(QDialog& dialog) = 0;
};
