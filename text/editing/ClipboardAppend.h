#pragma once
// Edit > Copy Append and Cut Append: the selection is added to the end of the text already on the
// clipboard (a clipboard without text counts as empty), with no separator.
#include "text/core/MFCScintilla.h"

namespace editing {

// Returns whether the clipboard now holds its old text followed by the selection; false, with the
// clipboard untouched, when nothing is selected.
bool CopyAppend(CMFCScintilla& editor);
// Copy Append, then the selection is deleted, but only once it has reached the clipboard.
bool CutAppend(CMFCScintilla& editor);

}  // namespace editing
