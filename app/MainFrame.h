#pragma once
// The program's one top-level window: menu bar (switching with the active document's kind),
// the "Standard Buttons" toolbar with the find box, the seven-pane status bar with its progress
// bar, the document tabs, the docked explorer and output bars, and the editor's global settings.
// The frame hosts; each area's commands live in a class of app/commands that the frame builds.
#include "app/StatusPanes.h"
#include "framework/MDIFrameWnd.h"
#include "panes/SolutionBar.h"
#include "platform/Window.h"
#include "search/AcceleratorTable.h"
#include "text/document/EditorSettings.h"
#include "text/lexer/LexerDefinitionList.h"

#include <QString>
#include <cstdint>
#include <memory>

class CDocument;
class CDialogCommands;
class CEditorCommands;
class CExplorerCommands;
class CFindInFilesCommands;
class CFrameCustomizer;
class CHelpCommands;
class CHexFindDialog;
class COutputBar;
class CSearchRouting;
class CToolCommands;
class CToolbarFindComboBox;
class CViewCommands;
class QDockWidget;
class QPrinter;
class QToolBar;

// The window message that asks the program to open the files of "FilesToOpen".
inline constexpr platform::UINT UM_OPENFILESTOOPEN = platform::WM_USER + 0x101;

class CMainFrame : public CMDIFrameWnd, public platform::MessageWindow, public CExplorerBarHost {
    Q_OBJECT
public:
    // Status-bar panes.
    using StatusPane = CStatusPanes::StatusPane;
    using enum CStatusPanes::StatusPane;

    CMainFrame();
    ~CMainFrame() override;

    // Creates the bars and loads the settings; false when anything could not be created.
    bool LoadFrame(framework::UINT resourceId);
    // End of start-up: docking layout, tabs, window placement, show.
    void RestoreFrameState();

    // How long a message stays in the first status-bar pane before it gives way to "Ready".
    static constexpr int kMessageTimeoutMs = CStatusPanes::kMessageTimeoutMs;

    // Services for views and documents. A message in the first pane lasts until a menu or toolbar
    // prompt replaces it or its time is up; the other panes keep their text until it is replaced.
    void SetStatusPaneText(int pane, const QString& text);
    // What the pane shows.
    QString GetStatusPaneText(int pane) const;
    void SetProgress(bool active, int maximum, int position);
    QString GetFindComboText() const;
    // Shows the output bar, and raises it when it floats; returns whether it was visible before.
    bool ShowOutputWindow();
    // Brings forward the frame that shows the path; false when none does.
    bool FindOpenDocument(const QString& path, CDocument** document = nullptr);

    // Document tabs on or off.
    void ToggleMDITabs();
    // Brings forward the explorer tab whose pane is of the class.
    void ShowExplorerPane(const QMetaObject& paneClass);
    // Switches the Project Explorer on when it is off and brings its tab forward.
    void BringProjectExplorerForward();
    // What the explorer bar reads from the frame.
    bool IsPaneShown(ExplorerPaneId pane) const override;
    int GetSelectedExplorerTab() const override;
    void OnHiddenPositionChange() override;
    // Whether the output bar is meant to be shown.
    bool IsOutputShown() const;

    // Search routing to the active view, and the one Find, one Replace and one Hex Find dialog.
    CSearchRouting& GetSearchRouting() const { return *m_search; }
    void ShowFindDialog(QWidget* owner, const QString& seed);
    void ShowReplaceDialog(QWidget* owner, const QString& seed);
    void SetHexFindDialog(CHexFindDialog* dialog);
    const CAcceleratorTable& GetAcceleratorTable() const { return m_accelerators; }
    // The keys of the commands, for the frame, the find box and the search dialogs.
    void SetKeyTable(const std::vector<res::Accelerator>& table);

    // The lexer definitions that the frame loads at creation and the View As menus offer.
    CLexerDefinitionList& GetLexerDefinitions() { return m_lexers; }
    const CLexerDefinitionList& GetLexerDefinitions() const { return m_lexers; }
    // Reads the definitions again; with reapply, every text frame applies its definition anew.
    void ReloadLexers(bool reapply);

    // The editor settings that the frame reads at creation and writes when it closes.
    CEditorSettings& GetEditorSettings() { return m_settings; }
    const CEditorSettings& GetEditorSettings() const { return m_settings; }
    void SaveSettings();

    // The printer that page setup last chose; the print commands start from it.
    QPrinter& GetPrinter();
    // The header text of the running print job.
    const QString& GetPrintHeader() const { return m_strPrintHeader; }
    void SetPrintHeader(const QString& header) { m_strPrintHeader = header; }

    // User tools (commands 53000 to 53250) and Tools > Stop User Tool.
    // Whether a user tool that the frame started still runs.
    bool IsToolRunning() const;
    CFrameCustomizer& GetCustomizer() const;

    // Help for a context id; with 0, for the highlighted menu item or else for what has the focus.
    bool OnCommandHelp(framework::UINT helpId);
    // The help page of a window: its dialog, sheet page, pane, document kind or this frame.
    QString GetHelpTopicOf(const QWidget* widget) const;
    // Shift+F1 put the pointer in context-help mode: the next click shows help for what it hits.
    bool IsInContextHelpMode() const;

    QToolBar* GetToolBar() const { return m_wndToolBar; }
    CSolutionBar* GetSolutionBar() const { return m_wndSolutionBar; }
    QDockWidget* GetOutputBar() const { return m_wndOutputBar; }
    // The "Tool Results" and "Find Results" tabs inside the output bar.
    COutputBar* GetOutputPane() const { return m_pOutputPane; }
    CToolbarFindComboBox* GetFindCombo() const { return m_wndFindCombo; }

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    void OnIdleUpdateCmdUI() override;

protected:
    bool OnClose() override;

private:
    // Each area's commands, built and registered in one list.
    void CreateCommandAreas();
    void CreateDockBars();

    CEditorSettings m_settings;
    QString m_strPrintHeader;
    CLexerDefinitionList m_lexers;
    QToolBar* m_wndToolBar = nullptr;
    CToolbarFindComboBox* m_wndFindCombo = nullptr;
    CSolutionBar* m_wndSolutionBar = nullptr;
    QDockWidget* m_wndOutputBar = nullptr;
    COutputBar* m_pOutputPane = nullptr;
    std::unique_ptr<CStatusPanes> m_statusPanes;
    CAcceleratorTable m_accelerators;
    std::unique_ptr<CSearchRouting> m_search;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<CExplorerCommands> m_explorer;
    std::unique_ptr<CToolCommands> m_tools;
    std::unique_ptr<CHelpCommands> m_help;
    std::unique_ptr<CViewCommands> m_view;
    std::unique_ptr<CEditorCommands> m_editor;
    std::unique_ptr<CFindInFilesCommands> m_findInFiles;
    std::unique_ptr<CDialogCommands> m_dialogs;
};
