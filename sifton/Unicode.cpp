#include "sifton/Unicode.h"

#include <cstring>

namespace sifton {
namespace {

constexpr uint8_t kAsciiLimit = 0x80;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint32_t kFirstSupplementary = 0x10000;

bool IsContinuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts and the range its second byte must lie in;
// length 0 for a byte that starts no well-formed sequence.
struct LeadInfo {
    int length;
    uint8_t low;
    uint8_t high;
};

LeadInfo InfoOfLead(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Decodes one non-ASCII sequence at bytes[i]; returns the bytes it took (at least 1).
size_t DecodeSequence(const uint8_t* bytes, size_t i, size_t n, char16_t*& out) {
    const LeadInfo info = InfoOfLead(bytes[i]);
    if (info.length == 0 || i + 1 >= n || bytes[i + 1] < info.low || bytes[i + 1] > info.high) {
        *out++ = kReplacementCharacter;
        return 1;
    }
    uint32_t code = bytes[i] & (0xFF >> (info.length + 1));
    code = (code << 6) | (bytes[i + 1] & 0x3F);
    for (int k = 2; k < info.length; ++k) {
        if (i + k >= n || !IsContinuation(bytes[i + k])) {
            *out++ = kReplacementCharacter;
            return static_cast<size_t>(k);
        }
        code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (code < kFirstSupplementary) {
        *out++ = static_cast<char16_t>(code);
    } else {
        code -= kFirstSupplementary;
        *out++ = static_cast<char16_t>(0xD800 + (code >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
    return static_cast<size_t>(info.length);
}

void AppendUtf8(uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < kFirstSupplementary) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

size_t DecodeUtf8(const uint8_t* bytes, size_t n, char16_t* out) {
    char16_t* const begin = out;
    size_t i = 0;
    while (i < n) {
        uint64_t word;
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
    std::u16string result(text.size(), u'\0');
    result.resize(DecodeUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size(), result.data()));
    return result;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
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
