#pragma once
// The partner of a brace, by the component's own rules but without its per-character walk, which
// takes a tenth of a second on a 10 MB file with an unmatched brace near the top.
#include "text/core/MFCScintilla.h"

namespace editing {

// The position of the brace that pairs with the one at position, or -1 when there is none (or the
// character there is not one of ( ) [ ] { } < >). Braces are counted by depth; in text already
// styled only braces of the same style as the one at position count, beyond it every brace does.
CMFCScintilla::Position BraceMatch(const CMFCScintilla& editor, CMFCScintilla::Position position);

}  // namespace editing
