/*
 * Reads a text block by block from a unit source and hands it out as numbered line pieces from one
 * sliding buffer. Next finds a candidate unit, goes back to the start of its piece, counts the
 * pieces passed over, and returns the piece once its end is held, reading more when it is not.
 * Unread units lie between m_cursor and m_end. Next moves m_cursor only to piece boundaries, which
 * keeps the cuts and the line numbers right. Start must come before Peek or Next, because m_source
 * is null until then.
 */
#include "sifton/LineReader.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "sifton/ByteCount.h"
#include "sifton/BytePrefilter.h"

namespace sifton {
namespace {

constexpr uint8_t kLineFeedByte = '\n';
constexpr uint8_t kNulReplacement = '.';
// A line longer than a piece leaves at least one aligned stretch of this many bytes without a
// line feed; where there is none, every line is one piece and counting line feeds is enough.
constexpr size_t kCountingChunk = 4096;
static_assert(2 * kCountingChunk - 1 <= CLineReader<uint8_t>::LINE_PIECE_UNITS);

// Returns to when the range holds no line feed, so callers compare the result with their limit.
size_t FindLineFeed(const uint8_t* data, size_t from, size_t to) {
    const void* hit = std::memchr(data + from, kLineFeedByte, to - from);
    return hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - data) : to;
}

size_t FindLineFeed(const char16_t* data, size_t from, size_t to) {
    return static_cast<size_t>(std::find(data + from, data + to, u'\n') - data);
}

// The position after the last line feed in [from, to), or from when there is none.
size_t AfterLastLineFeed(const uint8_t* data, size_t from, size_t to) {
    const void* hit = ::memrchr(data + from, kLineFeedByte, to - from);
    return hit ? static_cast<size_t>(static_cast<const uint8_t*>(hit) - data) + 1 : from;
}

size_t AfterLastLineFeed(const char16_t* data, size_t from, size_t to) {
    // k is one past the unit looked at, so it is already the result, and the loop ends without
    // wrapping when from is 0.
    for (size_t k = to; k > from; --k)
        if (data[k - 1] == u'\n') return k;
    return from;
}

}  // namespace

// Next leaves less than one piece unread before it refills, so the extra LINE_PIECE_UNITS always
// leave room for a full block.
template <typename Unit>
CLineReader<Unit>::CLineReader(size_t blockUnits)
    : m_buffer(blockUnits + LINE_PIECE_UNITS), m_blockUnits(blockUnits) {}

template <typename Unit>
void CLineReader<Unit>::Start(CUnitSource<Unit>& source, const std::atomic<bool>* stop) {
    m_source = &source;
    m_stop = stop;
    m_cursor = 0;
    m_end = 0;
    m_cleaned = 0;
    m_ended = false;
    m_lineNumber = 1;
}

template <typename Unit>
bool CLineReader<Unit>::Refill() {
    if (m_ended) return false;
    if (m_cursor > 0) {
        const size_t unread = m_end - m_cursor;
        std::memmove(m_buffer.data(), m_buffer.data() + m_cursor, unread * sizeof(Unit));
        // m_cleaned moves down with the units: with m_cursor 60000, m_end 65536 and all of it
        // cleaned, both m_end and m_cleaned become 5536.
        m_cleaned = m_cleaned > m_cursor ? m_cleaned - m_cursor : 0;
        m_end = unread;
        m_cursor = 0;
    }
    const size_t room = std::min(m_blockUnits, m_buffer.size() - m_end);
    const size_t got = room ? m_source->Fill(m_buffer.data() + m_end, room) : 0;
    if (got == 0) {
        m_ended = true;
        return false;
    }
    m_end += got;
    return true;
}

template <typename Unit>
std::span<const Unit> CLineReader<Unit>::Peek(size_t min) {
    while (m_end - m_cursor < min && Refill()) {
    }
    return Unread();
}

template <typename Unit>
void CLineReader<Unit>::Skip(size_t units) {
    // The clamp keeps m_cursor at or below m_end, which the unsigned subtractions elsewhere rely
    // on. Skipped units do not change the line number.
    m_cursor += std::min(units, m_end - m_cursor);
}

template <typename Unit>
void CLineReader<Unit>::CleanNuls(size_t from, size_t to) {
    if constexpr (std::is_same_v<Unit, uint8_t>) {
        uint8_t* data = m_buffer.data();
        while (from < to) {
            void* hit = std::memchr(data + from, 0, to - from);
            if (!hit) return;
            *static_cast<uint8_t*>(hit) = kNulReplacement;
            from = static_cast<size_t>(static_cast<uint8_t*>(hit) - data) + 1;
        }
    }
}

template <typename Unit>
size_t CLineReader<Unit>::FindCandidate(const CBytePrefilter* filter) const {
    if (!filter) return m_cursor;
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_buffer.data());
    // The division rounds down to the unit that holds the byte: in 16-bit text a hit at byte 7
    // gives unit 3.
    return filter->Find(bytes, m_cursor * sizeof(Unit), m_end * sizeof(Unit)) / sizeof(Unit);
}

template <typename Unit>
size_t CLineReader<Unit>::PieceStart(size_t position) const {
    const size_t lineStart = AfterLastLineFeed(m_buffer.data(), m_cursor, position);
    // Long lines are cut at multiples of the piece size from their start: with lineStart 100 and
    // position 20000, 19900 / 8192 is 2, giving 16484.
    return lineStart + (position - lineStart) / LINE_PIECE_UNITS * LINE_PIECE_UNITS;
}

template <typename Unit>
size_t CLineReader<Unit>::PieceEnd(size_t start) const {
    const size_t limit = std::min(m_end, start + LINE_PIECE_UNITS);
    const size_t lineFeed = FindLineFeed(m_buffer.data(), start, limit);
    if (lineFeed < limit) return lineFeed + 1;
    if (limit == start + LINE_PIECE_UNITS) return limit;
    return m_ended && m_end > start ? m_end : 0;
}

template <typename Unit>
int64_t CLineReader<Unit>::CountPieces(size_t from, size_t to) const {
    if constexpr (std::is_same_v<Unit, uint8_t>) {
        size_t lineFeeds = 0;
        bool shortLines = true;
        for (size_t chunk = from; chunk < to && shortLines; chunk += kCountingChunk) {
            const size_t length = std::min(kCountingChunk, to - chunk);
            const size_t found = CountByte(m_buffer.data() + chunk, length, kLineFeedByte);
            shortLines = found > 0 || length < kCountingChunk;
            lineFeeds += found;
        }
        // Each full chunk held a line feed, so each piece ends in one. A boundary inside a long
        // line follows 8192 units without a line feed and so never gets here.
        if (shortLines) return static_cast<int64_t>(lineFeeds);
    }
    int64_t count = 0;
    while (from < to) {
        const size_t lineFeed = FindLineFeed(m_buffer.data(), from, to);
        const size_t next = lineFeed < to ? lineFeed + 1 : to;
        // Rounds up, line feed included: 8192 units are one piece, 8193 are two.
        count += static_cast<int64_t>((next - from + LINE_PIECE_UNITS - 1) / LINE_PIECE_UNITS);
        from = next;
    }
    return count;
}

template <typename Unit>
void CLineReader<Unit>::AdvanceTo(size_t boundary) {
    m_lineNumber += CountPieces(m_cursor, boundary);
    m_cursor = boundary;
}

template <typename Unit>
bool CLineReader<Unit>::Next(LinePiece<Unit>& piece, const CBytePrefilter* filter) {
    const bool nulAsDot = filter && filter->NeedsNulAsDot();
    for (;;) {
        // A stop ends the text at once, so no line is handed out cut short.
        if (m_stop && m_stop->load(std::memory_order_relaxed)) return false;
        if (nulAsDot && m_cleaned < m_end) {
            // This must precede the scan, since such a filter looks for dots where the text has
            // NULs.
            CleanNuls(std::max(m_cleaned, m_cursor), m_end);
            m_cleaned = m_end;
        }
        const size_t candidate = m_cursor < m_end ? FindCandidate(filter) : m_end;
        if (candidate < m_end) {
            const size_t start = PieceStart(candidate);
            AdvanceTo(start);
            if (const size_t end = PieceEnd(start)) {
                CleanNuls(start, end);
                // The piece points into m_buffer, so it holds only until a later Peek or Next
                // refills and moves the units.
                piece = {m_buffer.data() + start, end - start, m_lineNumber++};
                m_cursor = end;
                return true;
            }
        } else {
            // No piece that ends before the last boundary holds a place.
            AdvanceTo(PieceStart(m_end));
        }
        // Tested before Refill, so when a read finds the end the loop runs once more and can hand
        // out a last line without a line feed.
        if (m_ended) return false;
        Refill();
    }
}

template class CLineReader<uint8_t>;
template class CLineReader<char16_t>;

}  // namespace sifton
