/*
 * Reads the selection in two calls, one for the length and one for the bytes, and fills it into a
 * snippet before that snippet goes into the text.
 */
#include "text/editing/Snippet.h"

namespace editing {

namespace {
using Sci = QsciScintillaBase;
}  // namespace

QByteArray GetSelectedText(const CMFCScintilla& editor) {
    // The component counts the terminating NUL in the length it reports.
    const auto withTerminator = editor.CallPtr(Sci::SCI_GETSELTEXT, 0, nullptr);
    if (withTerminator <= 1) return {};
    QByteArray text(static_cast<qsizetype>(withTerminator), '\0');
    editor.CallPtr(Sci::SCI_GETSELTEXT, 0, text.data());
    text.chop(1);
    return text;
}

void InsertSnippet(CMFCScintilla& editor, const QByteArray& text) {
    QByteArray result = text;
    // This runs while the selection still exists; with nothing selected, every placeholder becomes
    // empty text and disappears.
    result.replace(SNIPPET_PLACEHOLDER, GetSelectedText(editor));
    if (editor.HasSelection()) {
        editor.CallPtr(Sci::SCI_REPLACESEL, 0, result.constData());
        return;
    }
    editor.CallPtr(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(editor.GetCurrentPos()), result.constData());
}

}  // namespace editing
