#pragma once
// Maps the first shown row of a hex view onto a scroll bar's int range and back. Up to the limit
// a row is a step of the bar; beyond it the bar's range is scaled, so any number of rows fits.
#include <cstdint>

namespace nibblestone {

class CScrollMapping {
public:
    static constexpr int kDefaultLimit = 1 << 30;

    explicit CScrollMapping(std::uint64_t maxTopRow = 0, int limit = kDefaultLimit)
        : m_maxTop(maxTopRow), m_limit(limit) {}

    bool IsScaled() const { return m_maxTop > static_cast<std::uint64_t>(m_limit); }
    int Maximum() const { return IsScaled() ? m_limit : static_cast<int>(m_maxTop); }
    int ValueOf(std::uint64_t row) const {
        if (row >= m_maxTop) return Maximum();
        if (!IsScaled()) return static_cast<int>(row);
        return static_cast<int>(static_cast<unsigned __int128>(row) * static_cast<unsigned>(m_limit) /
                                m_maxTop);
    }
    // The first row of a bar position; the bar's end is the last row.
    std::uint64_t RowOf(int value) const {
        if (value <= 0) return 0;
        if (value >= Maximum()) return m_maxTop;
        if (!IsScaled()) return static_cast<std::uint64_t>(value);
        return static_cast<std::uint64_t>(static_cast<unsigned __int128>(value) * m_maxTop /
                                          static_cast<unsigned>(m_limit));
    }

private:
    std::uint64_t m_maxTop;
    int m_limit;
};

}  // namespace nibblestone
