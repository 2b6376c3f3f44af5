#pragma once
// A kind of document: its resource id (menu set), its document strings and the factories of its
// document, frame and view. It opens documents and keeps the list of its open ones.
#include "framework/StandardIds.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class CDocument;
class CMDIChildWnd;
class CView;

class CMultiDocTemplate {
public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    // docStrings: the seven fields separated by '\n'. A template without factories opens nothing.
    CMultiDocTemplate(framework::UINT resourceId, const QString& docStrings, DocumentFactory document = {},
                      FrameFactory frame = {}, ViewFactory view = {});
    ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    // Fills in the factories later (the kinds of document are built in other parts of the program).
    void SetFactories(DocumentFactory document, FrameFactory frame, ViewFactory view);
    bool CanCreate() const;

    framework::UINT GetResourceId() const { return m_nIDResource; }
    QString GetDocString(DocStringIndex index) const;

    // Creates a document with its frame and view: an empty one without a path, else the file. Null
    // when anything fails (the document's own open has told the user why); nothing is left behind.
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);
    // A second frame on an open document.
    CMDIChildWnd* CreateNewFrame(CDocument* doc);

    const QList<CDocument*>& GetDocuments() const { return m_docs; }
    void RemoveDocument(CDocument* doc);
    // Asks each modified document in turn; false at the first Cancel or failed save.
    bool SaveAllModified();
    void CloseAllDocuments();

private:
    void SetDefaultTitle(CDocument* doc);
    bool LoadDocument(CDocument* doc, const QString& path);
    QList<QPointer<CDocument>> GuardedDocuments() const;

    framework::UINT m_nIDResource;
    QStringList m_docStrings;
    DocumentFactory m_documentFactory;
    FrameFactory m_frameFactory;
    ViewFactory m_viewFactory;
    QList<CDocument*> m_docs;
    int m_nUntitledCount = 0;
};
