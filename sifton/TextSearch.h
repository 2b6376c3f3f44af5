#pragma once
// Finds the find text in one UTF-16 line for the plain search: a Horspool scan over a skip table
// indexed by the low byte of the lower-cased unit, with optional case folding (A to Z only) and an
// optional whole-word test.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace sifton {

class CTextSearch {
public:
    CTextSearch(bool caseSensitive, bool wholeWords)
        : m_bCaseSensitive(caseSensitive), m_bWholeWords(wholeWords) {}

    void SetPattern(std::u16string_view pattern);
    // Offset of the next hit relative to start, or -1. An empty pattern finds nothing. With whole
    // words on, the first occurrence that fails the test ends the search of the line.
    int32_t Search(const char16_t* line, int32_t n, int32_t start) const;
    int32_t GetPatternLength() const { return static_cast<int32_t>(m_pattern.size()); }

private:
    static constexpr size_t kSkipTableSize = 256;

    bool Equal(char16_t a, char16_t b) const;
    bool PassesWordTest(const char16_t* line, int32_t n, int32_t hit) const;

    bool m_bCaseSensitive;
    bool m_bWholeWords;
    std::u16string m_pattern;
    std::array<int32_t, kSkipTableSize> m_skip{};
};

}  // namespace sifton
