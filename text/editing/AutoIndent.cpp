/*
 * Reacts to a character that is already in the text, so the caret's line is the new line or the
 * one holding the brace. A line end copies the indentation of the line above, while a closing
 * brace copies that of its partner's line. Other characters change nothing, and no state is kept
 * between calls.
 */
#include "text/editing/AutoIndent.h"

#include <algorithm>

#include "text/editing/BraceHighlight.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

constexpr int kLineFeed = '\n';
constexpr int kCarriageReturn = '\r';
constexpr int kCloseBrace = '}';

// In CR LF mode the carriage return is ignored and the line feed counts, so the pair indents once.
bool EndsNewLine(int ch, int eolMode) {
    if (ch == kLineFeed) return eolMode == Sci::SC_EOL_CRLF || eolMode == Sci::SC_EOL_LF;
    if (ch == kCarriageReturn) return eolMode == Sci::SC_EOL_CR;
    return false;
}

Position LineLength(const CMFCScintilla& editor, Position line) {
    return editor.Call(Sci::SCI_LINELENGTH, static_cast<uintptr_t>(line));
}

// True when the last brace ('{' or '}') of the line is an opening one.
bool LastBraceOpens(const CMFCScintilla& editor, Position line) {
    const Position start = editor.PositionFromLine(line);
    const Position length = editor.GetLineEndPosition(line) - start;
    if (length <= 0) return false;
    const char* text = editor.GetRangePointer(start, length);
    // The base of the reverse iterator points just past the brace found: for "if (x) {" it is text
    // + 8, and last[-1] is the brace. With no brace it equals text, which must be tested before
    // last[-1] is read.
    const char* last =
        std::find_if(std::make_reverse_iterator(text + length), std::make_reverse_iterator(text),
                     [](char ch) { return ch == '{' || ch == '}'; })
            .base();
    return last != text && last[-1] == '{';
}

void IndentNewLine(CMFCScintilla& editor, bool autoNest) {
    const Position line = editor.GetCurrentLine();
    Position previous = line > 0 ? line - 1 : 0;
    while (previous > 0 && LineLength(editor, previous) == 0) --previous;
    int indent = editor.GetLineIndentation(previous);
    if (autoNest && LastBraceOpens(editor, previous))
        indent += static_cast<int>(editor.Call(Sci::SCI_GETINDENT));
    if (indent <= 0) return;
    editor.SetLineIndentation(line, indent);
    // Read only after the indentation is set, so the caret lands behind it.
    const Position indentEnd = editor.Call(Sci::SCI_GETLINEINDENTPOSITION, static_cast<uintptr_t>(line));
    editor.SetSel(indentEnd, indentEnd);
}

void IndentClosingBrace(CMFCScintilla& editor) {
    Position brace = -1;
    Position match = -1;
    FindMatchingBrace(editor, brace, match);
    if (brace < 0 || match < 0) return;
    const Position line = editor.GetCurrentLine();
    const Position matchLine = editor.LineFromPosition(match);
    // A partner on the same line, as in "{ }", leaves the indentation alone.
    if (matchLine >= line) return;
    editor.SetLineIndentation(line, editor.GetLineIndentation(matchLine));
}

}  // namespace

void AutoIndent(CMFCScintilla& editor, bool autoNest, int ch) {
    if (EndsNewLine(ch, editor.GetEolMode())) {
        IndentNewLine(editor, autoNest);
        return;
    }
    if (ch == kCloseBrace) IndentClosingBrace(editor);
}

}  // namespace editing
