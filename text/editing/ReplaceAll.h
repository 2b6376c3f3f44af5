#pragma once
// Replacing every match of a text in a range of the component, with its current search flags, as
// one undo step: the loop that Replace All and the blank conversions share.
#include <string_view>

#include "text/core/MFCScintilla.h"

namespace editing {

struct ReplaceAllResult {
    CMFCScintilla::Position count = 0;
    CMFCScintilla::Position rangeEnd = 0;  // where the range ends after the replacements
    CMFCScintilla::Position next = 0;      // just after the last replacement
};

// Replaces the target with the replacement (with expressions, its tagged parts filled in);
// returns the length put in.
CMFCScintilla::Position ReplaceTarget(CMFCScintilla& editor, std::string_view replacement,
                                      bool regularExpressionReplace);

// Searches [start, end) for text (with expressions on, "^" alone matches the range's start) and
// replaces each match; an empty match is stepped past, so no line is skipped or done twice.
ReplaceAllResult ReplaceAllInRange(CMFCScintilla& editor, std::string_view text, std::string_view replacement,
                                   CMFCScintilla::Position start, CMFCScintilla::Position end,
                                   bool regularExpressionReplace);

// Format > Spaces to Tabs, Tabs to Spaces and Trim Trailing Spaces over the whole text, the caret
// kept on its line; a read-only text is left alone. A width below 1 does nothing.
void SpacesToTabs(CMFCScintilla& editor, int tabWidth);
void TabsToSpaces(CMFCScintilla& editor, int tabWidth);
void TrimTrailingSpaces(CMFCScintilla& editor);

// Search > Go To Line: the caret to the start of a line counted from 1; numbers outside the text go
// to its first or last line.
void GoToLine(CMFCScintilla& editor, int64_t number);

}  // namespace editing
