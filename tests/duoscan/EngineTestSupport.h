#pragma once
// Helpers of the engine tests: line lists from strings and listings rendered as text.
#include "duoscan/CompareLine.h"
#include "duoscan/CompareSection.h"

#include <string>
#include <vector>

namespace duoscan::test {

inline void Fill(LineList& lines, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) lines.Append(t.data(), t.size());
}

// Every line of every listing section as marker + text, in listing order.
std::string RenderListing(const ItemList& listing, const LineList& left, const LineList& right);

// The lines of the listing sections whose state is one of the given ones, concatenated.
std::string LinesWithStates(const ItemList& listing, const LineList& left, const LineList& right,
                            std::initializer_list<SectionState> states);

}  // namespace duoscan::test
