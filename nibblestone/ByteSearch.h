#pragma once
// Searching bytes: a pattern with its skip table, found first or last in a buffer, and a search
// that streams a document of any size through a bounded window. Consecutive windows overlap by
// the pattern's length minus one, so a match that straddles two windows is found in either
// direction.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nibblestone {

class CBytePattern {
public:
    // Without matchCase the ASCII letters match either case; every other byte matches itself.
    CBytePattern(const std::uint8_t* bytes, std::size_t length, bool matchCase);

    std::size_t Length() const { return m_pattern.size(); }
    bool IsEmpty() const { return m_pattern.empty(); }
    // The first or last match that lies wholly in [begin, end); null when none does.
    const std::uint8_t* FindFirst(const std::uint8_t* begin, const std::uint8_t* end) const;
    const std::uint8_t* FindLast(const std::uint8_t* begin, const std::uint8_t* end) const;

private:
    std::uint8_t Fold(std::uint8_t byte) const { return m_fold[byte]; }
    bool MatchesAt(const std::uint8_t* at) const;

    std::vector<std::uint8_t> m_pattern;  // folded
    bool m_bMatchCase;
    std::array<std::uint8_t, 256> m_fold{};
    std::array<std::size_t, 256> m_skipForward{};
    std::array<std::size_t, 256> m_skipBackward{};
};

// Reads up to size bytes at offset and returns how many it delivered.
using ByteReader = std::function<std::size_t(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

struct StreamSearch {
    std::uint64_t length = 0;  // of the searched data
    std::size_t window = 4 * 1024 * 1024;
};

// The first match that starts at or after from.
std::optional<std::uint64_t> FindForward(const CBytePattern& pattern, const ByteReader& read,
                                         const StreamSearch& data, std::uint64_t from);
// The last match that starts before before.
std::optional<std::uint64_t> FindBackward(const CBytePattern& pattern, const ByteReader& read,
                                          const StreamSearch& data, std::uint64_t before);

}  // namespace nibblestone
