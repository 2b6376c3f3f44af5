/*
 * Picks from a compiled program a run of neighbouring one-unit items that a match must hold, and
 * looks for it quickly in a line. Compute walks the program once and stores pointers to the run's
 * items, a table of the low bytes that may come before them, and a mask test for each item. Find
 * returns a place of the run, and ReachFrom walks back from it to the lowest place a match could
 * start. The program must stay in place and unchanged while those pointers are in use, and Find
 * needs Exists() to be true.
 */
#include "sifton/RegExpAnchor.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sifton/RegExp.h"

namespace sifton {
namespace {

// How many units a class item matches, by low byte; a run item of more than a pair says little.
int ClassMembers(const uint16_t* map) {
    int members = 0;
    for (int b = 0; b < 256; ++b) members += CRegExp::ClassContains(map, static_cast<char16_t>(b)) ? 1 : 0;
    return members;
}

// A literal compiled without case sensitivity is a class of at most two members, such as K and k,
// so the limit of two lets these join runs as well.
bool IsRunItem(const uint16_t* item) {
    return item[0] == RE_CHAR || (item[0] == RE_CLASS && ClassMembers(item + 1) <= 2);
}

bool IsZeroWidth(uint16_t opcode) {
    return opcode == RE_GROUP_START || opcode == RE_GROUP_END || opcode == RE_WORD_START ||
           opcode == RE_WORD_END || opcode == RE_LINE_START;
}

// The single-unit item that may come before a run: itself, or the item of a closure.
const uint16_t* UnitItem(const uint16_t* item) {
    // A closure's repeated item follows its opcode. It may match nothing, so it cannot join a run,
    // yet its units can stand before a later one.
    if (item[0] == RE_CLOSURE) item += 1;
    return item[0] == RE_CHAR || item[0] == RE_CLASS ? item : nullptr;
}

}  // namespace

bool CRegExpAnchor::Matches(size_t k, char16_t unit) const {
    const uint16_t* item = m_items[k];
    return item[0] == RE_CHAR ? unit == item[1] : CRegExp::ClassContains(item + 1, unit);
}

// For "a[0-9]b" the lone a at the start is passed over, the digits class ends that run, and b
// becomes the anchor with a and 0 to 9 in m_before. In "xxa7b" Find then gives 4, and ReachFrom
// steps back over 7 and a to 2.
void CRegExpAnchor::Compute(std::span<const uint16_t> program) {
    m_length = 0;
    m_before.fill(false);
    std::array<bool, 256> before{};
    std::vector<const uint16_t*> run;
    size_t best = 0;
    bool atStart = true;
    auto closeRun = [&] {
        // The strict comparison keeps the earlier of two equally long runs, which has no more
        // units before it than the later one. A run of 40 items is cut to its first 32.
        if (run.size() > best && !(atStart && run.size() == 1)) {
            best = std::min(run.size(), MAX_LENGTH);
            std::copy_n(run.begin(), best, m_items.begin());
            m_before = before;
        }
        // The run's own units come before any later run.
        for (const uint16_t* item : run)
            for (int b = 0; b < 256; ++b)
                if (item[0] == RE_CHAR ? (item[1] & 0xFF) == b
                                       : CRegExp::ClassContains(item + 1, static_cast<char16_t>(b)))
                    before[static_cast<size_t>(b)] = true;
        if (!run.empty()) atStart = false;
        run.clear();
    };
    for (size_t pc = 0; pc < program.size() && program[pc] != RE_END;
         pc += CRegExp::ItemLength(&program[pc])) {
        const uint16_t* item = &program[pc];
        if (IsZeroWidth(item[0])) continue;
        if (IsRunItem(item)) {
            run.push_back(item);
            continue;
        }
        closeRun();
        const uint16_t* unit = UnitItem(item);
        // A "." or a back reference may take any unit: no later run can bound the start.
        if (!unit) break;
        for (int b = 0; b < 256; ++b)
            if (unit[0] == RE_CHAR ? (unit[1] & 0xFF) == b
                                   : CRegExp::ClassContains(unit + 1, static_cast<char16_t>(b)))
                before[static_cast<size_t>(b)] = true;
        atStart = false;
    }
    closeRun();
    m_length = best;
    ComputeUnitTests();
}

// A unit is one item's own; a class pair is one letter in both cases, compared by low byte as the
// engine compares classes (any other pair is let through and settled by Matches).
void CRegExpAnchor::ComputeUnitTests() {
    constexpr uint16_t kCaseBit = 0x20;
    for (size_t k = 0; k < m_length; ++k) {
        const uint16_t* item = m_items[k];
        if (item[0] == RE_CHAR) {
            m_and[k] = 0xFFFF;
            m_or[k] = 0;
            m_value[k] = item[1];
            continue;
        }
        int first = -1;
        int second = -1;
        for (int b = 0; b < 256; ++b)
            if (CRegExp::ClassContains(item + 1, static_cast<char16_t>(b))) (first < 0 ? first : second) = b;
        const bool casePair =
            second >= 0 && (first | kCaseBit) == (second | kCaseBit) && (first ^ second) == kCaseBit;
        // For K and k (0x4B, 0x6B) the test becomes ((u & 0xFF) | 0x20) == 0x6B. A single member
        // compares the low byte alone, and an unrelated pair gets 0, 0, 0, which any unit passes.
        // An empty class leaves first at -1, stored as 0xFFFF, which no masked byte equals.
        m_and[k] = casePair || second < 0 ? 0xFF : 0;
        m_or[k] = casePair ? kCaseBit : 0;
        m_value[k] = static_cast<uint16_t>(casePair ? (first | kCaseBit) : second < 0 ? first : 0);
    }
    if (m_length == 0) return;
    const size_t last = m_length - 1;
    const uint16_t cells[LANES] = {m_and[0], m_or[0], m_value[0], m_and[last], m_or[last], m_value[last]};
    for (size_t lane = 0; lane < LANES; ++lane) m_lanes[lane].fill(cells[lane]);
}

bool CRegExpAnchor::MatchesAt(const char16_t* at) const {
    for (size_t k = 0; k < m_length; ++k)
        if (!Matches(k, at[k])) return false;
    return true;
}

int32_t CRegExpAnchor::Find(const char16_t* line, int32_t n, int32_t from) const {
    // The highest place where the whole run still fits: with n 10 and three items it is 7. The
    // helpers report a miss as last + 1, here 8, which is turned into n below.
    const auto last = n - static_cast<int32_t>(m_length);
    if (from > last) return n;
    const int32_t q = FindSse2(line, last, from);
    return q <= last ? q : n;
}

int32_t CRegExpAnchor::FindScalar(const char16_t* line, int32_t last, int32_t from) const {
    const size_t end = m_length - 1;
    auto mayMatch = [this](size_t k, char16_t unit) { return ((unit & m_and[k]) | m_or[k]) == m_value[k]; };
    for (int32_t q = from; q <= last; ++q)
        if (mayMatch(0, line[q]) && mayMatch(end, line[q + static_cast<int32_t>(end)]) && MatchesAt(line + q))
            return q;
    return last + 1;
}

// Compares the run's first and last items at eight places at once; the places that pass both are
// checked whole.
int32_t CRegExpAnchor::FindSse2(const char16_t* line, int32_t last, int32_t from) const {
#if defined(__SSE2__)
    constexpr int32_t kLanes = 8;
    const size_t end = m_length - 1;
    auto lanes = [this](Lane lane) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(m_lanes[lane].data()));
    };
    const __m128i and0 = lanes(FIRST_AND), or0 = lanes(FIRST_OR), value0 = lanes(FIRST_VALUE);
    const __m128i and1 = lanes(LAST_AND), or1 = lanes(LAST_OR), value1 = lanes(LAST_VALUE);
    int32_t q = from;
    // A block is taken when all eight places are at or below last, so the load at q + end stays
    // within the line. With last 17 and from 0 the blocks start at 0 and 8, and FindScalar tests
    // 16 and 17.
    for (; q + kLanes - 1 <= last; q += kLanes) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + q + end));
        const __m128i hitA = _mm_cmpeq_epi16(_mm_or_si128(_mm_and_si128(a, and0), or0), value0);
        const __m128i hitB = _mm_cmpeq_epi16(_mm_or_si128(_mm_and_si128(b, and1), or1), value1);
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitA, hitB)));
        while (mask) {
            // The mask has two bits for each 16-bit lane, so the index of the lowest set bit is
            // halved: 0x30 gives bit 4, lane 2. Going upwards returns the leftmost match first.
            const int lane = __builtin_ctz(mask) / 2;
            if (MatchesAt(line + q + lane)) return q + lane;
            mask &= ~(3u << (2 * lane));
        }
    }
    return FindScalar(line, last, q);
#else
    return FindScalar(line, last, from);
#endif
}

int32_t CRegExpAnchor::ReachFrom(const char16_t* line, int32_t q, int32_t floor) const {
    int32_t p = q;
    while (p > floor && m_before[line[p - 1] & 0xFF]) --p;
    return p;
}

}  // namespace sifton
