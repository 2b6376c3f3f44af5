// The main frame's search routing: requests from the find box and the Find, Replace and Hex Find
// dialogs go to the active view; the one dialog of each kind is kept here.
#include "app/SearchRouting.h"

#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "framework/View.h"
#include "hex/HexEditView.h"
#include "hex/HexFindDialog.h"
#include "platform/MessageBox.h"
#include "search/SearchDialogs.h"
#include "search/SearchRequests.h"
#include "search/TextViewSearch.h"
#include "search/ToolbarFindComboBox.h"
#include "text/document/QuireView.h"

namespace {

const char* const kNoActiveDocument = "Error: No Active Document to Search";
const char* const kNotFound = "Not found.";

// Views of other kinds take no text search.
CMFCScintilla* TextEditorOf(CView* view) {
    // qobject_cast gives null for a null view too, so callers may pass the active view unchecked
    // and test only the editor they get back.
    auto* textView = qobject_cast<CQuireView*>(view);
    return textView ? &textView->GetScintilla() : nullptr;
}

}  // namespace

// The dialogs receive this object as their search host, so their requests come back to the methods
// below.
CSearchRouting::CSearchRouting(CMainFrame& frame)
    : m_frame(frame), m_searchDialogs(std::make_unique<CSearchDialogs>(*this)) {}

// Defined here, where CSearchDialogs is a complete type: the header only forward-declares it, and
// unique_ptr could not delete it there.
CSearchRouting::~CSearchRouting() = default;

CMFCScintilla* CSearchRouting::ActiveTextEditor() const {
    return TextEditorOf(m_frame.GetActiveView());
}

void CSearchRouting::ReloadFindBoxHistory() {
    // The frame may have no find box, in which case there is nothing to reload.
    if (CToolbarFindComboBox* box = m_frame.GetFindCombo()) box->LoadSearchHistory();
}

void CSearchRouting::FindInActiveView(const QString& text, const SearchOptions& options) {
    // Stored before the view is looked at, so GetLastSearch() returns this text even when no text
    // view is active and the request ends here without a message.
    m_strLastSearch = text;
    CMFCScintilla* editor = ActiveTextEditor();
    if (!editor) return;
    CTextViewSearch search(editor);
    search::FindInView(search, text, options);
    ReloadFindBoxHistory();
}

// Works like a find request, except that the find box's history is not reloaded afterwards.
void CSearchRouting::MarkAllInActiveView(const QString& text, const SearchOptions& options) {
    m_strLastSearch = text;
    CMFCScintilla* editor = ActiveTextEditor();
    if (!editor) return;
    CTextViewSearch search(editor);
    search::MarkAllInView(search, text, options);
}

// A position handed back for another view means nothing there: the first request in a view only
// finds.
intptr_t CSearchRouting::ReplaceInActiveView(const QString& text, const QString& replacement,
                                             const SearchOptions& options, bool replaceAll,
                                             intptr_t position) {
    m_strLastSearch = text;
    CView* view = m_frame.GetActiveView();
    // Say the caller passes 120, found in one view, after the user switched to another: the
    // position becomes NOT_FOUND and the new view is remembered, so the next request there keeps
    // its position. The QPointer turns null when its view is destroyed, so a later view at the
    // same address is not mistaken for it.
    if (view != m_pLastReplaceView) {
        position = CTextViewSearch::NOT_FOUND;
        m_pLastReplaceView = view;
    }
    CMFCScintilla* editor = TextEditorOf(view);
    // By now the view is already remembered, even one that takes no text search; going back to the
    // earlier text view therefore starts again without a position.
    if (!editor) return CTextViewSearch::NOT_FOUND;
    CTextViewSearch search(editor);
    const intptr_t result = search::ReplaceInView(search, text, replacement, options, replaceAll, position);
    ReloadFindBoxHistory();
    return result;
}

// Three outcomes: with no active view the user is told so, a view of another kind ends the request
// silently, and a hex view whose Search() returns false brings up the not-found message.
void CSearchRouting::FindInActiveHexView(const QString& text, const HexSearchOptions& options) {
    m_strLastSearch = text;
    CView* view = m_frame.GetActiveView();
    if (!view) {
        platform::MessageBox(kNoActiveDocument, nullptr, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    auto* hexView = qobject_cast<CHexEditView*>(view);
    if (!hexView || hexView->Search(text, options)) return;
    platform::MessageBox(kNotFound, nullptr, platform::MB_OK | platform::MB_ICONINFORMATION);
}

void CSearchRouting::ShowFindDialog(QWidget* owner, const QString& seed) {
    m_searchDialogs->ShowFindDialog(owner, seed);
}

void CSearchRouting::ShowReplaceDialog(QWidget* owner, const QString& seed) {
    m_searchDialogs->ShowReplaceDialog(owner, seed);
}

void CSearchRouting::ClearFindDialog() {
    m_searchDialogs->ClearFindDialog();
}

void CSearchRouting::ClearReplaceDialog() {
    m_searchDialogs->ClearReplaceDialog();
}

CHexFindDialog* CSearchRouting::GetHexFindDialog() const {
    // Null when no dialog is registered, and also once a registered one has been destroyed, since
    // the QPointer clears itself.
    return m_pHexFindDialog;
}

void CSearchRouting::SetHexFindDialog(CHexFindDialog* dialog) {
    m_pHexFindDialog = dialog;
}

void CSearchRouting::ClearHexFindDialog() {
    m_pHexFindDialog = nullptr;
}

// The Find and Replace dialogs and the Hex Find dialog go without storing their switches.
void CSearchRouting::DestroyDialogs() {
    m_searchDialogs->DestroyAll();
    // The dialog is closed while the pointer still refers to it; clearing the pointer afterwards
    // makes GetHexFindDialog() return null whether or not ForceClose() has already deleted the
    // object.
    if (m_pHexFindDialog) m_pHexFindDialog->ForceClose();
    m_pHexFindDialog = nullptr;
}

CSearchHost::ViewKind CSearchRouting::GetFocusedViewKind() const {
    // Asks the application for its active view, whereas the search requests above go to the
    // frame's; None covers both no view and a view of another kind.
    if (qobject_cast<CQuireView*>(theApp.GetActiveView())) return ViewKind::Text;
    return qobject_cast<CHexEditView*>(theApp.GetActiveView()) ? ViewKind::Hex : ViewKind::None;
}

const CAcceleratorTable& CSearchRouting::GetAcceleratorTable() const {
    return m_frame.GetAcceleratorTable();
}
