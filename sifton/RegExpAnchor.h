#pragma once
// A run of single-unit items that every match of a program holds, and the units the items before
// it can match. A match that starts at p and holds the run at q has only such units in [p, q), so
// a search need try only the places in the stretch of those units right before each place where
// the run occurs, instead of every place of the line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sifton {

class CRegExpAnchor {
public:
    // Finds the anchor of a compiled program; none when a "." or a back reference comes before every
    // run, or the only run is a lone unit at the program's start (the plain scan does as well).
    void Compute(std::span<const uint16_t> program);
    bool Exists() const { return m_length > 0; }

    // The first place at or after from where the run occurs whole before n; n when there is none.
    int32_t Find(const char16_t* line, int32_t n, int32_t from) const;
    // The lowest place at or after floor from which the items before the run can reach q.
    int32_t ReachFrom(const char16_t* line, int32_t q, int32_t floor) const;

private:
    static constexpr size_t MAX_LENGTH = 32;
    bool Matches(size_t k, char16_t unit) const;
    bool MatchesAt(const char16_t* at) const;
    // A unit u may match item k only when ((u & m_and[k]) | m_or[k]) == m_value[k].
    void ComputeUnitTests();
    int32_t FindScalar(const char16_t* line, int32_t last, int32_t from) const;
    int32_t FindSse2(const char16_t* line, int32_t last, int32_t from) const;

    // The run's items (each a unit, or a class map), in order.
    std::array<const uint16_t*, MAX_LENGTH> m_items{};
    size_t m_length = 0;
    // By low byte, the units the items before the run may match (never fewer than they do).
    std::array<bool, 256> m_before{};
    std::array<uint16_t, MAX_LENGTH> m_and{};
    std::array<uint16_t, MAX_LENGTH> m_or{};
    std::array<uint16_t, MAX_LENGTH> m_value{};
    // The tests of the first and the last item, each cell repeated over eight lanes.
    enum Lane { FIRST_AND, FIRST_OR, FIRST_VALUE, LAST_AND, LAST_OR, LAST_VALUE, LANES };
    alignas(16) std::array<std::array<uint16_t, 8>, LANES> m_lanes{};
};

}  // namespace sifton
