#pragma once
// Writes the comparison listing: every line of every listing section, preceded by the 4-byte
// marker of its section's state, with nothing added and nothing converted.
#include "duoscan/CompareSection.h"

namespace duoscan {

// The 4-byte marker of a listing section state.
const char* MarkerOf(SectionState state);

// Creates or truncates the file (mode 0600: it holds the text of both files) and writes the
// listing. Returns 0, or the errno of the failure, in which case the file is left empty.
int WriteListing(const ItemList& listing, const LineList& left, const LineList& right,
                 const char* outputPath);

}  // namespace duoscan
