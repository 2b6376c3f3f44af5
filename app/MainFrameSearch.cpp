// The main frame as the hub of searching: requests from the find box and the Find and Replace
// dialogs go to the active text view, and the frame keeps the one Find and one Replace dialog.
#include "app/EditorApp.h"
#include "app/MainFrame.h"
#include "framework/View.h"
#include "hex/HexEditView.h"
#include "platform/MessageBox.h"
#include "search/SearchDialogs.h"
#include "search/SearchRequests.h"
#include "search/TextSearch.h"
#include "search/ToolbarFindComboBox.h"
#include "text/QuireView.h"

namespace {

// Views of other kinds take no text search.
CMFCScintilla* TextEditorOf(CView* view) {
    auto* textView = qobject_cast<CQuireView*>(view);
    return textView ? &textView->GetScintilla() : nullptr;
}

}  // namespace

CMFCScintilla* CMainFrame::GetActiveTextEditor() const {
    return TextEditorOf(GetActiveView());
}

void CMainFrame::FindInActiveView(const QString& text, bool matchCase, bool wholeWord, bool regularExpression,
                                  bool searchUp, bool wrapAround) {
    m_strLastSearch = text;
    CMFCScintilla* editor = GetActiveTextEditor();
    if (!editor) return;
    CTextSearch search(editor);
    search::FindInView(search, text, matchCase, wholeWord, regularExpression, searchUp, wrapAround);
    m_wndFindCombo->LoadSearchHistory();
}

void CMainFrame::MarkAllInActiveView(const QString& text, bool matchCase, bool wholeWord,
                                     bool regularExpression) {
    m_strLastSearch = text;
    CMFCScintilla* editor = GetActiveTextEditor();
    if (!editor) return;
    CTextSearch search(editor);
    search::MarkAllInView(search, text, matchCase, wholeWord, regularExpression);
}

// A position handed back for another view means nothing there: the first request in a view only
// finds.
intptr_t CMainFrame::ReplaceInActiveView(const QString& text, const QString& replacement, bool matchCase,
                                         bool wholeWord, bool regularExpression, bool inSelection,
                                         bool replaceAll, intptr_t position) {
    m_strLastSearch = text;
    CView* view = GetActiveView();
    if (view != m_pLastReplaceView) {
        position = CTextSearch::NOT_FOUND;
        m_pLastReplaceView = view;
    }
    CMFCScintilla* editor = TextEditorOf(view);
    if (!editor) return CTextSearch::NOT_FOUND;
    CTextSearch search(editor);
    const intptr_t result = search::ReplaceInView(search, text, replacement, matchCase, wholeWord,
                                                  regularExpression, inSelection, replaceAll, position);
    m_wndFindCombo->LoadSearchHistory();
    return result;
}

void CMainFrame::ShowFindDialog(QWidget* owner, const QString& seed) {
    m_searchDialogs->ShowFindDialog(owner, seed);
}

void CMainFrame::ShowReplaceDialog(QWidget* owner, const QString& seed) {
    m_searchDialogs->ShowReplaceDialog(owner, seed);
}

void CMainFrame::ClearFindDialog() {
    m_searchDialogs->ClearFindDialog();
}

void CMainFrame::ClearReplaceDialog() {
    m_searchDialogs->ClearReplaceDialog();
}

CSearchHost::ViewKind CMainFrame::GetFocusedViewKind() const {
    if (qobject_cast<CQuireView*>(theApp.m_pActiveView)) return ViewKind::Text;
    return qobject_cast<CHexEditView*>(theApp.m_pActiveView) ? ViewKind::Hex : ViewKind::None;
}
