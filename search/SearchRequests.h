#pragma once
// The view's half of the main frame's search routing: a find, mark or replace request applied to
// the active text view's search, with the message the user is shown.
#include <QString>
#include <cstdint>

#include "search/SearchOptions.h"

class CTextViewSearch;

namespace search {

// "The search text was not found" when nothing matches.
void FindInView(CTextViewSearch& view, const QString& text, const SearchOptions& options);
void MarkAllInView(CTextViewSearch& view, const QString& text, const SearchOptions& options);
// Replace All reports its count and returns -1; Replace returns the position for the next call.
intptr_t ReplaceInView(CTextViewSearch& view, const QString& text, const QString& replacement,
                       const SearchOptions& options, bool replaceAll, intptr_t position);
// The view's Find Next (down, wrapping) and Find Previous (up, no wrap) with the find box's text:
// a plain search; an empty text does nothing.
void FindFromFindBox(CTextViewSearch& view, const QString& text, bool searchUp);

}  // namespace search
