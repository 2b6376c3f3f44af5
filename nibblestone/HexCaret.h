#pragma once
// The caret of a hex view and its selection. The caret sits before a byte (at the data's end it
// sits after the last one); the selection runs between the anchor and the caret. In the hex column
// the caret is on one of the byte's two digits.
#include <algorithm>
#include <cstdint>

#include "nibblestone/HexLayout.h"

namespace nibblestone {

class CHexCaret {
public:
    std::uint64_t Offset() const { return m_offset; }
    std::uint64_t Anchor() const { return m_anchor; }
    int Nibble() const { return m_nibble; }
    HexColumn Column() const { return m_column; }
    void SetColumn(HexColumn column) {
        m_column = column;
        m_nibble = 0;
    }

    std::uint64_t SelectionStart() const { return std::min(m_offset, m_anchor); }
    std::uint64_t SelectionLength() const { return std::max(m_offset, m_anchor) - SelectionStart(); }
    bool HasSelection() const { return m_offset != m_anchor; }
    bool IsSelected(std::uint64_t offset) const {
        return offset >= SelectionStart() && offset < SelectionStart() + SelectionLength();
    }

    // Moves the caret (clamped to the data); with extend the anchor stays, so the selection grows.
    void MoveTo(std::uint64_t offset, std::uint64_t length, bool extend, int nibble = 0) {
        m_offset = std::min(offset, length);
        if (!extend) m_anchor = m_offset;
        m_nibble = m_offset < length ? nibble : 0;
    }
    // Selects [start, start + count), the caret at its start.
    void Select(std::uint64_t start, std::uint64_t count, std::uint64_t length) {
        m_offset = std::min(start, length);
        m_anchor = std::min(m_offset + count, length);
        m_nibble = 0;
    }
    void SetNibble(int nibble) { m_nibble = nibble; }

private:
    std::uint64_t m_offset = 0;
    std::uint64_t m_anchor = 0;
    int m_nibble = 0;
    HexColumn m_column = HexColumn::Hex;
};

}  // namespace nibblestone
