/*
 * Finds a word or line by asking the component for its ends, then selects or deletes it. Both word
 * operations use the same class-based boundaries, so position 1 in "foo bar" selects 0 to 3.
 */
#include "text/editing/SelectionOps.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

// With onlyWordCharacters 0 the component treats blanks and punctuation as words of their own.
constexpr intptr_t kAnyCharacterClass = 0;

Position WordStart(const CMFCScintilla& editor, Position position) {
    return editor.Call(Sci::SCI_WORDSTARTPOSITION, static_cast<uintptr_t>(position), kAnyCharacterClass);
}

Position WordEnd(const CMFCScintilla& editor, Position position) {
    return editor.Call(Sci::SCI_WORDENDPOSITION, static_cast<uintptr_t>(position), kAnyCharacterClass);
}

}  // namespace

void SelectWordAt(CMFCScintilla& editor, Position position) {
    editor.SetSel(WordStart(editor, position), WordEnd(editor, position));
}

void SelectLine(CMFCScintilla& editor, Position line) {
    editor.SetSel(editor.PositionFromLine(line), editor.GetLineEndPosition(line));
}

void DeleteWord(CMFCScintilla& editor) {
    // The caret moves to the end of its run first because SCI_DELWORDLEFT deletes backwards from
    // the caret; from mid-word it would leave the tail.
    editor.SetCurrentPos(WordEnd(editor, editor.GetCurrentPos()));
    editor.Call(Sci::SCI_DELWORDLEFT);
}

}  // namespace editing
