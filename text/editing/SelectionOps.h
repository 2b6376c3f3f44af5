#pragma once
// Edit > Select Word, Select Line and Delete Word. A word here is the run of one character class
// around a position, so a run of blanks or punctuation counts as a word too.
#include "text/core/MFCScintilla.h"

namespace editing {

void SelectWordAt(CMFCScintilla& editor, CMFCScintilla::Position position);
// From the line's first position to its end, line end not included.
void SelectLine(CMFCScintilla& editor, CMFCScintilla::Position line);
// Deletes the word the caret is in (or the rest of it up to the caret, when at its start).
void DeleteWord(CMFCScintilla& editor);

}  // namespace editing
