/*
 * Lays out a row on a grid of equal character cells and maps a point back to a byte. HexX and
 * TextX turn a column into pixels, and HitTest compares against those same edges, so both
 * directions agree.
 */
#include "nibblestone/HexLayout.h"

#include <algorithm>

namespace nibblestone {
namespace {

// In characters: the offset (8 digits), two blanks, 16 bytes of "XX ", one more blank after the
// eighth, one blank, then the 16 characters.
constexpr int kOffsetChars = 8;
constexpr int kHexStartChars = kOffsetChars + 2;
constexpr int kHexCellChars = 3;
constexpr int kHalfRowGapChars = 1;
// 10 + 16 * 3 + 1 + 1 = 60, which makes a row 76 characters wide.
constexpr int kTextStartChars =
    kHexStartChars + CHexLayout::kBytesPerRow * kHexCellChars + kHalfRowGapChars + 1;
constexpr int kRowChars = kTextStartChars + CHexLayout::kBytesPerRow;

}  // namespace

// Width and height are at least 1 because HitTest divides by them.
CHexLayout::CHexLayout(const QFontMetrics& metrics)
    : m_charWidth(std::max(1, metrics.horizontalAdvance(QLatin1Char('0')))),
      m_lineHeight(std::max(1, metrics.height())),
      m_ascent(metrics.ascent()),
      m_margin(std::max(2, metrics.horizontalAdvance(QLatin1Char('0')) / 2)) {}

int CHexLayout::ContentWidth() const {
    return 2 * m_margin + kRowChars * m_charWidth;
}

int CHexLayout::HexX(int column) const {
    // Column 7 starts at character 31 and column 8 at 35, four on instead of three.
    const int gap = column >= kBytesPerRow / 2 ? kHalfRowGapChars : 0;
    return m_margin + (kHexStartChars + column * kHexCellChars + gap) * m_charWidth;
}

int CHexLayout::TextX(int column) const {
    return m_margin + (kTextStartChars + column) * m_charWidth;
}

std::optional<CHexLayout::Hit> CHexLayout::HitTest(int x, int y, std::uint64_t topRow,
                                                   std::uint64_t length) const {
    if (y < 0) y = 0;
    const std::uint64_t rowStart = (topRow + static_cast<std::uint64_t>(y / m_lineHeight)) * kBytesPerRow;
    Hit hit;
    int column = -1;
    if (x >= HexX(0) - m_charWidth / 2 && x < HexX(kBytesPerRow - 1) + HexCellWidth() + m_charWidth / 2) {
        // From the right, the first cell starting no more than half a character past x wins. The
        // blank between two bytes is thus shared: its left half hits the second digit before it,
        // its right half the first digit after it.
        for (int c = kBytesPerRow - 1; c >= 0; --c) {
            if (x >= HexX(c) - m_charWidth / 2) {
                column = c;
                hit.nibble = x >= HexX(c) + m_charWidth ? 1 : 0;
                break;
            }
        }
        hit.column = HexColumn::Hex;
    } else if (x >= TextX(0) - m_charWidth / 2 && x < TextX(kBytesPerRow) + m_charWidth) {
        // The accepted area reaches one character past the last column, where the division gives
        // 16; the clamp makes that 15.
        column = std::clamp((x - TextX(0)) / m_charWidth, 0, kBytesPerRow - 1);
        hit.column = HexColumn::Text;
    }
    if (column < 0) return std::nullopt;
    hit.offset = rowStart + static_cast<std::uint64_t>(column);
    // With 20 bytes, a point on row 1, column 9 gives 25 and becomes 20, the caret position after
    // the last byte, which has no second digit.
    if (hit.offset >= length) {
        hit.offset = length;
        hit.nibble = 0;
    }
    return hit;
}

}  // namespace nibblestone
