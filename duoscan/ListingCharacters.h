#pragma once
// Character offsets of a listing, as assistive technology counts them (one for each UTF-8
// character, the LF included), over the listing's byte columns. The count of each line's start is
// taken once, the first time a screen reader asks, and dropped with the listing.
#include "duoscan/Listing.h"
#include "duoscan/ListingSelection.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace duoscan {

class CListingCharacters {
public:
    explicit CListingCharacters(CListing& listing) : m_listing(listing) {}

    // A new listing: the counts go.
    void Reset() { m_lineStarts.clear(); }

    int64_t Count();
    int64_t LineStart(int64_t line);
    // The line the character at offset lies on.
    int64_t LineOf(int64_t offset);
    // The line's text with its LF, if it has one.
    QString LineText(int64_t line);

    int64_t OffsetOf(ListingPosition position);
    ListingPosition PositionOf(int64_t offset);

private:
    void CountLines();

    CListing& m_listing;
    // Each line's first character, and one past the last line: the count.
    std::vector<int64_t> m_lineStarts;
};

}  // namespace duoscan
