#pragma once
// Automatic indentation as the user types: a new line takes the indentation of the line above (one
// step more after an opening brace when the language nests automatically), and a closing brace
// takes the indentation of the line of its partner.
#include "text/core/MFCScintilla.h"

namespace editing {

// Called for every typed character with the automatic-nesting flag of the document's lexer
// definition. A new line is handled once: on the line feed in CR LF and LF modes, on the carriage
// return in CR mode.
void AutoIndent(CMFCScintilla& editor, bool autoNest, int ch);

}  // namespace editing
