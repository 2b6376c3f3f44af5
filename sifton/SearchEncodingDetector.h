#pragma once
// Decides how a searched file is encoded, with the search's own numbering, from the raw bytes at
// its start: the byte-order-mark test, then the UTF-16 test, then the UTF-8 test of the shared
// detector, each on a sample taken afresh from offset 0 (no CR LF folding, no end at 0x1A, no NUL
// test).
#include <cstddef>
#include <cstdint>
#include <span>

namespace sifton {

enum SearchEncoding : int32_t {
    SEARCH_ENCODING_ANSI = 0,
    SEARCH_ENCODING_SCSU = 2,
    SEARCH_ENCODING_BOCU1 = 3,
    SEARCH_ENCODING_UTFEBCDIC = 4,
    SEARCH_ENCODING_UTF7 = 5,
    SEARCH_ENCODING_UTF8 = 6,
    SEARCH_ENCODING_UTF16LE = 7,
    SEARCH_ENCODING_UTF16BE = 8,
    SEARCH_ENCODING_UTF32LE = 9,
    SEARCH_ENCODING_UTF32BE = 10,
};

class CSearchEncodingDetector {
public:
    static constexpr size_t DETECT_SAMPLE_SIZE = 1024;

    // head holds the file's first bytes: at least DETECT_SAMPLE_SIZE of them, or the whole file.
    // bomLength gets the number of bytes where reading of text begins.
    SearchEncoding Detect(std::span<const uint8_t> head, int* bomLength);
    SearchEncoding GetResult() const { return m_encoding; }

    // The name that goes with the lines to the matchers; empty for the encodings read as UTF-16
    // without being UTF-16.
    static const char16_t* EncodingName(SearchEncoding encoding);
    // ANSI and UTF-8 go through the 8-bit reader, every other encoding through the 16-bit one.
    static bool IsReadAs8Bit(SearchEncoding encoding);

private:
    SearchEncoding m_encoding = SEARCH_ENCODING_ANSI;
};

}  // namespace sifton
