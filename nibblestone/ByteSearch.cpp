/*
 * Finds a byte pattern in a buffer, or in data too large to hold at once by running the buffer
 * search on one window after another. The constructor folds the pattern and prepares a shift table
 * for each direction; the buffer searches use them to skip places that can't match, except that an
 * exact forward search goes to memmem. The stream searches turn a hit's place in the buffer back
 * into an offset in the data.
 */
#include "nibblestone/ByteSearch.h"

#include <algorithm>
#include <cstring>

namespace nibblestone {

CBytePattern::CBytePattern(const std::uint8_t* bytes, std::size_t length, bool matchCase)
    : m_bMatchCase(matchCase) {
    for (std::size_t b = 0; b < m_fold.size(); ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        m_fold[b] =
            !matchCase && byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte + ('a' - 'A')) : byte;
    }
    m_pattern.reserve(length);
    for (std::size_t i = 0; i < length; ++i) m_pattern.push_back(Fold(bytes[i]));
    // Horspool's shifts, on the last byte of the window (forward) or its first (backward).
    m_skipForward.fill(std::max<std::size_t>(length, 1));
    m_skipBackward.fill(std::max<std::size_t>(length, 1));
    // The last byte is left out, which keeps every shift above 0. For "abc", a shifts 2, b shifts
    // 1 and everything else 3; for a repeated byte the later, smaller shift wins.
    for (std::size_t i = 0; i + 1 < length; ++i) m_skipForward[m_pattern[i]] = length - 1 - i;
    // The mirror image leaves out the first byte: for "abc", b shifts 1, c shifts 2 and everything
    // else 3.
    for (std::size_t i = length; i-- > 1;) m_skipBackward[m_pattern[i]] = i;
    if (matchCase) return;
    // The searches index the tables with raw bytes, so 'A' must hold the shift computed for 'a'.
    for (std::size_t b = 0; b < m_fold.size(); ++b) {
        m_skipForward[b] = m_skipForward[m_fold[b]];
        m_skipBackward[b] = m_skipBackward[m_fold[b]];
    }
}

bool CBytePattern::MatchesAt(const std::uint8_t* at) const {
    if (m_bMatchCase) return std::memcmp(at, m_pattern.data(), m_pattern.size()) == 0;
    for (std::size_t i = 0; i < m_pattern.size(); ++i) {
        if (Fold(at[i]) != m_pattern[i]) return false;
    }
    return true;
}

const std::uint8_t* CBytePattern::FindFirst(const std::uint8_t* begin, const std::uint8_t* end) const {
    const std::size_t length = m_pattern.size();
    if (length == 0 || end < begin || static_cast<std::size_t>(end - begin) < length) return nullptr;
    if (m_bMatchCase)
        return static_cast<const std::uint8_t*>(
            ::memmem(begin, static_cast<std::size_t>(end - begin), m_pattern.data(), length));
    const std::uint8_t* last = end - length;
    const std::uint8_t tail = m_pattern[length - 1];
    for (const std::uint8_t* at = begin; at <= last;) {
        const std::uint8_t byte = at[length - 1];
        // Comparing the last byte first avoids most full comparisons; the shift below depends on
        // that byte alone.
        if (Fold(byte) == tail && MatchesAt(at)) return at;
        at += m_skipForward[byte];
    }
    return nullptr;
}

const std::uint8_t* CBytePattern::FindLast(const std::uint8_t* begin, const std::uint8_t* end) const {
    const std::size_t length = m_pattern.size();
    if (length == 0 || end < begin || static_cast<std::size_t>(end - begin) < length) return nullptr;
    const std::uint8_t head = m_pattern[0];
    for (const std::uint8_t* at = end - length;;) {
        if (Fold(*at) == head && MatchesAt(at)) return at;
        const std::size_t skip = m_skipBackward[*at];
        // Tested before subtracting, so at never moves in front of begin.
        if (static_cast<std::size_t>(at - begin) < skip) return nullptr;
        at -= skip;
    }
}

std::optional<std::uint64_t> FindForward(const CBytePattern& pattern, const ByteReader& read,
                                         const StreamSearch& data, std::uint64_t from) {
    const std::size_t length = pattern.Length();
    if (length == 0 || length > data.length) return std::nullopt;
    // At least twice the pattern, so a full window moves on by more than the overlap.
    const std::size_t window = std::max(data.window, length * 2);
    std::vector<std::uint8_t> buffer(window);
    for (std::uint64_t start = from; start + length <= data.length;) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(window, data.length - start));
        const std::size_t got = read(start, buffer.data(), want);
        if (const std::uint8_t* hit = pattern.FindFirst(buffer.data(), buffer.data() + got))
            return start + static_cast<std::uint64_t>(hit - buffer.data());
        if (got < want || got < length) return std::nullopt;
        // With a window of 8 and a pattern of 3 the next read begins 6 later: starts 0 to 5 are
        // done, while 6 and 7 lacked room.
        start += got - (length - 1);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> FindBackward(const CBytePattern& pattern, const ByteReader& read,
                                          const StreamSearch& data, std::uint64_t before) {
    const std::size_t length = pattern.Length();
    if (length == 0 || length > data.length || before == 0) return std::nullopt;
    const std::size_t window = std::max(data.window, length * 2);
    std::vector<std::uint8_t> buffer(window);
    // A match that starts before 'before' may reach length - 1 bytes past it.
    std::uint64_t end = std::min<std::uint64_t>(data.length, before - 1 + length);
    while (end >= length) {
        const std::uint64_t start = end > window ? end - window : 0;
        const auto want = static_cast<std::size_t>(end - start);
        const std::size_t got = read(start, buffer.data(), want);
        // The missing bytes are at the end of the window, where the last match may lie, so an
        // earlier hit isn't reported in its place.
        if (got < want) return std::nullopt;
        if (const std::uint8_t* hit = pattern.FindLast(buffer.data(), buffer.data() + got))
            return start + static_cast<std::uint64_t>(hit - buffer.data());
        if (start == 0) break;
        // With 20 bytes, a window of 8 and a pattern of 3, the first window covers 12 to 19 and
        // the next 6 to 13, whose last possible start is 11.
        end = start + length - 1;
    }
    return std::nullopt;
}

}  // namespace nibblestone
