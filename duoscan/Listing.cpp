/*
 * Splits a listing file into lines once, at load, and afterwards reads only the bytes a caller
 * asks for. Load fills the index of offsets and lengths; visible length and marker kind are worked
 * out on request and kept in the line's entry. Kind relies on VisibleLength, which reads through
 * LineBytes.
 */
#include "duoscan/Listing.h"

#include <strings.h>
#include <algorithm>
#include <cstring>

namespace duoscan {
namespace {

// The markers in the order of their kinds 1 to 4.
constexpr const char* kMarkers[] = {" <! ", " !> ", " <- ", " -> "};

}  // namespace

bool CListing::Load(const std::string& path) {
    if (!m_file.Open(path)) return false;
    m_lines.clear();
    m_longest = 0;
    BuildIndex();
    return true;
}

void CListing::BuildIndex() {
    std::vector<char> block(INDEX_BLOCK_SIZE);
    uint64_t lineStart = 0;
    auto addLine = [this](uint64_t start, uint64_t end) {
        const auto length = static_cast<uint32_t>(std::min<uint64_t>(end - start, UINT32_MAX));
        m_lines.push_back(ListingLine{start, length, VISIBLE_UNKNOWN, MARKER_UNKNOWN});
        m_longest = std::max(m_longest, length);
    };
    for (uint64_t offset = 0; offset < m_file.Size();) {
        const size_t got = m_file.Read(offset, block.size(), block.data());
        if (got == 0) break;
        for (const char* p = block.data(); (p = static_cast<const char*>(std::memchr(
                                                p, '\n', got - static_cast<size_t>(p - block.data()))));
             ++p) {
            const uint64_t lf = offset + static_cast<uint64_t>(p - block.data());
            addLine(lineStart, lf);
            // lineStart outlives the block, so a line that spans two blocks is still indexed as
            // one.
            lineStart = lf + 1;
        }
        offset += got;
    }
    // What follows the last LF is a line too, even without bytes: "a" and an LF give two lines,
    // the second empty. An empty file has none.
    if (m_file.Size() > 0) addLine(lineStart, m_file.Size());
}

std::string CListing::LineBytes(int64_t line, int64_t column, size_t maxBytes) {
    const ListingLine& l = Line(line);
    if (column >= l.length) return {};
    std::string bytes(std::min<size_t>(maxBytes, l.length - static_cast<size_t>(column)), '\0');
    bytes.resize(m_file.Read(l.offset + static_cast<uint64_t>(column), bytes.size(), bytes.data()));
    return bytes;
}

int64_t CListing::VisibleLength(int64_t line) {
    ListingLine& l = m_lines[static_cast<size_t>(line)];
    if (l.visibleLength != VISIBLE_UNKNOWN) return l.visibleLength;
    uint32_t visible = l.length;
    // Only the line's end is read: a long line costs no more than a short one.
    constexpr uint32_t kTail = 64;
    // A line of 100 bytes ending in one CR is read from byte 36; the last byte to keep is number
    // 62 of that piece, so 36 + 62 + 1 gives 99. A piece of nothing but CR moves the window
    // further back.
    while (visible > 0) {
        const uint32_t from = visible > kTail ? visible - kTail : 0;
        const std::string tail = LineBytes(line, from, visible - from);
        const size_t keep = tail.find_last_not_of("\r\n");
        if (keep != std::string::npos) {
            visible = from + static_cast<uint32_t>(keep) + 1;
            break;
        }
        visible = from;
    }
    l.visibleLength = visible;
    return visible;
}

MarkerKind CListing::Kind(int64_t line, int64_t firstColumn) {
    ListingLine& l = m_lines[static_cast<size_t>(line)];
    if (l.kind != MARKER_UNKNOWN) return l.kind;
    const int64_t visible = VisibleLength(line);
    if (visible < MARKER_LENGTH) return l.kind = MARKER_NONE;
    // This answer is not stored, since it depends on the scroll position: with 20 visible bytes,
    // first column 16 leaves the kind unknown and 15 settles it.
    if (visible - firstColumn <= MARKER_LENGTH) return MARKER_UNKNOWN;
    const std::string marker = LineBytes(line, 0, MARKER_LENGTH);
    l.kind = MARKER_NONE;
    for (int k = 0; k < 4; ++k) {
        if (strncasecmp(marker.c_str(), kMarkers[k], MARKER_LENGTH) == 0)
            l.kind = static_cast<MarkerKind>(k + 1);
    }
    return l.kind;
}

std::string CListing::Bytes(uint64_t start, uint64_t stop) {
    // Callers may ask past the end: LineText of CListingCharacters adds one byte for the LF, which
    // the last line lacks.
    stop = std::min(stop, m_file.Size());
    if (start >= stop) return {};
    std::string bytes(static_cast<size_t>(stop - start), '\0');
    bytes.resize(m_file.Read(start, bytes.size(), bytes.data()));
    return bytes;
}

}  // namespace duoscan
