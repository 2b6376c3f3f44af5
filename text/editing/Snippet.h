#pragma once
// Inserting a piece of text (a template, a list entry, the date) at the caret or in place of the
// selection; the placeholder "<%REPLACE%>" in it stands for the text that was selected.
#include <QByteArray>

#include "text/core/MFCScintilla.h"

namespace editing {

inline constexpr const char* SNIPPET_PLACEHOLDER = "<%REPLACE%>";

// The selected text as the component holds it (UTF-8).
QByteArray GetSelectedText(const CMFCScintilla& editor);

// text is UTF-8. With a selection the result replaces it; otherwise it is inserted at the caret and
// the caret stays before it.
void InsertSnippet(CMFCScintilla& editor, const QByteArray& text);

}  // namespace editing
