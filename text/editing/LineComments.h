#pragma once
// Line comments over the lines of the selection: Comment puts the token and a blank at the start of
// every line, Uncomment takes a token (with the blank after it, when there is one) off the lines that
// start with it. Each is one undo action, and the selection follows the lines.
#include <QString>

#include "text/core/MFCScintilla.h"

namespace editing {

// Lines of this many characters or more are left as they are.
inline constexpr int COMMENT_MAX_LINE_CHARACTERS = 1000;

// An empty token (a language without line comments) or a read-only text changes nothing.
void CommentLines(CMFCScintilla& editor, const QString& token);
void UncommentLines(CMFCScintilla& editor, const QString& token);

}  // namespace editing
