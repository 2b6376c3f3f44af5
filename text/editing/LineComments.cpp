/*
 * Adds or removes a line comment token on the selected lines. CommentOrUncomment works out the
 * lines, lets CommentLine edit them one by one from the top inside one undo group, and sums the
 * returned shifts to place the selection afterwards.
 */
#include "text/editing/LineComments.h"

#include <QByteArray>

#include "text/editing/UndoGroup.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;
using Sci = QsciScintillaBase;

bool IsTooLong(const CMFCScintilla& editor, Position start, Position end) {
    // A character takes at least one byte, so a line under 1000 bytes needs no counting. 1200
    // bytes of two-byte characters are 600 characters and pass.
    if (end - start < COMMENT_MAX_LINE_CHARACTERS) return false;
    const Position characters = editor.Call(Sci::SCI_COUNTCHARACTERS, static_cast<uintptr_t>(start), end);
    return characters >= COMMENT_MAX_LINE_CHARACTERS;
}

bool StartsWith(const CMFCScintilla& editor, Position start, Position end, const QByteArray& text) {
    const auto length = static_cast<Position>(text.size());
    if (end - start < length) return false;
    QByteArray head(static_cast<qsizetype>(length) + 1, '\0');
    editor.GetTextRange(start, start + length, head.data());
    head.chop(1);
    return head == text;
}

// Inserts or removes the token on one line; returns how far the end of the selection moves.
Position CommentLine(CMFCScintilla& editor, Position line, const QByteArray& token, const QByteArray& prefix,
                     bool add) {
    // Looked up for each line in turn, since edits on earlier lines have shifted the positions.
    const Position start = editor.PositionFromLine(line);
    const Position end = editor.GetLineEndPosition(line);
    if (IsTooLong(editor, start, end)) return 0;
    if (add) {
        editor.CallPtr(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(start), prefix.constData());
        return prefix.size();
    }
    if (!StartsWith(editor, start, end, token)) return 0;
    // With the token "//", "// x" loses three bytes and "//x" two.
    const Position removed = StartsWith(editor, start, end, prefix) ? prefix.size() : token.size();
    editor.Call(Sci::SCI_DELETERANGE, static_cast<uintptr_t>(start), removed);
    return -removed;
}

void CommentOrUncomment(CMFCScintilla& editor, const QString& tokenText, bool add) {
    const QByteArray token = tokenText.toUtf8();
    // A read-only text would keep its lines while the selection moved as if they had changed.
    if (token.isEmpty() || editor.GetReadOnly()) return;
    const QByteArray prefix = token + ' ';
    Position start = editor.GetSelectionStart();
    Position end = editor.GetSelectionEnd();
    const bool caretFirst = editor.GetCurrentPos() < end;
    const Position firstLine = editor.LineFromPosition(start);
    Position lastLine = editor.LineFromPosition(end);
    const Position firstStart = editor.PositionFromLine(firstLine);
    // A selection ending at the very start of a line does not include that line.
    if (lastLine > firstLine && end == editor.PositionFromLine(lastLine)) --lastLine;

    UndoGroup undo(editor);
    for (Position line = firstLine; line <= lastLine; ++line) {
        const Position moved = CommentLine(editor, line, token, prefix, add);
        end += moved;
        if (line == firstLine && moved < 0) start += moved;
    }
    if (start < firstStart) {
        // Start lay inside the removed token and would land on the line before. With the line at
        // 100 and a lone caret at 101, removing "// " puts both ends at 98, and 98 >= 97 brings
        // both back to 100. A selection of 101 to 104 ends as 98 to 101, so only its start is
        // raised.
        if (start >= end - token.size() + 1) end = firstStart;
        start = firstStart;
    }
    if (caretFirst) {
        // GotoPos puts anchor and caret at the end; SetCurrentPos then moves the caret alone.
        editor.GotoPos(end);
        editor.SetCurrentPos(start);
    } else {
        editor.SetSel(start, end);
    }
}

}  // namespace

void CommentLines(CMFCScintilla& editor, const QString& token) {
    CommentOrUncomment(editor, token, true);
}

void UncommentLines(CMFCScintilla& editor, const QString& token) {
    CommentOrUncomment(editor, token, false);
}

}  // namespace editing
