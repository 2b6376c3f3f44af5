#pragma once
// Paints the rows of a hex view that are in sight: offsets, hex digits and characters, the
// selection in both columns, and the caret (solid in the column that takes the keys, an outline in
// the other). Only the bytes of those rows are read.
#include <QPalette>
#include <cstdint>

#include "nibblestone/HexCaret.h"
#include "nibblestone/HexLayout.h"

class QPainter;

namespace nibblestone {

class CHexBuffer;

struct HexPaintState {
    std::uint64_t topRow = 0;
    int rows = 0;     // rows that fit, the last one perhaps in part
    int scrollX = 0;  // pixels scrolled to the left
    bool focused = false;
};

void PaintHexRows(QPainter& painter, const CHexLayout& layout, const HexPaintState& state,
                  const CHexCaret& caret, CHexBuffer& buffer, const QPalette& palette);

}  // namespace nibblestone
