#pragma once
// UTF-8: the one lead-byte table and classifier of the program and its libraries, and the forms
// the decoder and the encoder share.
//
// Besides well-formed text, two ill-formed forms carry what a Unicode file may hold beyond it, so
// that loading and saving gives back the same bytes: a lone surrogate keeps its 3-byte form
// (ED A0..BF xx), and a lone byte left at the end of a file travels as itself when it is 80 to FF
// or as the overlong pair C0/C1 xx when it is below 80. Neither form is produced for valid text.
#include <array>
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

// The lead-byte table: the length of the well-formed sequence each byte begins (1 for ASCII, 2 to
// 4 for C2 to F4), 0 for a continuation byte and for the bytes that begin none (C0, C1, F5 to FF).
// Defined in Utf8.cpp: an inline variable would be a unique symbol that keeps a component library
// that uses it from ever unloading.
extern const std::array<uint8_t, 256> kLeadLength;

// The second byte's range after a lead, which excludes overlong forms, surrogates and values past
// U+10FFFF; withSurrogates lets ED A0..BF through (the lone-surrogate form above).
inline bool IsValidSecond(uint8_t lead, uint8_t second, bool withSurrogates = false) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return withSurrogates ? IsContinuation(second) : second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return IsContinuation(second);
    }
}

enum class Form { Valid, Incomplete, Invalid };

struct FormClass {
    Form kind;
    // Valid: the sequence's length. Incomplete: the bytes there are (a start that more bytes may
    // finish). Invalid: the ill-formed part that stands for one character (at least 1 byte).
    size_t length;
};

// The classifier: what the bytes at text (available > 0 of them) begin.
inline FormClass Classify(const uint8_t* text, size_t available, bool withSurrogates = false) {
    const size_t length = kLeadLength[text[0]];
    if (length == 0) return {Form::Invalid, 1};
    if (length == 1) return {Form::Valid, 1};
    if (available < 2) return {Form::Incomplete, available};
    if (!IsValidSecond(text[0], text[1], withSurrogates)) return {Form::Invalid, 1};
    for (size_t i = 2; i < length; ++i) {
        if (i >= available) return {Form::Incomplete, available};
        if (!IsContinuation(text[i])) return {Form::Invalid, i};
    }
    return {Form::Valid, length};
}

inline FormClass Classify(const char* text, size_t available) {
    return Classify(reinterpret_cast<const uint8_t*>(text), available);
}

// The length of the first n bytes without a sequence that they end in the middle of: where text
// that more bytes will follow may be cut.
inline size_t CompleteLength(const uint8_t* text, size_t n) {
    for (size_t back = 1; back <= kMaxSequence && back <= n; ++back) {
        const uint8_t byte = text[n - back];
        if (IsContinuation(byte)) continue;
        return kLeadLength[byte] > back ? n - back : n;
    }
    return n;
}

inline size_t CompleteLength(const char* text, size_t n) {
    return CompleteLength(reinterpret_cast<const uint8_t*>(text), n);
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
