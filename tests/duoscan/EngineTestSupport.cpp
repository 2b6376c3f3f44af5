/*
 * Walks a listing from its first section and turns each section's range of line numbers back into
 * text, read from the left or right list according to the section's side. Both functions give an
 * empty string when there are no sections, and only the first puts the state's marker before each
 * line.
 */
#include "tests/duoscan/EngineTestSupport.h"

#include "duoscan/ListingWriter.h"

#include <algorithm>

namespace duoscan::test {

std::string RenderListing(const ItemList& listing, const LineList& left, const LineList& right) {
    std::string out;
    for (auto* s = static_cast<const CompareSection*>(listing.First()); s; s = NextItem(s)) {
        const LineList& lines = s->side == SIDE_LEFT ? left : right;
        // The range includes last, so a section with first == last yields one line.
        for (uint32_t i = s->first; i <= s->last; ++i) out += std::string(MarkerOf(s->state)) + lines.Text(i);
    }
    return out;
}

std::string LinesWithStates(const ItemList& listing, const LineList& left, const LineList& right,
                            std::initializer_list<SectionState> states) {
    std::string out;
    for (auto* s = static_cast<const CompareSection*>(listing.First()); s; s = NextItem(s)) {
        if (std::find(states.begin(), states.end(), s->state) == states.end()) continue;
        const LineList& lines = s->side == SIDE_LEFT ? left : right;
        for (uint32_t i = s->first; i <= s->last; ++i) out += lines.Text(i);
    }
    return out;
}

}  // namespace duoscan::test
