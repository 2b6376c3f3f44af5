/*
 * Replaces matches within a range and builds the blank and tab conversions on that. The
 * component's target carries the state: a search sets it to the match, ReplaceAllInRange reads its
 * bounds, and ReplaceTarget overwrites it. Searches use the editor's current search flags, so
 * these must be set before ReplaceAllInRange is called; the conversions set their own.
 */
#include "text/editing/ReplaceAll.h"

#include <algorithm>
#include <string>

#include "text/editing/UndoGroup.h"

namespace editing {
namespace {

using Position = CMFCScintilla::Position;

constexpr Position NOT_FOUND = -1;
constexpr std::string_view kTrimPattern = "[ \t]+$";
constexpr std::string_view kTab = "\t";
// With expressions on, "^" alone stands for the start of the range, so its first line is reached.
constexpr std::string_view kLineStart = "^";

// The component reads a pointer even for an empty text.
const char* Data(std::string_view text) {
    return text.empty() ? "" : text.data();
}

Position SearchRange(CMFCScintilla& editor, std::string_view text, Position from, Position to) {
    editor.SetTargetStart(from);
    editor.SetTargetEnd(to);
    return editor.SearchInTarget(Data(text), static_cast<Position>(text.size()));
}

// An empty match at the end of a range lies on the line after it, unless the range ends the text.
bool InRange(CMFCScintilla& editor, Position found, Position rangeEnd) {
    return found != NOT_FOUND && (found < rangeEnd || (found == rangeEnd && rangeEnd == editor.GetLength()));
}

Position FirstMatch(CMFCScintilla& editor, std::string_view text, Position start, Position end) {
    const bool expression =
        (editor.Call(QsciScintillaBase::SCI_GETSEARCHFLAGS) & QsciScintillaBase::SCFIND_REGEXP) != 0;
    if (!expression || text != kLineStart) return SearchRange(editor, text, start, end);
    // An empty target at the start stands in for a found match, and the replacement goes in there.
    editor.SetTargetStart(start);
    editor.SetTargetEnd(start);
    return start;
}

void SetPlainFlags(CMFCScintilla& editor, bool regularExpression) {
    editor.SetSearchFlags(regularExpression ? QsciScintillaBase::SCFIND_REGEXP : 0);
}

void ReplaceAllKeepingLine(CMFCScintilla& editor, std::string_view text, std::string_view replacement,
                           bool regularExpressionReplace) {
    const Position line = editor.GetCurrentLine();
    if (!editor.GetReadOnly()) {
        const ReplaceAllResult result =
            ReplaceAllInRange(editor, text, replacement, 0, editor.GetLength(), regularExpressionReplace);
        if (result.count > 0) editor.SetSel(result.next, result.next);
    }
    // Runs for a read-only text too; the line number was taken before the replacing, which moves
    // the caret.
    editor.GotoLine(line, true);
}

}  // namespace

// Returns the length put in, which for an expression can differ from the replacement's own length
// because group references are expanded.
Position ReplaceTarget(CMFCScintilla& editor, std::string_view replacement, bool regularExpressionReplace) {
    const auto length = static_cast<Position>(replacement.size());
    return regularExpressionReplace ? editor.ReplaceTargetRE(Data(replacement), length)
                                    : editor.ReplaceTarget(Data(replacement), length);
}

ReplaceAllResult ReplaceAllInRange(CMFCScintilla& editor, std::string_view text, std::string_view replacement,
                                   Position start, Position end, bool regularExpressionReplace) {
    ReplaceAllResult result{0, end, start};
    if (!InRange(editor, FirstMatch(editor, text, start, end), end)) return result;
    // Opened after the first match, so a search that finds nothing creates no undo group.
    const UndoGroup undo(editor);
    for (;;) {
        const Position matchStart = editor.GetTargetStart();
        // Must be measured before the replacement changes the target.
        const Position matched = editor.GetTargetEnd() - matchStart;
        const Position replaced = ReplaceTarget(editor, replacement, regularExpressionReplace);
        // The range end follows the text. In a range ending at 10, a one-byte match at 2 replaced
        // by four bytes moves the end to 13, and the search goes on from 6.
        result.rangeEnd += replaced - matched;
        result.next = matchStart + replaced;
        // Step past an empty match once, so that it is neither replaced again nor a line skipped.
        if (matched == 0) result.next = editor.PositionAfter(result.next);
        ++result.count;
        // Reaching the range end stops the loop, also after an empty match at the end of the text,
        // where there is nothing left to step over.
        if (result.next >= result.rangeEnd ||
            !InRange(editor, SearchRange(editor, text, result.next, result.rangeEnd), result.rangeEnd))
            break;
    }
    return result;
}

void SpacesToTabs(CMFCScintilla& editor, int tabWidth) {
    // A width of 0 would search for an empty text.
    if (tabWidth < 1) return;
    SetPlainFlags(editor, false);
    // Matches are taken left to right without regard to tab stops: at width 4, six blanks become a
    // tab and two blanks.
    ReplaceAllKeepingLine(editor, std::string(static_cast<size_t>(tabWidth), ' '), kTab, false);
}

void TabsToSpaces(CMFCScintilla& editor, int tabWidth) {
    // A width of 0 would delete the tabs instead of expanding them.
    if (tabWidth < 1) return;
    SetPlainFlags(editor, false);
    ReplaceAllKeepingLine(editor, kTab, std::string(static_cast<size_t>(tabWidth), ' '), false);
}

void TrimTrailingSpaces(CMFCScintilla& editor) {
    SetPlainFlags(editor, true);
    ReplaceAllKeepingLine(editor, kTrimPattern, {}, true);
}

void GoToLine(CMFCScintilla& editor, int64_t number) {
    const Position last = std::max<Position>(editor.GetLineCount() - 1, 0);
    // Numbers count from 1 and are clamped: 0 goes to the first line, 500 in a text of 20 lines to
    // index 19.
    const Position line = std::clamp<Position>(static_cast<Position>(number) - 1, 0, last);
    editor.GotoLine(line, false);
}

}  // namespace editing
