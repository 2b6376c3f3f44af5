#pragma once
// The base of every document: its path and title, its modified flag, its views and the hooks that
// open, save and close it. A document ends with its last view.
#include "framework/CmdTarget.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class CView;
class CMultiDocTemplate;

class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CDocument();
    ~CDocument() override;

    const QString& GetPathName() const { return m_strPathName; }
    // Also sets the title to the file name and, when asked, adds the path to the recent files.
    virtual void SetPathName(const QString& path, bool addToRecentFiles = true);
    // The files the document shows, for the commands that act on a document's files: its path,
    // when it has one.
    virtual QStringList GetFilePaths() const;
    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool modified = true);

    CMultiDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    const QList<CView*>& GetViews() const { return m_views; }
    CView* GetFirstView() const { return m_views.isEmpty() ? nullptr : m_views.first(); }
    void AddView(CView* view);
    void RemoveView(CView* view);
    void UpdateAllViews(CView* sender, long hint = 0);

    // Hooks: a new empty document, a file opened, a file written. False means failure; the hook has
    // told the user why.
    virtual bool OnNewDocument();
    virtual bool OnOpenDocument(const QString& path);
    virtual bool OnSaveDocument(const QString& path);
    // Closes every frame of the document and then the document itself. While a call of the document
    // waits in a nested event loop the close is put off until that call is over.
    void OnCloseDocument();

    // Marks the document busy for its life: one of its calls waits in a nested event loop (a
    // question, a file dialog), during which anything may happen. A busy document is not asked again
    // and not deleted; a close asked for meanwhile runs once the last scope ends.
    class BusyScope {
    public:
        explicit BusyScope(CDocument& doc);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        QPointer<CDocument> m_pDoc;
    };
    bool IsBusy() const { return m_nBusy > 0; }

    // Asks "Save changes to %1?" when modified: Yes saves, No keeps going, Cancel (or a failed
    // save) returns false. False at once while the document is busy: a second close (or Exit)
    // during its question is ignored.
    virtual bool SaveModified();
    // The document as the save question names it: its path, or its title when it has none.
    virtual QString GetQuestionName() const;
    // Saves under the current path where a plain Save may write it, otherwise asks for a path.
    bool DoFileSave();
    // Whether a plain Save may write the document's own file: it has one, and this user may replace it.
    // Documents add their own reasons to refuse (read-only, an encoding that cannot be written).
    virtual bool MaySaveInPlace() const;
    // Saves under the given path; an empty path asks for one.
    bool DoSave(const QString& path);

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString& title);

protected:
    // Asks the user for a path to save to; empty when cancelled.
    virtual QString PromptSaveAsPath();
    // What a kind of document does before its frames go; the document is busy meanwhile, so a
    // question asked here (a nested event loop) outlives any close that arrives during it.
    virtual void OnClosing() {}

private:
    friend class CMultiDocTemplate;
    // True when the document is busy: the close is then recorded and runs when it is no longer.
    bool DeferCloseWhileBusy();
    void OnFileClose();
    void EndBusy();

    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    bool m_bClosing = false;
    int m_nBusy = 0;
    bool m_bCloseDeferred = false;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
    QList<CView*> m_views;
};
