#pragma once
// Decides which lines of the left file correspond to which lines of the right file: matches grow
// from lines unique in both files along identical neighbours, the gaps between matched runs are
// matched again the same way until nothing changes, and the result is merged into the listing's
// sections. Allocation failures throw EngineOutOfMemory.
#include "duoscan/CompareSection.h"
#include "duoscan/MemoryPool.h"

namespace duoscan {

int LinkLines(LineList& left, uint32_t a, LineList& right, uint32_t b);
int GrowMatch(const LineRange& A, uint32_t a0, const LineRange& B, uint32_t b0);
int MatchUniqueLines(MemoryPool& pool, const LineRange& A, const LineRange& B);
std::unique_ptr<ItemList> BuildSections(LineList& lines, Side side);
int PairSections(MemoryPool& pool, ItemList& leftSections, ItemList& rightSections, LineList& left,
                 LineList& right);
std::unique_ptr<ItemList> BuildListing(ItemList& leftSections, ItemList& rightSections);

// Runs the whole matching; leaves the listing (empty when a file is missing) in the item.
void MatchLines(MemoryPool& pool, CompareItem& item);

}  // namespace duoscan
