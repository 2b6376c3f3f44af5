/*
 * Runs a document's saving, its question before closing and the close itself. Calls that may wait
 * for the user hold a BusyScope, which counts nested holds in m_nBusy; a close that arrives
 * meanwhile is recorded and queued when the count returns to zero. Once OnCloseDocument sets
 * m_bClosing there is no way back: frames go first, then leftover views, then the template's
 * entry, and last the object.
 */
#include "framework/Document.h"

#include "framework/ChildFrame.h"
#include "framework/DocTemplate.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"
#include "framework/WinApp.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

using framework::UINT;

CDocument::CDocument() {
    AddCommand(framework::ID_FILE_CLOSE, [this] { OnFileClose(); });
    AddCommand(framework::ID_FILE_SAVE, [this] { DoFileSave(); });
    AddCommand(framework::ID_FILE_SAVE_AS, [this] { DoSave({}); });
}

CDocument::~CDocument() = default;

QStringList CDocument::GetFilePaths() const {
    return m_strPathName.isEmpty() ? QStringList() : QStringList{m_strPathName};
}

void CDocument::SetPathName(const QString& path, bool addToRecentFiles) {
    // A relative path is resolved against the current directory: "notes/a.txt" in /work is stored
    // as /work/notes/a.txt and titled a.txt.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(path).fileName());
    if (addToRecentFiles && AfxGetApp()) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::SetTitle(const QString& title) {
    m_strTitle = title;
    for (CView* view : m_views) {
        if (CMDIChildWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle();
    }
    emit titleChanged(title);
}

void CDocument::SetModifiedFlag(bool modified) {
    // An unchanged flag emits nothing, so listeners hear real changes alone.
    if (m_bModified == modified) return;
    m_bModified = modified;
    emit modifiedChanged(modified);
}

void CDocument::AddView(CView* view) {
    if (!view || m_views.contains(view)) return;
    m_views.append(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    if (!m_views.removeOne(view)) return;
    view->m_pDocument = nullptr;
    // Losing the last view closes the document. During a close m_bClosing is already set, so
    // removing the views there does not start a second one.
    if (m_views.isEmpty() && !m_bClosing) OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, long hint) {
    for (CView* view : m_views) {
        if (view != sender) view->OnUpdate(sender, hint);
    }
}

bool CDocument::OnNewDocument() {
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString&) {
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString&) {
    SetModifiedFlag(false);
    return true;
}

CDocument::BusyScope::BusyScope(CDocument& doc) : m_pDoc(&doc) {
    ++doc.m_nBusy;
}

CDocument::BusyScope::~BusyScope() {
    // The pointer is null if the document was deleted during the scope.
    if (m_pDoc) m_pDoc->EndBusy();
}

// The put-off close runs from the event loop, after the calls that held the document have returned.
void CDocument::EndBusy() {
    // Scopes nest: a Yes in SaveModified holds 1, DoSave raises it to 2 and drops it back to 1, so
    // a recorded close waits until SaveModified returns.
    if (--m_nBusy > 0 || !m_bCloseDeferred) return;
    m_bCloseDeferred = false;
    QMetaObject::invokeMethod(
        this, [this] { OnCloseDocument(); }, Qt::QueuedConnection);
}

bool CDocument::DeferCloseWhileBusy() {
    if (!IsBusy()) return false;
    m_bCloseDeferred = true;
    return true;
}

void CDocument::OnCloseDocument() {
    if (m_bClosing || DeferCloseWhileBusy()) return;
    {
        // The scope must end before the frames go. A close that arrives during OnClosing is queued
        // at the end of this block and later finds m_bClosing set, so it does nothing.
        const BusyScope busy(*this);
        OnClosing();
    }
    m_bClosing = true;
    // Views of a split frame share it, so each frame is listed once. The list is complete before
    // the first frame is destroyed, so views leaving m_views cannot disturb the walk.
    QList<CMDIChildWnd*> frames;
    for (CView* view : m_views) {
        CMDIChildWnd* frame = view->GetParentFrame();
        if (frame && !frames.contains(frame)) frames.append(frame);
    }
    for (CMDIChildWnd* frame : frames) frame->DestroyFrame();
    // Walks a copy, because RemoveView shrinks m_views.
    for (CView* view : QList<CView*>(m_views)) RemoveView(view);
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
    // Deletion waits for the event loop, since the caller may be one of this document's own
    // methods or command handlers.
    deleteLater();
}

QString CDocument::GetQuestionName() const {
    return m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
}

bool CDocument::SaveModified() {
    // Tested before the modified flag: a busy document refuses even when it has no changes.
    if (IsBusy() || m_bClosing) return false;
    if (!IsModified()) return true;
    const BusyScope busy(*this);
    const QString name = GetQuestionName();
    const int answer = platform::MessageBox(QStringLiteral("Save changes to %1?").arg(name).toStdString(),
                                            nullptr, platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDCANCEL) return false;
    if (answer == platform::IDYES) return DoFileSave();
    // No leaves the modified flag set; the caller may go on to close.
    return true;
}

bool CDocument::DoFileSave() {
    // An empty path makes DoSave ask, so a read-only file leads to Save As.
    return DoSave(MaySaveInPlace() ? m_strPathName : QString());
}

// A file that is gone is written anew.
bool CDocument::MaySaveInPlace() const {
    return !m_strPathName.isEmpty() && !platform::IsFileReadOnly(QFile::encodeName(m_strPathName));
}

bool CDocument::DoSave(const QString& path) {
    const BusyScope busy(*this);
    QString target = path;
    if (target.isEmpty()) target = PromptSaveAsPath();
    if (target.isEmpty()) return false;
    // A failed write leaves path and title as they were.
    if (!OnSaveDocument(target)) return false;
    // A save to the same path skips this, leaving title and recent files untouched.
    if (target != m_strPathName) SetPathName(target);
    return true;
}

QString CDocument::PromptSaveAsPath() {
    const QString start = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
    return QFileDialog::getSaveFileName(AfxGetMainWnd(), QStringLiteral("Save As"), start);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}
