#pragma once
// The character tests that the plain search and the expression engine share.
#include <cstdint>

namespace sifton {

inline constexpr char16_t kLineFeed = u'\n';

// Only A to Z fold; every other unit, accented letters included, compares unchanged.
inline char16_t LowerAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

inline bool IsAsciiLetter(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// The other case of a letter A to Z or a to z; any other unit as it is.
inline char16_t OtherCase(char16_t unit) {
    if (unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + (u'a' - u'A'));
    if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - (u'a' - u'A'));
    return unit;
}

// White space as a wide-character classification sees it: the Unicode White_Space units.
bool IsWideSpace(char16_t unit);

// The delimiters of the plain search's whole-word test.
bool IsWordDelimiter(char16_t unit);

}  // namespace sifton
