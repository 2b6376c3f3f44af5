// File > New > From Template: a new text document that begins with a chosen template.
#include "app/EditorApp.h"
#include "app/ModalDialog.h"
#include "framework/MDIFrameWnd.h"
#include "panes/NewTemplate.h"
#include "text/document/QuireDoc.h"
#include "text/document/QuireView.h"
#include "text/editing/Snippet.h"

void CEditorApp::OnFileNewFromTemplate() {
    CNewTemplate dialog(m_pMainWnd);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    const QByteArray text = dialog.GetTemplateText();
    auto* doc = qobject_cast<CQuireDoc*>(OpenDocumentFile({}));
    CQuireView* view = doc ? doc->GetFirstTextView() : nullptr;
    if (view) editing::InsertSnippet(view->GetScintilla(), text);
}
