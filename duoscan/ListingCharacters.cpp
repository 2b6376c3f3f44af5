/*
 * Converts between character offsets over the whole listing and positions made of a line and a
 * byte column. CountLines builds a table of each line's first offset on first need, and the
 * conversions look lines up in it. Reset must follow a change of listing, or the old table would
 * stay in use.
 */
#include "duoscan/ListingCharacters.h"

#include "platform/TextPieces.h"

#include <algorithm>

namespace duoscan {

void CListingCharacters::CountLines() {
    // Even a listing without lines leaves one entry, the total 0, so an empty table means not yet
    // counted and Count can read the last entry.
    if (!m_lineStarts.empty()) return;
    const int64_t lines = m_listing.LineCount();
    m_lineStarts.reserve(static_cast<size_t>(lines) + 1);
    int64_t start = 0;
    for (int64_t line = 0; line < lines; ++line) {
        m_lineStarts.push_back(start);
        start += platform::CharacterLength(LineText(line));
    }
    m_lineStarts.push_back(start);
}

int64_t CListingCharacters::Count() {
    CountLines();
    return m_lineStarts.back();
}

int64_t CListingCharacters::LineStart(int64_t line) {
    CountLines();
    return m_lineStarts[static_cast<size_t>(std::clamp<int64_t>(line, 0, m_listing.LineCount()))];
}

int64_t CListingCharacters::LineOf(int64_t offset) {
    CountLines();
    if (m_listing.LineCount() == 0) return 0;
    const auto after = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end() - 1, offset);
    return std::max<int64_t>(0, after - m_lineStarts.begin() - 1);
}

QString CListingCharacters::LineText(int64_t line) {
    if (line < 0 || line >= m_listing.LineCount()) return {};
    const ListingLine& l = m_listing.Line(line);
    return QString::fromStdString(m_listing.Bytes(l.offset, l.offset + l.length + 1));
}

int64_t CListingCharacters::OffsetOf(ListingPosition position) {
    if (!position.IsSet() || position.line >= m_listing.LineCount()) return 0;
    const std::string bytes = m_listing.LineBytes(position.line, 0, static_cast<size_t>(position.column));
    return LineStart(position.line) + platform::CharacterLength(QString::fromStdString(bytes));
}

ListingPosition CListingCharacters::PositionOf(int64_t offset) {
    const int64_t line = LineOf(offset);
    const QString before =
        platform::CharacterSlice(LineText(line), 0, static_cast<int>(offset - LineStart(line)));
    // The column is the UTF-8 size of the text before the offset: behind one two-byte character it
    // is 2, not 1.
    return ListingPosition{before.toUtf8().size(), line};
}

}  // namespace duoscan
