#pragma once
// The program's one top-level window: menu bar (switching with the active document's kind),
// the "Standard Buttons" toolbar with the find box, the seven-pane status bar with its progress
// bar, the document tabs, the docked explorer and output bars, and the editor's global settings.
#include "app/StatusPanes.h"
#include "app/ViewSettings.h"
#include "framework/MDIFrameWnd.h"
#include "panes/SolutionBar.h"
#include "platform/Window.h"
#include "search/AcceleratorTable.h"
#include "search/SearchOptions.h"
#include "text/EditorSettings.h"
#include "text/lexer/LexerDefinitionList.h"

#include <QLocale>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class CDocument;
class CHelpKeys;
class CFrameCustomizer;
class CHexFindDialog;
class CMFCScintilla;
class COutputBar;
class CSearchRouting;
class CToolbarFindComboBox;
class CXTMDIWndTabEx;
class QComboBox;
class QDockWidget;
class QLabel;
class QPrinter;
class QProgressBar;
class QToolBar;
struct ToolCommand;

// The window message that asks the program to open the files of "FilesToOpen".
inline constexpr platform::UINT UM_OPENFILESTOOPEN = platform::WM_USER + 0x101;

class CMainFrame : public CMDIFrameWnd, public platform::MessageWindow, public CExplorerBarHost {
    Q_OBJECT
public:
    // Status-bar panes.
    using StatusPane = CStatusPanes::StatusPane;
    using enum CStatusPanes::StatusPane;
    // Sides of the document tabs.
    enum TabSide { TabsLeft, TabsTop, TabsRight, TabsBottom };
    // The explorer panes, in the order of their tab icons.
    enum ExplorerPane { FileExplorer, ProjectExplorer, CodeLibrary, ListExplorer };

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
    void GetViewSettings(ViewSettings& settings) const { settings = m_settings.GetViewSettings(); }
    // Brings forward the frame that shows the path; false when none does.
    bool FindOpenDocument(const QString& path, CDocument** document = nullptr);

    // Document tabs.
    void ToggleMDITabs();
    void SetTabAlignment(int side);
    bool AreTabsShown() const { return m_bMDITabsShown; }
    void UpdateExplorerBarVisibility();
    void SetExplorerPaneVisible(bool show, int pane);
    // Brings forward the explorer tab whose pane is of the class.
    void ShowExplorerPane(const QMetaObject& paneClass);
    // The workspace file dialogs; empty when cancelled.
    QString PromptOpenWorkspacePath();
    QString PromptSaveWorkspacePath();
    // What the explorer bar reads from the frame.
    bool IsPaneShown(ExplorerPaneId pane) const override;
    // Switches the Project Explorer on when it is off and brings its tab forward.
    void BringProjectExplorerForward();
    int GetSelectedExplorerTab() const override { return m_nExplorerTab; }
    void OnHiddenPositionChange() override;

    // Search routing to the active view, and the one Find, one Replace and one Hex Find dialog: the
    // frame's operations hand every request to its CSearchRouting.
    CSearchRouting& GetSearchRouting() const { return *m_search; }
    void FindInActiveView(const QString& text, const SearchOptions& options);
    void FindInActiveHexView(const QString& text, const HexSearchOptions& options);
    void MarkAllInActiveView(const QString& text, const SearchOptions& options);
    intptr_t ReplaceInActiveView(const QString& text, const QString& replacement,
                                 const SearchOptions& options, bool replaceAll, intptr_t position);
    void ShowFindDialog(QWidget* owner, const QString& seed);
    void ShowReplaceDialog(QWidget* owner, const QString& seed);
    void SetHexFindDialog(CHexFindDialog* dialog);
    void ClearHexFindDialog();
    const CAcceleratorTable& GetAcceleratorTable() const { return m_accelerators; }

    // The "View As" popup: one item per lexer definition, the checked one marked.
    void FillLexerMenu(QMenu* popup, int checkedIndex);
    // Reads the definitions again; with reapply, every text frame applies its definition anew.
    void ReloadLexers(bool reapply);

    // Settings (read at creation, written when the window closes).
    void RestoreViewSettings();
    void RestorePrintSettings() { RestorePrintSettings(QLocale::system()); }
    void RestorePrintSettings(const QLocale& locale);
    void RestoreBackupSettings();
    void RestoreEditSettings();
    // One message for the stored values the restores found out of range.
    void ReportDamagedSettings();
    void SaveSettings();
    // Copies a face name into the frame's buffer, cut to 31 bytes on a character boundary.
    void SetFaceName(const QString& face);
    // The editor settings that the frame reads at creation and writes when it closes.
    CEditorSettings& GetEditorSettings() { return m_settings; }
    const CEditorSettings& GetEditorSettings() const { return m_settings; }

    // The printer that page setup last chose; the print commands start from it.
    QPrinter& GetPrinter();

    // User tools (commands 53000 to 53250) and Tools > Stop User Tool.
    bool OnUserTool(framework::UINT id);
    void OnStopUserTool();
    // A captured tool has ended; the flag stays set while another captured run goes on.
    void OnUserToolFinished();
    // The customise sheet on one of its pages; "Settings" \ "Active Page" remembers which.
    void OnCustomize(int page);
    // The keys of the commands, for the frame, the find box and the search dialogs.
    void SetKeyTable(const std::vector<res::Accelerator>& table);
    CFrameCustomizer& GetCustomizer() const { return *m_customizer; }

    QToolBar* GetToolBar() const { return m_wndToolBar; }
    QDockWidget* GetExplorerBar() const { return m_wndSolutionBar; }
    CSolutionBar* GetSolutionBar() const { return m_wndSolutionBar; }
    QDockWidget* GetOutputBar() const { return m_wndOutputBar; }
    // The "Tool Results" and "Find Results" tabs inside the output bar.
    COutputBar* GetOutputPane() const { return m_pOutputPane; }
    CToolbarFindComboBox* GetFindCombo() const { return m_wndFindCombo; }

    // Help for a context id; with 0, for the highlighted menu item or else for what has the focus.
    bool OnCommandHelp(framework::UINT helpId);
    // The help page of a window: its dialog, sheet page, pane, document kind or this frame.
    QString GetHelpTopicOf(const QWidget* widget) const;
    // Shift+F1: the pointer becomes a question mark and the next click shows help for what it hit.
    void EnterContextHelpMode();
    bool IsInContextHelpMode() const;

    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // The header text of the running print job.
    const QString& GetPrintHeader() const { return m_strPrintHeader; }
    void SetPrintHeader(const QString& header) { m_strPrintHeader = header; }
    // Whether a user tool that the frame started still runs.
    bool IsToolRunning() const { return m_bToolRunning; }
    // The lexer definitions that the frame loads at creation and the View As menus offer.
    CLexerDefinitionList& GetLexerDefinitions() { return m_lexers; }
    const CLexerDefinitionList& GetLexerDefinitions() const { return m_lexers; }
    // Whether the output bar is meant to be shown.
    bool IsOutputShown() const { return m_bShowOutput; }

    void OnIdleUpdateCmdUI() override;

protected:
    bool OnClose() override;

private:
    bool CreateToolBar();
    void CreateFindCombo();
    void CreateStatusBar();
    void CreateDockBars();
    // The explorer bar in the left dock, and the commands of its panes.
    void CreateExplorerBar();
    void AddExplorerCommands();
    void OnWorkspaceFolderCommand(void (CSolutionBar::*handler)());
    void AddWorkspaceCommands();
    void ShowProjectExplorerPane();
    void OnNewWorkspace();
    void OnOpenWorkspace();
    void OnSaveWorkspace();
    // Find in Files: the output pane, the modal dialog and opening a hit.
    void CreateOutputPane();
    void OnFindInFiles();
    void OpenFindResult(const QString& path, std::uint32_t line, std::uint32_t column);
    void AddCommands();
    // The commands that concern all documents, and their update handlers.
    void AddEditorToggleCommands();
    void AddPaneCommands();
    void AddTabCommands();
    // Copy Filepath and Open in File Manager, for the active document of every kind.
    void AddDocumentFileCommands();
    void AddNavigationCommands();
    void AddToolCommands();
    // Tools, keys, toolbars and presentation as the user customised them.
    void InitCustomization();
    bool IsAnyToolRunning() const;
    bool RunToolIntoNewDocument(const ToolCommand& command);
    void OnViewFont();
    void OnFilePageSetup();
    void OnViewShowAllWindows();
    void OnNavigate(bool back);
    void OnCloseAllButSelected();
    void LoadLexers();
    // The "View As" popups among the menus are filled each time they open.
    void HookLexerMenus(const QList<QMenu*>& menus);
    void OnCheckForUpdates();
    void ShowTabsContextMenu(const QPoint& globalPos);

    CEditorSettings m_settings;
    QString m_strPrintHeader;
    bool m_bToolRunning = false;
    CLexerDefinitionList m_lexers;
    // Which explorer panes and the output bar are meant to be shown.
    std::array<bool, PANE_COUNT> m_bShowPanes = {true, true, true, true};
    bool m_bShowOutput = true;
    int m_nExplorerTab = 0;
    QToolBar* m_wndToolBar = nullptr;
    CToolbarFindComboBox* m_wndFindCombo = nullptr;
    CSolutionBar* m_wndSolutionBar = nullptr;
    QDockWidget* m_wndOutputBar = nullptr;
    COutputBar* m_pOutputPane = nullptr;
    std::unique_ptr<CStatusPanes> m_statusPanes;
    std::unique_ptr<CXTMDIWndTabEx> m_wndMDITabs;
    bool m_bMDITabsShown = false;
    bool m_bClosingOthers = false;
    std::array<bool, 4> m_bTabs = {};  // left, top, right, bottom: exactly one is set
    CAcceleratorTable m_accelerators;
    std::unique_ptr<CSearchRouting> m_search;
    std::unique_ptr<QPrinter> m_printer;
    CFrameCustomizer* m_customizer = nullptr;
    // The editors that tool output went into, while their runs may still go on.
    QList<QPointer<CMFCScintilla>> m_toolEditors;
    // The commands of the stand-alone modal dialogs, registered here as they need no other set-up.
    bool AddDialogCommands();
    bool m_bDialogCommandsAdded = AddDialogCommands();
    // Configure > Editor Properties.
    bool AddOptionsCommands();
    bool m_bOptionsCommandsAdded = AddOptionsCommands();
    // F1, Shift+F1 and the help finder; F1 in menus and dialogs.
    QString GetPaneHelpTopic(const QWidget* widget) const;
    bool AddHelpCommands();
    CHelpKeys* m_pHelpKeys = nullptr;
    bool m_bHelpCommandsAdded = AddHelpCommands();
};
