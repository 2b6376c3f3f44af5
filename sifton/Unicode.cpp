/*
 * Converts between UTF-8 and UTF-16. Decoding tries sixteen ASCII bytes at once where SSE2 exists,
 * then eight, then one, and hands anything else to DecodeSequence, which replaces what is
 * ill-formed. Encoding joins each surrogate pair into one code point before writing it.
 */
#include "sifton/Unicode.h"
#include "codec/Utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sifton {
namespace {

constexpr uint8_t kAsciiLimit = 0x80;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint32_t kFirstSupplementary = 0x10000;
[[maybe_unused]] constexpr size_t kWideStep = 16;

// Decodes one non-ASCII sequence at bytes[i]; returns the bytes it took (at least 1). An ill-formed
// part, or one cut off by the end, becomes one replacement character.
size_t DecodeSequence(const uint8_t* bytes, size_t i, size_t n, char16_t*& out) {
    const utf8::FormClass form = utf8::Classify(bytes + i, n - i);
    if (form.kind != utf8::Form::Valid) {
        *out++ = kReplacementCharacter;
        return form.length;
    }
    // The mask clears the length marker: a three-byte form keeps 4 bits, so E2 82 AC gives 2, then
    // 0x82, then 0x20AC.
    uint32_t code = bytes[i] & (0xFF >> (form.length + 1));
    for (size_t k = 1; k < form.length; ++k) code = (code << 6) | (bytes[i + k] & 0x3F);
    if (code < kFirstSupplementary) {
        *out++ = static_cast<char16_t>(code);
    } else {
        // U+1F600 leaves 0xF600, whose upper and lower ten bits make D83D and DE00.
        code -= kFirstSupplementary;
        *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return form.length;
}

void AppendUtf8(uint32_t code, std::string& out) {
    char form[utf8::kMaxSequence];
    out.append(form, utf8::Encode(code, form));
}

}  // namespace

size_t DecodeUtf8(const uint8_t* bytes, size_t n, char16_t* out) {
    char16_t* const begin = out;
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes widen to sixteen units at once.
        if (i + kWideStep <= n) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
            // A set bit marks a byte of 0x80 or more. The narrower steps below then take the ASCII
            // bytes in front of it.
            if (_mm_movemask_epi8(chunk) == 0) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(chunk, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kWideStep / 2),
                                 _mm_unpackhi_epi8(chunk, zero));
                out += kWideStep;
                i += kWideStep;
                continue;
            }
        }
#endif
        uint64_t word;
        // The memcpy reads eight bytes at any alignment, and the mask tests all their top bits
        // whatever the byte order.
        if (i + sizeof word <= n && (std::memcpy(&word, bytes + i, sizeof word), (word & kHighBits) == 0)) {
            for (size_t k = 0; k < sizeof word; ++k) *out++ = bytes[i + k];
            i += sizeof word;
            continue;
        }
        if (bytes[i] < kAsciiLimit) {
            *out++ = bytes[i++];
            continue;
        }
        i += DecodeSequence(bytes, i, n, out);
    }
    return static_cast<size_t>(out - begin);
}

std::u16string Utf8ToUtf16(std::string_view text) {
    // One unit for each byte is enough, since even a four-byte form gives only two; the resize
    // cuts off the rest.
    std::u16string result(text.size(), u'\0');
    result.resize(DecodeUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size(), result.data()));
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A pair needs both halves in order. A high half at the end of the text or before any
        // other unit falls through to the replacement.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(kFirstSupplementary + ((unit - 0xD800u) << 10) + (text[i + 1] - 0xDC00u), result);
            ++i;
            continue;
        }
        AppendUtf8(IsSurrogate(unit) ? kReplacementCharacter : unit, result);
    }
    return result;
}

}  // namespace sifton
