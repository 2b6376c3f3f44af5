#pragma once
// Runs of lines of one file, and the sections of the listing built from them.
#include "duoscan/CompareLine.h"
#include "duoscan/ItemList.h"

#include <cstdint>
#include <memory>

namespace duoscan {

enum SectionState : int32_t {
    STATE_SAME = 1,
    STATE_LEFT_ONLY = 7,
    STATE_RIGHT_ONLY = 8,
    STATE_MOVED_LEFT = 9,
    STATE_MOVED_RIGHT = 10,
    STATE_EMITTED = 99,
};

enum Side : int32_t { SIDE_LEFT = 0, SIDE_RIGHT = 1 };

struct CompareSection {
    uint32_t first;  // line indexes in the file of side
    uint32_t last;
    Side side;
    SectionState state;
    CompareSection* partner;  // the corresponding section of the other file's list
};

// A pair (first line, last line) of one file.
struct LineRange {
    LineList* lines;
    uint32_t first;
    uint32_t last;
};

// One comparison: the two files' lines and the three section lists.
struct CompareItem {
    LineList* left = nullptr;
    LineList* right = nullptr;
    std::unique_ptr<ItemList> listing;
    std::unique_ptr<ItemList> leftSections;
    std::unique_ptr<ItemList> rightSections;
};

}  // namespace duoscan
