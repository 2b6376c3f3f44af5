#pragma once
// The search engine of a text view, over the view's editing component: find, replace, replace all,
// bookmark all matches, tab and space conversions, trimming trailing blanks and going to a line.
// Texts are bytes in the component's encoding (UTF-8); positions are byte offsets.
#include <cstdint>
#include <string_view>

#include "search/SearchOptions.h"
#include "text/core/MFCScintilla.h"

class CTextViewSearch {
public:
    using Position = CMFCScintilla::Position;
    static constexpr Position NOT_FOUND = -1;
    // ReplaceAll in the selection with nothing selected.
    static constexpr Position NOTHING_SELECTED = -2;

    explicit CTextViewSearch(CMFCScintilla* editor) : m_editor(editor) {}

    // Match case, whole word and regular expression of the options become the component's flags;
    // they stay with it until the next call, and the other operations use them.
    void SetSearchFlags(const SearchOptions& options);
    // Selects the match and returns its start, or NOT_FOUND with the selection unchanged.
    Position FindText(std::string_view text, bool searchUp, bool wrapAround);
    // With a position from the previous call, replaces the selection when it is exactly a match;
    // then finds the next match. A read-only text is only searched.
    Position ReplaceNext(std::string_view text, std::string_view replacement, bool regularExpressionReplace,
                         Position position);
    // The number of replacements, as one undo step; NOTHING_SELECTED when asked for the selected
    // lines with nothing selected; 0 for a read-only text.
    Position ReplaceAll(std::string_view text, std::string_view replacement, bool inSelection,
                        bool regularExpressionReplace);
    // Toggles the bookmark of every line that holds a match: 1, or 0 when the text does not occur.
    int BookmarkAll(std::string_view text);

    void SpacesToTabs(int tabWidth);
    void TabsToSpaces(int tabWidth);
    void TrimTrailingSpaces();
    // Moves the caret to the start of a line counted from 1; numbers outside the text go to its
    // first or last line.
    void GoToLine(int64_t number);

private:
    // Searches [from, to) (backwards when from > to); the match is then the target.
    Position SearchRange(std::string_view text, Position from, Position to);
    bool SelectionIsMatch(std::string_view text);
    void SelectMatch();
    void ToggleBookmark(Position line);

    CMFCScintilla* m_editor;
};
