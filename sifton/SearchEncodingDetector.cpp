/*
 * Works out a file's encoding from at most its first 1024 bytes. Detect looks for a byte order
 * mark, then makes a fast check for plain ASCII, and after that asks the shared UTF-16 and UTF-8
 * tests; the result is also kept for GetResult. In the answers of the mark and UTF-16 tests ANSI
 * stands for "nothing found", which is what lets the next step run.
 */
#include "sifton/SearchEncodingDetector.h"

#include <algorithm>
#include <cstring>

#include "codec/EncodingDetector.h"

namespace sifton {
namespace {

SearchEncoding FromTextEncoding(TextEncoding encoding) {
    switch (encoding) {
        case ENCODING_UTF8:
            return SEARCH_ENCODING_UTF8;
        case ENCODING_UTF16LE:
            return SEARCH_ENCODING_UTF16LE;
        case ENCODING_UTF16BE:
            return SEARCH_ENCODING_UTF16BE;
        case ENCODING_UTF32LE:
            return SEARCH_ENCODING_UTF32LE;
        case ENCODING_UTF32BE:
            return SEARCH_ENCODING_UTF32BE;
        case ENCODING_SCSU:
            return SEARCH_ENCODING_SCSU;
        case ENCODING_BOCU1:
            return SEARCH_ENCODING_BOCU1;
        case ENCODING_UTF7:
            return SEARCH_ENCODING_UTF7;
        case ENCODING_UTFEBCDIC:
            return SEARCH_ENCODING_UTFEBCDIC;
        // ENCODING_ANSI and any value without a counterpart above end up here.
        default:
            return SEARCH_ENCODING_ANSI;
    }
}

constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t kLowBits = 0x0101010101010101ull;

// Seven-bit text without NUL: both odd and even bytes are non-zero (not UTF-16) and no sequence
// is longer than one byte (not UTF-8), so the shared tests would give ANSI. Most files are such.
bool IsAsciiWithoutNul(const uint8_t* sample, size_t n) {
    size_t i = 0;
    for (uint64_t word; i + sizeof word <= n; i += sizeof word) {
        // The sample may start at any address, so the word is copied instead of being read through
        // a cast pointer.
        std::memcpy(&word, sample + i, sizeof word);
        // The first part finds a byte of 0x80 or more, the second a zero byte: 0x00 less 1 is
        // 0xFF, whose high bit survives the & with ~0x00, while 0x41 gives 0x40 & 0xBE, which is
        // 0.
        if ((word & kHighBits) || ((word - kLowBits) & ~word & kHighBits)) return false;
    }
    for (; i < n; ++i)
        if (sample[i] == 0 || sample[i] >= 0x80) return false;
    return true;
}

}  // namespace

SearchEncoding CSearchEncodingDetector::Detect(std::span<const uint8_t> head, int* bomLength) {
    const size_t n = std::min(head.size(), DETECT_SAMPLE_SIZE);
    *bomLength = 0;
    const TextEncoding marked = CEncodingDetector::TestByteOrderMark(head.data(), n, bomLength);
    if (marked != ENCODING_ANSI) {
        m_encoding = FromTextEncoding(marked);
        return m_encoding;
    }
    *bomLength = 0;
    // An empty or one-byte sample skips the shortcut and is left to the shared tests.
    if (n >= 2 && IsAsciiWithoutNul(head.data(), n)) {
        m_encoding = SEARCH_ENCODING_ANSI;
        return m_encoding;
    }
    m_encoding = FromTextEncoding(CEncodingDetector::TestUtf16(head.data(), n));
    if (m_encoding == SEARCH_ENCODING_ANSI && CEncodingDetector::TestUtf8(head.data(), n))
        m_encoding = SEARCH_ENCODING_UTF8;
    return m_encoding;
}

const char16_t* CSearchEncodingDetector::EncodingName(SearchEncoding encoding) {
    switch (encoding) {
        case SEARCH_ENCODING_ANSI:
            return u"ANSI";
        case SEARCH_ENCODING_UTF7:
            return u"UTF7";
        case SEARCH_ENCODING_UTF8:
            return u"UTF-8";
        case SEARCH_ENCODING_UTF16LE:
            return u"UTF-16LE";
        case SEARCH_ENCODING_UTF16BE:
            return u"UTF-16BE";
        // The name is never null: SCSU, for one, gets an empty string.
        default:
            return u"";
    }
}

bool CSearchEncodingDetector::IsReadAs8Bit(SearchEncoding encoding) {
    return encoding == SEARCH_ENCODING_ANSI || encoding == SEARCH_ENCODING_UTF8;
}

}  // namespace sifton
