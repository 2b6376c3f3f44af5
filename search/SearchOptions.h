#pragma once
// The search options of a find, mark or replace request, as the Find and Replace dialogs offer them.

struct SearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool regularExpression = false;
    bool searchUp = false;
    // The default is a plain search down that wraps at the end, as Find Next of the find box does.
    bool wrapAround = true;
    // Replace All in the selected lines only.
    bool inSelection = false;
};

// The Hex Find dialog's own set.
struct HexSearchOptions {
    bool searchUp = false;
    bool matchCase = false;
    // Searches for the text's bytes rather than for the hexadecimal numbers it spells.
    bool searchAsText = false;
};
