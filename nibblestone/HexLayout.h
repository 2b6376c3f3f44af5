#pragma once
// Where things are in a hex view: the offset column, the hex column (16 bytes a row, a wider gap
// after the eighth) and the text column, in pixels of a fixed-pitch font; and which byte a point
// falls on.
#include <QFontMetrics>
#include <cstdint>
#include <optional>

namespace nibblestone {

enum class HexColumn { Hex, Text };

class CHexLayout {
public:
    static constexpr int kBytesPerRow = 16;

    explicit CHexLayout(const QFontMetrics& metrics);

    int CharWidth() const { return m_charWidth; }
    int LineHeight() const { return m_lineHeight; }
    int Ascent() const { return m_ascent; }
    int ContentWidth() const;

    int OffsetX() const { return m_margin; }
    // Left edge of a byte's two digits, or of its character.
    int HexX(int column) const;
    int TextX(int column) const;
    int HexCellWidth() const { return 2 * m_charWidth; }

    struct Hit {
        std::uint64_t offset = 0;
        HexColumn column = HexColumn::Hex;
        int nibble = 0;
    };
    // The byte at a point of the content (x from the content's left edge, y from the first shown
    // row); the end of the data for points past it. None outside both columns.
    std::optional<Hit> HitTest(int x, int y, std::uint64_t topRow, std::uint64_t length) const;

private:
    int m_charWidth;
    int m_lineHeight;
    int m_ascent;
    int m_margin;
};

}  // namespace nibblestone
