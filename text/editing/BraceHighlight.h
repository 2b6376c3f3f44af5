#pragma once
// Brace matching at the caret: the brace just before it, its partner, and their highlight together
// with the indentation guide between them.
#include "text/core/MFCScintilla.h"

namespace editing {

// The brace just before the caret ([ ] ( ) { }, or with the Python lexer an operator ':', whose
// partner is the end of the block the colon heads) and its partner. Both are -1 when there is no
// brace; match alone is -1 when the brace has no partner. The text up to the caret is styled first,
// since a brace just typed has no style yet and would pair with nothing already styled.
void FindMatchingBrace(CMFCScintilla& editor, CMFCScintilla::Position& brace, CMFCScintilla::Position& match);

// Highlights the brace at the caret and its partner, or shows an unmatched brace as bad, and
// highlights the indentation guide of the pair (or of the caret's column when there is no brace).
void HighlightBraces(CMFCScintilla& editor);

}  // namespace editing
