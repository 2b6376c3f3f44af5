#pragma once
// The bytes of a hex document as a sequence of pieces, each a run of the original file or of the
// add buffer (which only grows). Edits split and drop pieces and never copy the file's bytes, so
// inserting at offset 0 of a large file or deleting half of it costs the same as on a small one.
// Pieces are kept in blocks of bounded size with their byte counts, so finding an offset and
// changing the sequence stay cheap after many thousands of scattered edits.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace nibblestone {

struct Piece {
    enum Source : std::uint8_t { Original, Added };
    std::uint64_t offset = 0;  // in its source
    std::uint64_t length = 0;
    Source source = Original;

    bool operator==(const Piece&) const = default;
};

class CPieceTable {
public:
    // Reads original bytes: (offset, out, size) -> how many the file had.
    using OriginalReader = std::function<std::size_t(std::uint64_t, std::uint8_t*, std::size_t)>;

    CPieceTable();

    // One piece over the whole original (none when it is empty); the add buffer is emptied.
    void Reset(std::uint64_t originalLength);
    // One piece over a new original that holds the data as it is now; the add buffer is kept, since
    // an edit history may still refer to it.
    void Rebase(std::uint64_t originalLength);
    std::uint64_t Length() const { return m_length; }
    std::size_t PieceCount() const;

    // Appends bytes to the add buffer and returns the piece that stands for them.
    Piece AddBytes(const std::uint8_t* data, std::size_t size);
    std::size_t AddBufferSize() const { return m_added.size(); }

    // The pieces that make up [offset, offset + length), cut at both ends.
    std::vector<Piece> PiecesIn(std::uint64_t offset, std::uint64_t length) const;
    // Inserts pieces at offset (at most Length()).
    void InsertPieces(std::uint64_t offset, const std::vector<Piece>& pieces);
    // Removes [offset, offset + length), clipped to the data.
    void Erase(std::uint64_t offset, std::uint64_t length);

    // Copies up to size bytes at offset; stops early at the data's end or where the original
    // cannot deliver its bytes. Returns the number copied.
    std::size_t Read(std::uint64_t offset, std::uint8_t* out, std::size_t size,
                     const OriginalReader& original) const;

private:
    struct Block {
        std::vector<Piece> pieces;
        std::uint64_t bytes = 0;
    };
    // A piece by its block and its index in the block.
    struct Position {
        std::size_t block = 0;
        std::size_t index = 0;
    };

    // The piece that holds offset and where in it; the end position for offset == Length().
    Position Locate(std::uint64_t offset, std::uint64_t& within) const;
    // Makes offset fall on a piece boundary; returns the position of the piece that starts there.
    Position SplitAt(std::uint64_t offset);
    Position Normalise(Position position) const;
    bool IsEnd(Position position) const { return position.block >= m_blocks.size(); }
    // Splits oversized blocks and drops empty ones around a block.
    void Rebalance(std::size_t block);
    // Joins the piece before the boundary at offset with the one after it when they continue
    // each other.
    void MergeAt(std::uint64_t offset);

    std::vector<Block> m_blocks;
    std::vector<std::uint8_t> m_added;
    std::uint64_t m_length = 0;
};

// Total length of pieces.
std::uint64_t LengthOf(const std::vector<Piece>& pieces);

}  // namespace nibblestone
