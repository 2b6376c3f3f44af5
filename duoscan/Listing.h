#pragma once
// A comparison listing as the window sees it: the file, an index of its lines (split at every LF)
// and each line's marker kind, read line by line and never loaded whole.
#include "duoscan/ListingSelection.h"
#include "duoscan/MappedFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace duoscan {

// What a line's first 4 bytes say about its origin; MARKER_UNKNOWN until determined.
enum MarkerKind : int8_t {
    MARKER_UNKNOWN = -1,
    MARKER_NONE = 0,
    MARKER_LEFT_ONLY = 1,
    MARKER_RIGHT_ONLY = 2,
    MARKER_MOVED_LEFT = 3,
    MARKER_MOVED_RIGHT = 4,
};

struct ListingLine {
    uint64_t offset;         // of the line's first byte
    uint32_t length;         // up to, not including, its LF
    uint32_t visibleLength;  // without the CR and LF bytes at its end; VISIBLE_UNKNOWN until needed
    MarkerKind kind;
};

class CListing final : public CListingLines {
public:
    static constexpr uint32_t VISIBLE_UNKNOWN = UINT32_MAX;
    static constexpr int MARKER_LENGTH = 4;

    // Opens and indexes the listing; false (and nothing changed) when it cannot be opened.
    bool Load(const std::string& path);

    int64_t LineCount() const override { return static_cast<int64_t>(m_lines.size()); }
    uint32_t LongestLine() const { return m_longest; }
    const ListingLine& Line(int64_t i) const { return m_lines[static_cast<size_t>(i)]; }

    // Up to maxBytes bytes of the line from column on.
    std::string LineBytes(int64_t line, int64_t column, size_t maxBytes);
    int64_t VisibleLength(int64_t line) override;
    // The kind, determined once the line shows more than its marker from firstColumn on;
    // MARKER_UNKNOWN (painted white) until then.
    MarkerKind Kind(int64_t line, int64_t firstColumn);

    // The bytes from offset start up to (not including) offset stop, within the listing.
    std::string Bytes(uint64_t start, uint64_t stop);

private:
    static constexpr size_t INDEX_BLOCK_SIZE = 32768;

    void BuildIndex();

    CMappedFile m_file;
    std::vector<ListingLine> m_lines;
    uint32_t m_longest = 0;
};

}  // namespace duoscan
