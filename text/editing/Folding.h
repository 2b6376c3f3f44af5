#pragma once
// Code folding: the boxed fold markers in the fold margin, and folding switched on or off.
#include "text/core/MFCScintilla.h"

namespace editing {

// Off keeps the lexer's fold property and the margin's width; the margin only stops showing fold
// markers and taking clicks.
void SetupFolding(CMFCScintilla& editor, bool enable);

}  // namespace editing
