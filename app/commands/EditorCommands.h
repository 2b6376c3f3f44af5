#pragma once
// The commands that concern all documents: the switches every open text editor follows, the editor
// font, the "View As" menus of lexer definitions, Copy Filepath and Open in File Manager, and
// navigation through the caret's history.
#include "app/commands/CommandArea.h"

#include <QList>

class CEditorSettings;
class CMainFrame;
class QMenu;

class CEditorCommands : public CCommandArea {
public:
    explicit CEditorCommands(CMainFrame& frame) : m_frame(frame) {}

    void Register() override;
    // The "View As" popups among the menus are filled each time they open.
    void HookLexerMenus(const QList<QMenu*>& menus);
    // An empty "ConfigPath" names the copy of the shipped definitions made at first start.
    void LoadLexers();
    // Reads the definitions again; with reapply, every text frame applies its definition anew.
    void ReloadLexers(bool reapply);

private:
    // The frame's editor settings, which every text editor follows.
    CEditorSettings& Settings() const;
    void AddToggleCommands();
    void AddDocumentFileCommands();
    void AddNavigationCommands();
    void OnViewFont();
    void OnNavigate(bool back);
    // The "View As" popup: one item per lexer definition, the checked one marked.
    void FillLexerMenu(QMenu* popup, int checkedIndex);

    CMainFrame& m_frame;
};
