/*
 * Lets the library panes insert text into the active text view and run dialogs over the main
 * window.
 */
#include "app/EditorLibraryHost.h"

#include "app/EditorApp.h"
#include "app/ModalDialog.h"
#include "framework/MDIFrameWnd.h"
#include "text/document/QuireView.h"
#include "text/editing/Snippet.h"

namespace {

CQuireView* FocusedTextView() {
    return qobject_cast<CQuireView*>(theApp.GetActiveView());
}

}  // namespace

bool CEditorLibraryHost::InsertSnippet(const QByteArray& text) {
    CQuireView* view = FocusedTextView();
    // Without an active view, or with one of another kind such as a hex view, nothing is inserted
    // and the caller gets false.
    if (!view) return false;
    editing::InsertSnippet(view->GetScintilla(), text);
    view->GetScintilla().setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget* CEditorLibraryHost::GetMainWindow() const {
    return AfxGetMainWnd();
}

int CEditorLibraryHost::RunModalDialog(QDialog& dialog) {
    // The leading colons pick the free function; without them the method would call itself.
    return ::RunModalDialog(dialog);
}

CEditorLibraryHost& EditorLibraryHost() {
    static CEditorLibraryHost host;
    return host;
}
