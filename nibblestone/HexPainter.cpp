/*
 * Reads the bytes of the rows in sight in one go, then draws them row by row from that buffer.
 * PaintHexRows clips the read at the data's end, shifts the painter for horizontal scrolling and
 * gives each row two counts: how many of its cells lie inside the data, and for how many a byte
 * was really read. RowPainter draws the row's offset and then, cell by cell, selection, byte and
 * caret, in that order because each goes over the one before. It holds references to the layout,
 * caret and palette, so it must not outlive the call that made it.
 */
#include "nibblestone/HexPainter.h"

#include <QPainter>
#include <vector>

#include "nibblestone/HexBuffer.h"

namespace nibblestone {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
constexpr int kRow = CHexLayout::kBytesPerRow;

// Bytes outside 0x20 to 0x7E become a dot, so control bytes still fill their one character cell
// and the text column stays aligned.
QChar Printable(std::uint8_t byte) {
    return byte >= 0x20 && byte < 0x7F ? QLatin1Char(static_cast<char>(byte)) : QLatin1Char('.');
}

// Eight digits are a minimum, not a limit: 0x1A0 gives 000001A0, while an offset above 0xFFFFFFFF
// simply comes out wider.
QString OffsetText(std::uint64_t offset) {
    return QStringLiteral("%1").arg(offset, 8, 16, QLatin1Char('0')).toUpper();
}

QString HexText(std::uint8_t byte) {
    const QChar digits[] = {QLatin1Char(kDigits[byte >> 4]), QLatin1Char(kDigits[byte & 0x0F])};
    return QString(digits, 2);
}

class RowPainter {
public:
    RowPainter(QPainter& painter, const CHexLayout& layout, const CHexCaret& caret, const QPalette& palette,
               bool focused)
        : m_painter(painter), m_layout(layout), m_caret(caret), m_palette(palette), m_focused(focused) {}

    // available: how many of the row's bytes could be read; the rest shows nothing.
    void Paint(int y, std::uint64_t rowOffset, const std::uint8_t* bytes, int available, int inData) {
        m_painter.setPen(m_palette.color(QPalette::PlaceholderText));
        m_painter.drawText(m_layout.OffsetX(), y + m_layout.Ascent(), OffsetText(rowOffset));
        for (int c = 0; c < kRow; ++c) {
            const std::uint64_t offset = rowOffset + static_cast<std::uint64_t>(c);
            // The highlight goes down before the byte, or it would cover the digits. It depends on
            // inData, not available, so selected bytes that could not be read still show as
            // selected.
            if (c < inData && m_caret.IsSelected(offset)) PaintSelection(y, c);
            if (c < available) PaintByte(y, c, bytes[c], c < inData && m_caret.IsSelected(offset));
            // With <= the caret may stand one cell past the last byte: a row holding 5 bytes can
            // show it at c = 5. A full row has no such cell, and the caret then falls in the first
            // cell of the next row.
            if (offset == m_caret.Offset() && c <= inData) PaintCaret(y, c);
        }
    }

private:
    void PaintSelection(int y, int c) {
        const QColor highlight =
            m_palette.color(m_focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
        // The highlight runs on to the next cell's start so that neighbouring bytes join up. At
        // the last byte of each half row it covers just the cell itself, which also avoids asking
        // for a position beyond the row.
        const int hexWidth = c == kRow - 1 || c == kRow / 2 - 1 ? m_layout.HexCellWidth()
                                                                : m_layout.HexX(c + 1) - m_layout.HexX(c);
        m_painter.fillRect(m_layout.HexX(c), y, hexWidth, m_layout.LineHeight(), highlight);
        m_painter.fillRect(m_layout.TextX(c), y, m_layout.CharWidth(), m_layout.LineHeight(), highlight);
    }

    void PaintByte(int y, int c, std::uint8_t byte, bool selected) {
        m_painter.setPen(m_palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int baseline = y + m_layout.Ascent();
        m_painter.drawText(m_layout.HexX(c), baseline, HexText(byte));
        m_painter.drawText(m_layout.TextX(c), baseline, QString(Printable(byte)));
    }

    void PaintCaret(int y, int c) {
        const int cw = m_layout.CharWidth();
        const bool inHex = m_caret.Column() == HexColumn::Hex;
        // In the hex column the caret is one digit wide and moves right by one character for the
        // second nibble; when the text column is active, its counterpart here spans both digits.
        const QRect hexCell(m_layout.HexX(c) + (inHex ? m_caret.Nibble() * cw : 0), y, inHex ? cw : 2 * cw,
                            m_layout.LineHeight());
        const QRect textCell(m_layout.TextX(c), y, cw, m_layout.LineHeight());
        const QColor colour = m_palette.color(QPalette::Text);
        const QRect active = inHex ? hexCell : textCell;
        const QRect other = inHex ? textCell : hexCell;
        m_painter.setPen(colour);
        // A one-pixel pen draws drawRect's right and bottom edges outside the given size, so the
        // rectangle is shrunk by one to stay within the cell.
        m_painter.drawRect(other.adjusted(0, 0, -1, -1));
        if (!m_focused) {
            m_painter.drawRect(active.adjusted(0, 0, -1, -1));
            return;
        }
        // XOR with white inverts what is already there, so the digit under the solid caret stays
        // readable; this works because the byte was drawn first. The normal mode must come back,
        // as later cells use the same painter.
        m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        m_painter.fillRect(active, Qt::white);
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    QPainter& m_painter;
    const CHexLayout& m_layout;
    const CHexCaret& m_caret;
    const QPalette& m_palette;
    bool m_focused;
};

}  // namespace

void PaintHexRows(QPainter& painter, const CHexLayout& layout, const HexPaintState& state,
                  const CHexCaret& caret, CHexBuffer& buffer, const QPalette& palette) {
    const std::uint64_t length = buffer.Length();
    const std::uint64_t first = state.topRow * kRow;
    // A first row that starts exactly at the end passes, since the caret can stand there. The
    // check also keeps the subtraction below from wrapping.
    if (first > length) return;
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(state.rows) * kRow, length - first));
    std::vector<std::uint8_t> bytes(wanted);
    const std::size_t got = buffer.Read(first, bytes.data(), wanted);
    painter.translate(-state.scrollX, 0);
    RowPainter rows(painter, layout, caret, palette, state.focused);
    for (int r = 0; r < state.rows; ++r) {
        const std::uint64_t rowOffset = first + static_cast<std::uint64_t>(r) * kRow;
        // The row at the data's very end is still painted, for the caret, even though it has no
        // bytes when the length is a multiple of kRow.
        if (rowOffset > length) break;
        const auto index = static_cast<std::size_t>(r) * kRow;
        const int inData = static_cast<int>(std::min<std::uint64_t>(kRow, length - rowOffset));
        // After a short read, rows past the bytes received get 0 and show an offset but no digits.
        const int available = got > index ? static_cast<int>(std::min<std::size_t>(kRow, got - index)) : 0;
        // The index is capped at the buffer's size so that the pointer for an empty row stays
        // within the vector or at its end; available is 0 there.
        rows.Paint(r * layout.LineHeight(), rowOffset, bytes.data() + std::min(index, bytes.size()),
                   available, inData);
    }
}

}  // namespace nibblestone
