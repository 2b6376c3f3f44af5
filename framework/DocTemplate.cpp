/*
 * Builds a document with its frame and views from three factories and tracks the open documents in
 * m_docs. The order is fixed: document, frame, load, first update of the views, then showing, so a
 * failed load never shows a window. m_docs and each document's m_pDocTemplate refer to each other
 * and are kept in step. A document leaves through its own OnCloseDocument, which calls back into
 * RemoveDocument.
 */
#include "framework/DocTemplate.h"

#include "framework/ChildFrame.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include <QPointer>

CMultiDocTemplate::CMultiDocTemplate(framework::UINT resourceId, const QString& docStrings,
                                     DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_nIDResource(resourceId),
      m_docStrings(docStrings.split(u'\n')),
      m_documentFactory(std::move(document)),
      m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)) {}

CMultiDocTemplate::~CMultiDocTemplate() {
    // Documents may outlive the template; with the pointer cleared, their later close skips
    // RemoveDocument instead of calling a dead object.
    for (CDocument* doc : m_docs) doc->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::SetFactories(DocumentFactory document, FrameFactory frame, ViewFactory view) {
    m_documentFactory = std::move(document);
    m_frameFactory = std::move(frame);
    m_viewFactory = std::move(view);
}

bool CMultiDocTemplate::CanCreate() const {
    return m_documentFactory && m_frameFactory && m_viewFactory;
}

QString CMultiDocTemplate::GetDocString(DocStringIndex index) const {
    // Missing trailing fields read as empty: "A\nB" fills indexes 0 and 1, so filterName (3) gives
    // an empty string.
    return index < m_docStrings.size() ? m_docStrings[index] : QString();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible) {
    if (!CanCreate() || !AfxGetMainWnd()) return nullptr;
    CDocument* doc = m_documentFactory();
    if (!doc) return nullptr;
    doc->m_pDocTemplate = this;
    m_docs.append(doc);
    CMDIChildWnd* frame = CreateNewFrame(doc);
    if (!frame) {
        // Even without a frame the document needs the full close, which takes it out of m_docs and
        // deletes it later.
        doc->OnCloseDocument();
        return nullptr;
    }
    // The load can run an event loop, so the document is checked before it is touched again.
    QPointer<CDocument> guard(doc);
    const bool opened = LoadDocument(doc, path);
    if (!guard) return nullptr;
    if (!opened) {
        doc->OnCloseDocument();
        return nullptr;
    }
    for (CView* view : frame->findChildren<CView*>()) view->OnInitialUpdate();
    frame->OnUpdateFrameTitle();
    if (makeVisible) AfxGetMainWnd()->ShowChildFrame(frame);
    return doc;
}

// A load may ask questions (a large file); meanwhile the document is busy, so nothing closes it.
bool CMultiDocTemplate::LoadDocument(CDocument* doc, const QString& path) {
    const CDocument::BusyScope busy(*doc);
    // The title comes before the hook, so OnNewDocument may replace it.
    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        return doc->OnNewDocument();
    }
    if (!doc->OnOpenDocument(path)) return false;
    // The path is set after a successful open, so a file that fails to open is not added to the
    // recent files here.
    doc->SetPathName(path);
    return true;
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* doc) {
    CMDIFrameWnd* main = AfxGetMainWnd();
    if (!main || !m_frameFactory) return nullptr;
    CMDIChildWnd* frame = m_frameFactory();
    if (!frame) return nullptr;
    frame->m_pDocTemplate = this;
    CCreateContext context{doc, this, m_viewFactory};
    main->AddChildFrame(frame);
    if (!frame->OnCreateClient(context)) {
        frame->DestroyFrame();
        return nullptr;
    }
    return frame;
}

void CMultiDocTemplate::RemoveDocument(CDocument* doc) {
    m_docs.removeOne(doc);
    doc->m_pDocTemplate = nullptr;
}

// Each question runs a nested event loop in which other documents may close: the walk holds guards.
QList<QPointer<CDocument>> CMultiDocTemplate::GuardedDocuments() const {
    QList<QPointer<CDocument>> docs;
    for (CDocument* doc : m_docs) docs.append(doc);
    return docs;
}

bool CMultiDocTemplate::SaveAllModified() {
    for (const QPointer<CDocument>& doc : GuardedDocuments()) {
        // A busy document also answers false, so one open question anywhere stops the walk.
        // Documents already saved stay saved.
        if (doc && !doc->SaveModified()) return false;
    }
    return true;
}

void CMultiDocTemplate::CloseAllDocuments() {
    for (const QPointer<CDocument>& doc : GuardedDocuments()) {
        if (doc) doc->OnCloseDocument();
    }
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
    // The count rises before OnNewDocument runs and never falls: with the name "Text" the titles
    // are Text1, Text2 and so on, and a failed creation uses up its number.
    doc->SetTitle(GetDocString(docName) + QString::number(++m_nUntitledCount));
}
