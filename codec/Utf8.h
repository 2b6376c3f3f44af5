#pragma once
// UTF-8 forms shared by the decoder and the encoder.
//
// Besides well-formed text, two ill-formed forms carry what a Unicode file may hold beyond it, so
// that loading and saving gives back the same bytes: a lone surrogate keeps its 3-byte form
// (ED A0..BF xx), and a lone byte left at the end of a file travels as itself when it is 80 to FF
// or as the overlong pair C0/C1 xx when it is below 80. Neither form is produced for valid text.
#include <cstddef>
#include <cstdint>

namespace utf8 {

inline constexpr size_t kMaxSequence = 4;
inline constexpr uint32_t kReplacementCharacter = 0xFFFD;
inline constexpr uint32_t kHighSurrogateFirst = 0xD800;
inline constexpr uint32_t kLowSurrogateFirst = 0xDC00;
inline constexpr uint32_t kSurrogateLast = 0xDFFF;
inline constexpr uint32_t kFirstSupplementary = 0x10000;
inline constexpr uint32_t kLastCodePoint = 0x10FFFF;

inline bool IsHighSurrogate(uint32_t u) {
    return u >= kHighSurrogateFirst && u < kLowSurrogateFirst;
}
inline bool IsLowSurrogate(uint32_t u) {
    return u >= kLowSurrogateFirst && u <= kSurrogateLast;
}
inline bool IsScalarValue(uint32_t u) {
    return u <= kLastCodePoint && !(u >= kHighSurrogateFirst && u <= kSurrogateLast);
}
inline bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

inline uint32_t CombineSurrogates(uint32_t high, uint32_t low) {
    return kFirstSupplementary + ((high - kHighSurrogateFirst) << 10) + (low - kLowSurrogateFirst);
}

// Writes the form of a code point below 0x110000 (surrogates included); returns its length.
inline size_t Encode(uint32_t u, char* out) {
    auto put = [out](size_t i, uint32_t v) { out[i] = static_cast<char>(v); };
    if (u < 0x80) {
        put(0, u);
        return 1;
    }
    if (u < 0x800) {
        put(0, 0xC0 | (u >> 6));
        put(1, 0x80 | (u & 0x3F));
        return 2;
    }
    if (u < kFirstSupplementary) {
        put(0, 0xE0 | (u >> 12));
        put(1, 0x80 | ((u >> 6) & 0x3F));
        put(2, 0x80 | (u & 0x3F));
        return 3;
    }
    put(0, 0xF0 | (u >> 18));
    put(1, 0x80 | ((u >> 12) & 0x3F));
    put(2, 0x80 | ((u >> 6) & 0x3F));
    put(3, 0x80 | (u & 0x3F));
    return 4;
}

inline constexpr uint8_t kLoneByteLeadLow = 0xC0;
inline constexpr uint8_t kLoneByteLeadHigh = 0xC1;

inline size_t EncodeLoneByte(uint8_t byte, char* out) {
    if (byte >= 0x80) {
        out[0] = static_cast<char>(byte);
        return 1;
    }
    out[0] = static_cast<char>(0xC0 | (byte >> 6));
    out[1] = static_cast<char>(0x80 | (byte & 0x3F));
    return 2;
}

}  // namespace utf8
