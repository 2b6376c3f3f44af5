#pragma once
// A fast scan of a file's raw 8-bit text for the places where a hit may lie, so that only the lines
// holding them are decoded and searched exactly. It is sound, never exact: every line that holds a
// hit holds a place it reports. The needle is the search's literal in UTF-8; with the non-ASCII
// escape (needed where the engine compares units by their low byte) every byte from 0x80 up is a
// place too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sifton {

class CRegExp;

class CBytePrefilter {
public:
    // One byte of the needle: itself, or with fold both cases of an ASCII letter (value in lower case).
    struct NeedleByte {
        uint8_t value;
        bool fold;
    };

    CBytePrefilter(std::vector<NeedleByte> needle, bool nonAsciiEscape);

    // For the plain search; none when the pattern's units have no exact UTF-8 form (U+FFFD, lone
    // surrogates) or the pattern is empty.
    static std::unique_ptr<CBytePrefilter> ForText(std::u16string_view pattern, bool caseSensitive);
    // For the plain search in UTF-16 text, scanned as the bytes of its (little-endian) units; a
    // place at an odd byte stands for the unit that holds it.
    static std::unique_ptr<CBytePrefilter> ForUtf16Text(std::u16string_view pattern, bool caseSensitive);
    // For a compiled expression: its longest run of items that every match must hold; none when
    // it has no such run.
    static std::unique_ptr<CBytePrefilter> ForRegExp(const CRegExp& expression);

    // The first place in [from, end): the start of a needle that ends by end, or (with the escape)
    // a byte from 0x80 up; end when there is none.
    size_t Find(const uint8_t* data, size_t from, size_t end) const;
    // The reader turns NUL bytes into "." before searching; a needle with "." must see that.
    bool NeedsNulAsDot() const { return m_needsNulAsDot; }
    size_t NeedleLength() const { return m_value.size(); }

private:
    bool Verify(const uint8_t* at) const;
    size_t FindScalar(const uint8_t* data, size_t from, size_t end) const;
    size_t FindSse2(const uint8_t* data, size_t from, size_t end) const;
    size_t FindAvx2(const uint8_t* data, size_t from, size_t end) const;
    // A place in a candidate mask: the position of a non-ASCII byte, or a verified needle start.
    bool IsPlace(const uint8_t* data, size_t position, size_t end) const;

    std::vector<uint8_t> m_value;
    std::vector<uint8_t> m_foldBits;
    bool m_nonAsciiEscape;
    bool m_needsNulAsDot;
    // The two needle positions compared first.
    size_t m_rare1 = 0;
    size_t m_rare2 = 0;
    bool m_useAvx2 = false;
};

}  // namespace sifton
