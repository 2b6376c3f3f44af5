#pragma once
// Cuts a file's text into the lines the search sees: each ends after its line feed, a last line
// may have none, and a line longer than LINE_PIECE_UNITS is handed out in pieces of that many
// units, each piece counting as a line of its own. The text is read in large blocks; with a
// prefilter the reader hands out only the pieces that hold one of its places and counts the
// others, which gives the same pieces and numbers as reading every line.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sifton/UnitSource.h"

namespace sifton {

class CBytePrefilter;

template <typename Unit>
struct LinePiece {
    const Unit* data = nullptr;
    size_t length = 0;
    int64_t lineNumber = 0;
};

template <typename Unit>
class CLineReader {
public:
    static constexpr size_t LINE_PIECE_UNITS = 8192;
    static constexpr size_t DEFAULT_BLOCK_UNITS = 64 * 1024;

    explicit CLineReader(size_t blockUnits = DEFAULT_BLOCK_UNITS);

    // Starts a new text; nothing is read yet. stop, when set, ends the text at once.
    void Start(CUnitSource<Unit>& source, const std::atomic<bool>* stop);
    // Reads ahead until at least min units are held or the text ends; returns the units held.
    std::span<const Unit> Peek(size_t min);
    // Drops units at the start (a byte-order mark).
    void Skip(size_t units);
    // The units read and not yet handed out.
    std::span<const Unit> Unread() const { return {m_buffer.data() + m_cursor, m_end - m_cursor}; }

    // The next piece; with a prefilter the next piece that holds one of its places (16-bit text
    // is scanned as the bytes of its units). False at the end of the text.
    bool Next(LinePiece<Unit>& piece, const CBytePrefilter* filter = nullptr);

private:
    size_t FindCandidate(const CBytePrefilter* filter) const;
    // The piece boundary at or before position that no later read can move.
    size_t PieceStart(size_t position) const;
    // The end of the piece at start; 0 when more units must be read first.
    size_t PieceEnd(size_t start) const;
    // Counts the pieces from the cursor to a boundary and moves the cursor there.
    void AdvanceTo(size_t boundary);
    int64_t CountPieces(size_t from, size_t to) const;
    void CleanNuls(size_t from, size_t to);
    bool Refill();

    std::vector<Unit> m_buffer;
    size_t m_blockUnits;
    CUnitSource<Unit>* m_source = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    size_t m_cursor = 0;
    size_t m_end = 0;
    // 8-bit text hands out NUL bytes as "."; the units before m_cleaned have been turned already.
    size_t m_cleaned = 0;
    bool m_ended = false;
    int64_t m_lineNumber = 1;
};

extern template class CLineReader<uint8_t>;
extern template class CLineReader<char16_t>;

}  // namespace sifton
