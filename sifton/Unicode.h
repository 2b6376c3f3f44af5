#pragma once
// Conversions between the UTF-8 of file contents and paths and the UTF-16 the search works in.
// Ill-formed input becomes U+FFFD: each maximal ill-formed subpart of UTF-8 gives one, and so does
// a lone surrogate on the way to UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sifton {

inline constexpr char16_t kReplacementCharacter = 0xFFFD;

// Writes at most n units to out (one byte never gives more than one unit); returns their number.
size_t DecodeUtf8(const uint8_t* bytes, size_t n, char16_t* out);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

inline bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace sifton
