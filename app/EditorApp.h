#pragma once
// The application object: start-up and exit, the idle policy, the process-wide facts every part
// consults (open child frames, the frame and view that last had the focus, the refresh flags, the
// document templates, the component libraries) and the open entry points.
#include "codec/TextEncoding.h"
#include "framework/NavigationHistory.h"
#include "framework/WinApp.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CMainFrame;
class CMultiDocTemplate;
class QLibrary;
class CFilesToOpenServer;
class CEditorTextHost;
class CEditorHexHost;
class CHelpWindow;

inline constexpr int RF_EDIT_COMMANDS = 0;
inline constexpr int RF_DOCUMENT_TABS = 1;

// The pending open mode; 0 to 2 are also the "View As" positions of the file dialog.
enum OpenMode : std::int32_t { OPENMODE_TEXT = 0, OPENMODE_HEX = 1, OPENMODE_AUTO = 2, OPENMODE_COMPARE = 3 };

class CEditorApp : public CWinApp {
public:
    CEditorApp();
    ~CEditorApp() override;

    bool InitInstance() override;
    int ExitInstance() override;
    bool IsIdleMessage(QObject* receiver, QEvent* event) override;
    // The first idle moment fills the File Explorer.
    bool OnIdle(int count) override;

    // The command line without the program name; InitInstance reads it.
    void SetCommandLine(const QStringList& arguments) { m_arguments = arguments; }
    // Folders searched for the component libraries, in order; by default the program's own folder
    // and then the installed library folder.
    void SetComponentFolders(const QStringList& folders) { m_componentFolders = folders; }

    void SetRefreshFlag(int index, std::int32_t value);
    bool IsRefreshPending() const { return m_bRefreshPending[0] != 0 || m_bRefreshPending[1] != 0; }
    void SetActiveView(CView* view) { m_pActiveView = view; }

    // Open entry points; each sets all four pending options before it calls OpenFileByMode.
    CDocument* OpenDocumentFile(const QString& path) override;
    CDocument* OpenFileByMode(const QString& path);
    CDocument* OpenFileAuto(const QString& path);
    // After an open from a pane, the frame that had the focus gets it back.
    void FocusActiveChildFrame();
    CDocument* OpenFileAsHex(const QString& path);
    std::pair<std::int32_t, std::int32_t> GetOpenEncoding() const {
        return {m_nOpenEncoding, m_nOpenBomLength};
    }
    bool GetOpenReadOnly() const { return m_bOpenReadOnly; }
    void SetOpenOptions(std::int32_t mode, std::int32_t encoding, std::int32_t bomLength, bool readOnly);
    // Null when a path is missing or names no file, or the document could not be made.
    CDocument* OpenCompareDocument(const QString& first, const QString& second);
    // The Compare Files dialog, then a compare document for the two files chosen.
    CDocument* CompareFilesDialog();

    // The hand-off of files from another process through "FilesToOpen".
    bool HasFilesToOpen() const;
    void OpenFilesToOpen();
    void CheckFilesToOpen();

    // HTML Help commands: the table of contents, the index, the search page, or the page of a
    // context id (the data). False when the context has no page (the contents are shown instead).
    enum HelpCommand : std::uint32_t {
        HH_DISPLAY_TOC = 1,
        HH_DISPLAY_INDEX = 2,
        HH_DISPLAY_SEARCH = 3,
        HH_HELP_CONTEXT = 0x0F
    };
    bool HtmlHelp(std::uint32_t data, HelpCommand command);
    // Shows a page ("page.html#anchor") in the help window.
    void ShowHelpTopic(const QString& topic);
    // The help window, made on first use; null until then when create is false.
    CHelpWindow* GetHelpWindow(bool create = true);

    // Creates the three document templates (compare 501, hex 500, text 129); the kinds of
    // document fill in their factories.
    void CreateDocTemplates();

    // Reports from the frames and views.
    void OnChildFrameCreated(CMDIChildWnd* frame) override;
    void OnChildFrameDestroyed(CMDIChildWnd* frame) override;
    void OnChildFrameActivated(CMDIChildWnd* frame, bool activate) override;
    void OnViewFocused(CView* view) override;
    void OnViewDestroyed(CView* view) override;

    // The Project Explorer's workspace.
    CWorkspaceFiles* GetWorkspaceFiles() const override;

    QString GetProfileString(const QString& section, const QString& value,
                             const QString& def = {}) const override;
    void WriteProfileString(const QString& section, const QString& value, const QString& data) override;
    void DeleteProfileValue(const QString& section, const QString& value) override;

    CMainFrame* m_pMainFrame = nullptr;
    CMDIChildWnd* m_pActiveChildFrame = nullptr;
    CView* m_pActiveView = nullptr;
    QList<CMDIChildWnd*> m_childFrames;
    CMultiDocTemplate* m_pTextTemplate = nullptr;
    CMultiDocTemplate* m_pCompareTemplate = nullptr;
    CMultiDocTemplate* m_pHexTemplate = nullptr;
    std::array<std::int32_t, 2> m_bRefreshPending = {0, 0};
    std::int32_t m_bFirstIdle = 1;
    // Where the caret has been in the text views, for Navigate Backward and Forward.
    CNavigationHistory m_history;

    std::int32_t m_nOpenMode = OPENMODE_AUTO;
    std::int32_t m_nOpenEncoding = ENCODING_AUTO;
    std::int32_t m_nOpenBomLength = 0;
    bool m_bOpenReadOnly = false;

private:
    bool LoadComponentLibraries();
    void RecordInstallPath();
    void ReportSettingsErrors();
    void ReportSettingsWriteErrors();
    // Decides whether this start is the instance that serves the hand-off; false when its file was
    // handed to the running instance and the start ends.
    bool TakeHandOffRole(const QString& file, bool& openHandedOff);
    void OnSaveAll();
    void OnFileOpen();
    void OnFileOpenAsHex();
    // File > New > From Template: a new text document beginning with the chosen template.
    void OnFileNewFromTemplate();
    void OnToolsCompareFiles();
    void ReportUnavailableKind(const QString& path);
    void OpenWorkspaceFile(const QString& path);
    void FillFileExplorer();
    // Help > Help Topics, Contents and the index and search commands.
    void AddHelpCommands();

    QStringList m_arguments;
    QStringList m_componentFolders;
    std::vector<std::unique_ptr<QLibrary>> m_modules;  // duoscan, nibblestone, in load order
    std::unique_ptr<CFilesToOpenServer> m_pFilesToOpenServer;
    std::unique_ptr<CEditorTextHost> m_pTextHost;
    std::unique_ptr<CEditorHexHost> m_pHexHost;
    // The help window belongs to the main frame, which may go first.
    QPointer<CHelpWindow> m_pHelpWindow;
};

extern CEditorApp theApp;
