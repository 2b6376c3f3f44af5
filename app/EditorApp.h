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
class CTextPreload;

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
    // The first idle moment after the main window is first painted fills the File Explorer.
    bool OnIdle(int count) override;

    // The command line without the program name; InitInstance reads it.
    void SetCommandLine(const QStringList& arguments) { m_arguments = arguments; }
    // Folders searched for the component libraries, in order; by default the program's own folder
    // and then the installed library folder.
    void SetComponentFolders(const QStringList& folders) { m_componentFolders = folders; }

    void SetRefreshFlag(int index, std::int32_t value);
    bool IsRefreshPending() const { return m_bRefreshPending[0] != 0 || m_bRefreshPending[1] != 0; }
    // Whether the first idle moment is still to fill the File Explorer; a test may start it over.
    bool IsFirstIdlePending() const { return m_bFirstIdle != 0; }
    void SetFirstIdlePending() { m_bFirstIdle = 1; }

    // The main frame, also the framework's main window; null before start-up and after it closed.
    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    void SetMainFrame(CMainFrame* frame);
    // The open document frames, in the order they were made.
    const QList<CMDIChildWnd*>& GetChildFrames() const { return m_childFrames; }
    // The document frame and the view that last had the focus; null when they went.
    CMDIChildWnd* GetActiveChildFrame() const { return m_active.frame; }
    CView* GetActiveView() const { return m_active.view; }
    void SetActiveView(CView* view) { SetActiveWindows({m_active.frame, view}); }
    // The three document templates; null until CreateDocTemplates.
    CMultiDocTemplate* GetTextTemplate() const { return m_pTextTemplate; }
    CMultiDocTemplate* GetCompareTemplate() const { return m_pCompareTemplate; }
    CMultiDocTemplate* GetHexTemplate() const { return m_pHexTemplate; }
    // Where the caret has been in the text views, for Navigate Backward and Forward.
    CNavigationHistory& GetNavigationHistory() { return m_history; }

    // Open entry points; each sets all four pending options before it calls OpenFileByMode.
    CDocument* OpenDocumentFile(const QString& path) override;
    CDocument* OpenFileByMode(const QString& path);
    CDocument* OpenFileAuto(const QString& path);
    // After an open from a pane, the frame that had the focus gets it back.
    void FocusActiveChildFrame();
    CDocument* OpenFileAsHex(const QString& path);
    std::int32_t GetOpenMode() const { return m_open.mode; }
    std::pair<std::int32_t, std::int32_t> GetOpenEncoding() const {
        return {m_open.encoding, m_open.bomLength};
    }
    bool GetOpenReadOnly() const { return m_open.readOnly; }
    CTextPreload* GetTextPreload() const { return m_pTextPreload.get(); }
    void SetOpenOptions(std::int32_t mode, std::int32_t encoding, std::int32_t bomLength, bool readOnly);
    // Null when a path is missing or names no file, or the document could not be made.
    CDocument* OpenCompareDocument(const QString& first, const QString& second);
    // The Compare Files dialog, then a compare document for the two files chosen.
    CDocument* CompareFilesDialog();

    // The hand-off of files from another process through "FilesToOpen".
    bool HasFilesToOpen() const;
    void OpenFilesToOpen();
    // Opens the requests now, or at the next idle moment while a question or dialog is up.
    void CheckFilesToOpen();
    // The main window's close went ahead: requests not yet taken stay for the next start, and the
    // next start serves the hand-off at once instead of handing its file to this ending process.
    void EndHandOff();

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
    // The framework's main window is left as it was: it may still be asked while the frame goes.
    void OnMainFrameDestroyed(const CMainFrame* frame);

    // The Project Explorer's workspace.
    CWorkspaceFiles* GetWorkspaceFiles() const override;

    QString GetProfileString(const QString& section, const QString& value,
                             const QString& def = {}) const override;
    void WriteProfileString(const QString& section, const QString& value, const QString& data) override;
    void DeleteProfileValue(const QString& section, const QString& value) override;

private:
    // What the next open uses; written only by SetOpenOptions.
    struct OpenOptions {
        std::int32_t mode = OPENMODE_AUTO;
        std::int32_t encoding = ENCODING_AUTO;
        std::int32_t bomLength = 0;
        bool readOnly = false;
    };
    // The document frame and view that last had the focus; written only by SetActiveWindows.
    struct ActiveWindows {
        CMDIChildWnd* frame = nullptr;
        CView* view = nullptr;
    };

    void SetActiveWindows(const ActiveWindows& active) { m_active = active; }
    // The options an open of path with pending ones comes to, once the file has been looked at.
    static OpenOptions ResolveOpenOptions(const QString& path, const OpenOptions& pending);
    // A large text file named at start is read on a worker thread while the window is made.
    void StartTextPreload(const QString& path);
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
    void OpenWorkspaceFile(const QString& path);
    void FillFileExplorer();
    bool IsMainWindowPainted() const;
    // Help > Help Topics, Contents and the index and search commands.
    void AddHelpCommands();

    CMainFrame* m_pMainFrame = nullptr;
    ActiveWindows m_active;
    QList<CMDIChildWnd*> m_childFrames;
    CMultiDocTemplate* m_pTextTemplate = nullptr;
    CMultiDocTemplate* m_pCompareTemplate = nullptr;
    CMultiDocTemplate* m_pHexTemplate = nullptr;
    std::array<std::int32_t, 2> m_bRefreshPending = {0, 0};
    std::int32_t m_bFirstIdle = 1;
    bool m_bFilesToOpenPending = false;
    CNavigationHistory m_history;
    OpenOptions m_open;
    QStringList m_arguments;
    QStringList m_componentFolders;
    std::vector<std::unique_ptr<QLibrary>> m_modules;  // duoscan, nibblestone, in load order
    std::unique_ptr<CFilesToOpenServer> m_pFilesToOpenServer;
    std::unique_ptr<CEditorTextHost> m_pTextHost;
    std::unique_ptr<CEditorHexHost> m_pHexHost;
    std::unique_ptr<CTextPreload> m_pTextPreload;
    // The help window belongs to the main frame, which may go first.
    QPointer<CHelpWindow> m_pHelpWindow;
};

extern CEditorApp theApp;
