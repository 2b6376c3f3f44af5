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
        doc->OnCloseDocument();
        return nullptr;
    }
    QPointer<CDocument> guard(doc);
    bool opened = false;
    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        opened = doc->OnNewDocument();
    } else {
        opened = doc->OnOpenDocument(path);
        if (opened && guard) doc->SetPathName(path);
    }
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

bool CMultiDocTemplate::SaveAllModified() {
    for (CDocument* doc : QList<CDocument*>(m_docs)) {
        if (!doc->SaveModified()) return false;
    }
    return true;
}

void CMultiDocTemplate::CloseAllDocuments() {
    for (CDocument* doc : QList<CDocument*>(m_docs)) doc->OnCloseDocument();
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
    doc->SetTitle(GetDocString(docName) + QString::number(++m_nUntitledCount));
}
