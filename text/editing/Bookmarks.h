#pragma once
// Bookmarks: the bookmark marker on a line, set and cleared by toggling, and the moves to the next
// or previous bookmarked line, wrapping round the ends of the text.
#include "text/core/MFCScintilla.h"

namespace editing {

// -1 stands for the caret's line.
void ToggleBookmark(CMFCScintilla& editor, CMFCScintilla::Position line);
void ToggleBookmarkAt(CMFCScintilla& editor, CMFCScintilla::Position position);
// Moves the caret to the start of the next (or previous) bookmarked line; when there is none other
// than the caret's own, message 10502 is shown and nothing moves. Returns whether the caret moved.
bool GotoBookmark(CMFCScintilla& editor, bool next);
bool GotoPreviousBookmark(CMFCScintilla& editor);

}  // namespace editing
