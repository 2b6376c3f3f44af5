#pragma once
// The base of the application object: document templates, the main window, the recent files, the
// idle engine and the hooks through which frames and views report to the application.
#include "framework/CmdTarget.h"

#include <QEvent>
#include <QString>
#include <memory>
#include <vector>

class CDocument;
class CMDIChildWnd;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CRecentFileList;
class CWorkspaceFiles;
class CView;
class QObject;

namespace framework {
class CIdleEngine;
}

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;

    // Runs InitInstance, then the event loop, then ExitInstance; returns the exit code
    // (m_nInitFailureCode when InitInstance failed).
    int Run();
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance();

    // Idle work: count is 0 for the first call after events, then 1, 2... while it returns true.
    virtual bool OnIdle(int count);
    // Whether an event may start idle work.
    virtual bool IsIdleMessage(QObject* receiver, QEvent* event);
    // Starts watching events for idle work; Run does it, tests may call it themselves.
    void StartIdleEngine();
    void StopIdleEngine();

    // Opening by path (command line, recent files, dropped files); an empty path makes a new
    // document of the first template that names a file-new type.
    virtual CDocument* OpenDocumentFile(const QString& path);
    void AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& GetDocTemplates() const { return m_templates; }
    CDocument* FindOpenDocument(const QString& path) const;

    // Every document of every template is asked first; nothing closes when one answer is Cancel, or
    // when a document is busy with a question of its own.
    bool SaveAllModified();
    void CloseAllDocuments();
    bool CloseAllDocumentsAsking();
    // True while a document waits in a nested event loop (its question, its file dialog).
    bool IsAnyDocumentBusy() const;

    void LoadStdProfileSettings(int recentFileCount);
    void AddToRecentFileList(const QString& path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

    // The profile (settings) the framework keeps its own state in; the program supplies it.
    virtual QString GetProfileString(const QString& section, const QString& value,
                                     const QString& def = {}) const;
    virtual void WriteProfileString(const QString& section, const QString& value, const QString& data);
    virtual void DeleteProfileValue(const QString& section, const QString& value);

    // The workspace that loaded and saved documents join; null while the program has none.
    virtual CWorkspaceFiles* GetWorkspaceFiles() const { return nullptr; }

    // Reports from the frames and views.
    virtual void OnChildFrameCreated(CMDIChildWnd*) {}
    virtual void OnChildFrameDestroyed(CMDIChildWnd*) {}
    virtual void OnChildFrameActivated(CMDIChildWnd*, bool /*activate*/) {}
    virtual void OnViewFocused(CView*) {}
    virtual void OnViewDestroyed(CView*) {}

    CMDIFrameWnd* m_pMainWnd = nullptr;

protected:
    // What Run returns when InitInstance fails.
    int m_nInitFailureCode = 1;

    void OnFileNew();
    // The first template that names a file-new type and can create documents.
    CMultiDocTemplate* FileNewTemplate() const;
    void OnOpenRecentFile(framework::UINT id);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

private:
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    std::unique_ptr<framework::CIdleEngine> m_pIdleEngine;
    bool m_bClosingAll = false;
};

CWinApp* AfxGetApp();
CMDIFrameWnd* AfxGetMainWnd();
