#include "text/editing/ClipboardAppend.h"

#include <QClipboard>
#include <QGuiApplication>

#include "text/editing/Snippet.h"

namespace editing {

bool CopyAppend(CMFCScintilla& editor) {
    if (!editor.HasSelection()) return false;
    const QByteArray selected = GetSelectedText(editor);
    if (selected.isEmpty()) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    const QString combined = clipboard->text() + QString::fromUtf8(selected);
    clipboard->setText(combined);
    // Setting the clipboard reports nothing; reading it back tells whether the text got there.
    return clipboard->text() == combined;
}

bool CutAppend(CMFCScintilla& editor) {
    if (!CopyAppend(editor)) return false;
    editor.CallPtr(QsciScintillaBase::SCI_REPLACESEL, 0, "");
    return true;
}

}  // namespace editing
