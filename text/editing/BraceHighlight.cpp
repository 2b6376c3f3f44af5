#include "text/editing/BraceHighlight.h"

#include <algorithm>

#include "text/editing/BraceScan.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

// The Python lexer's operator style, which its colons carry.
constexpr int kPythonOperatorStyle = 10;
// Style numbers are compared on their low 5 bits.
constexpr int kStyleCompareMask = 0x1F;
constexpr char kColon = ':';

bool IsBraceCharacter(int ch) {
    return ch == '[' || ch == ']' || ch == '(' || ch == ')' || ch == '{' || ch == '}';
}

// Styles from the start of the first unstyled line up to position, as the component would before
// painting it.
void StyleUpTo(CMFCScintilla& editor, Position position) {
    const Position endStyled = editor.Call(Sci::SCI_GETENDSTYLED);
    if (position <= endStyled) return;
    const Position from = editor.PositionFromLine(editor.LineFromPosition(endStyled));
    editor.Call(Sci::SCI_COLOURISE, static_cast<uintptr_t>(from), position);
}

// The component repaints the whole window whenever the highlighted guide changes, and with no brace
// at the caret the guide follows the caret's column: only send a change that can be seen.
void SetHighlightGuide(CMFCScintilla& editor, Position column) {
    if (editor.Call(Sci::SCI_GETINDENTATIONGUIDES) == Sci::SC_IV_NONE) return;
    if (editor.Call(Sci::SCI_GETHIGHLIGHTGUIDE) == column) return;
    editor.Call(Sci::SCI_SETHIGHLIGHTGUIDE, static_cast<uintptr_t>(column));
}

Position IndentEndColumn(const CMFCScintilla& editor, Position line) {
    return editor.GetColumn(editor.Call(Sci::SCI_GETLINEINDENTPOSITION, static_cast<uintptr_t>(line)));
}

}  // namespace

void FindMatchingBrace(CMFCScintilla& editor, Position& brace, Position& match) {
    brace = -1;
    match = -1;
    const Position caret = editor.GetCurrentPos();
    if (editor.GetLength() == 0 || caret == 0) return;
    if (editor.Call(Sci::SCI_POSITIONBEFORE, static_cast<uintptr_t>(caret)) != caret - 1) return;
    StyleUpTo(editor, caret);
    const Position before = caret - 1;
    const int ch = editor.GetCharAt(before);
    const bool colon = ch == kColon && editor.GetLexer() == Sci::SCLEX_PYTHON &&
                       (editor.GetStyleAt(before) & kStyleCompareMask) == kPythonOperatorStyle;
    if (!colon && !IsBraceCharacter(ch)) return;
    brace = before;
    if (!colon) {
        match = BraceMatch(editor, brace);
        return;
    }
    const Position lastLine = editor.GetLastChild(editor.LineFromPosition(brace), -1);
    match = editor.GetLineEndPosition(lastLine);
}

void HighlightBraces(CMFCScintilla& editor) {
    Position brace = -1;
    Position match = -1;
    FindMatchingBrace(editor, brace, match);
    if (brace >= 0 && match < 0) {
        editor.Call(Sci::SCI_BRACEBADLIGHT, static_cast<uintptr_t>(brace));
        SetHighlightGuide(editor, 0);
        return;
    }
    editor.Call(Sci::SCI_BRACEHIGHLIGHT, static_cast<uintptr_t>(brace), match);
    const Position caret = editor.GetCurrentPos();
    Position columnA = editor.GetColumn(brace >= 0 ? brace : caret);
    Position columnB = editor.GetColumn(match >= 0 ? match : caret);
    if (brace >= 0 && editor.GetCharAt(brace) == kColon) {
        const Position line = editor.LineFromPosition(brace);
        columnA = IndentEndColumn(editor, line);
        const Position step = editor.Call(Sci::SCI_GETINDENT);
        const Position columnNext = IndentEndColumn(editor, line + 1);
        if (columnNext - step > 1) columnA = columnNext - step;
        if (columnB == 0) columnB = columnA;
    }
    SetHighlightGuide(editor, std::min(columnA, columnB));
}

}  // namespace editing
