/*
 * Finds a pattern by comparing it from its last unit backwards and, where it fails, jumping ahead
 * by the distance stored for the line unit under its end. SetPattern must fill that table before
 * Search can find anything.
 */
#include "sifton/TextSearch.h"

#include "sifton/CharClass.h"

namespace sifton {
namespace {

constexpr char16_t kLowByteMask = 0xFF;

}  // namespace

void CTextSearch::SetPattern(std::u16string_view pattern) {
    m_pattern.assign(pattern);
    const int32_t m = GetPatternLength();
    m_skip.fill(m);
    // Later units overwrite earlier ones, so the shortest distance stays. The last unit is left
    // out, which keeps every skip at 1 or more: abcab stores a 1, c 2, b 3 and 5 elsewhere.
    for (int32_t k = 0; k + 1 < m; ++k) m_skip[LowerAscii(m_pattern[k]) & kLowByteMask] = m - 1 - k;
}

bool CTextSearch::Equal(char16_t a, char16_t b) const {
    return m_bCaseSensitive ? a == b : LowerAscii(a) == LowerAscii(b);
}

int32_t CTextSearch::Search(const char16_t* line, int32_t n, int32_t start) const {
    const int32_t m = GetPatternLength();
    if (m == 0 || !line) return -1;
    if (start < 0) start = 0;
    if (start >= n) return -1;
    const char16_t* t = line + start;
    const int32_t length = n - start;
    if (length < m) return -1;

    const char16_t last = m_pattern[m - 1];
    for (int32_t q = m - 1;;) {
        if (Equal(t[q], last)) {
            int32_t k = m - 2;
            while (k >= 0 && Equal(t[q - (m - 1) + k], m_pattern[k])) --k;
            if (k < 0) {
                const int32_t offset = q - (m - 1);
                if (!m_bWholeWords || PassesWordTest(line, n, start + offset)) return offset;
                return -1;
            }
        }
        const int32_t next = q + m_skip[LowerAscii(t[q]) & kLowByteMask];
        if (next >= length) return -1;
        q = next;
    }
}

bool CTextSearch::PassesWordTest(const char16_t* line, int32_t n, int32_t hit) const {
    auto separates = [](char16_t unit) { return IsWideSpace(unit) || IsWordDelimiter(unit); };
    const int32_t m = GetPatternLength();
    // The ends of the line count as separators. The hit is a position in the whole line, not
    // relative to start.
    if (hit > 0 && !separates(line[hit - 1])) return false;
    if (hit + m < n && !separates(line[hit + m])) return false;
    return true;
}

}  // namespace sifton
