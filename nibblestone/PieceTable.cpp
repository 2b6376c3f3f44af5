/*
 * Keeps the document as ordered pieces that point into the original or into m_added, grouped in
 * blocks whose byte counts let Locate skip a whole block at a time. InsertPieces and Erase first
 * cut at their offsets with SplitAt, then change the piece lists and call MergeAt to rejoin
 * neighbours; PiecesIn and Read only walk on from Locate's result with Normalise. Between public
 * calls no block is empty, each block's count is the sum of its pieces' lengths, and m_length is
 * the sum of the counts. A Position is a pair of indices, so it goes stale once m_blocks changes.
 */
#include "nibblestone/PieceTable.h"

#include <algorithm>
#include <cstring>

namespace nibblestone {
namespace {

// Pieces per block: a block is split in halves beyond this.
constexpr std::size_t kMaxBlockPieces = 512;

// Order matters: Added {offset 0, length 3} followed by Added {3, 1} continues, since 0 + 3 = 3,
// but the same two the other way round do not.
bool Continues(const Piece& first, const Piece& second) {
    return first.source == second.source && first.offset + first.length == second.offset;
}

}  // namespace

std::uint64_t LengthOf(const std::vector<Piece>& pieces) {
    std::uint64_t total = 0;
    for (const Piece& piece : pieces) total += piece.length;
    return total;
}

CPieceTable::CPieceTable() {
    Reset(0);
}

void CPieceTable::Reset(std::uint64_t originalLength) {
    // Added pieces handed out earlier lose their bytes here; a caller that still holds some needs
    // Rebase.
    m_blocks.clear();
    m_added.clear();
    m_added.shrink_to_fit();
    m_length = originalLength;
    if (originalLength > 0)
        m_blocks.push_back(Block{{Piece{0, originalLength, Piece::Original}}, originalLength});
}

void CPieceTable::Rebase(std::uint64_t originalLength) {
    // Reset empties m_added, so the buffer is moved out first and put back after; offsets in older
    // Added pieces then still find the same bytes.
    std::vector<std::uint8_t> added = std::move(m_added);
    Reset(originalLength);
    m_added = std::move(added);
}

std::size_t CPieceTable::PieceCount() const {
    std::size_t count = 0;
    for (const Block& block : m_blocks) count += block.pieces.size();
    return count;
}

Piece CPieceTable::AddBytes(const std::uint8_t* data, std::size_t size) {
    // The size before the append is the index of the first new byte, so the piece must be made
    // before the insert.
    const Piece piece{m_added.size(), size, Piece::Added};
    m_added.insert(m_added.end(), data, data + size);
    return piece;
}

CPieceTable::Position CPieceTable::Locate(std::uint64_t offset, std::uint64_t& within) const {
    within = 0;
    std::uint64_t start = 0;
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Block& block = m_blocks[b];
        // With blocks of 100 and 50 bytes, offset 100 skips the first block and lands on the first
        // piece of the second with within 0: a boundary belongs to the piece after it.
        if (offset >= start + block.bytes) {
            start += block.bytes;
            continue;
        }
        for (std::size_t i = 0; i < block.pieces.size(); ++i) {
            const std::uint64_t length = block.pieces[i].length;
            if (offset < start + length) {
                within = offset - start;
                return {b, i};
            }
            start += length;
        }
    }
    // Reached for an offset at or past the data's end, and for an empty table.
    return {m_blocks.size(), 0};
}

// Turns an index just past a block's last piece into the first piece of the next block. One step
// is enough because no block is empty; after the last block the result is the end position.
CPieceTable::Position CPieceTable::Normalise(Position position) const {
    if (position.block < m_blocks.size() && position.index >= m_blocks[position.block].pieces.size())
        return {position.block + 1, 0};
    return position;
}

CPieceTable::Position CPieceTable::SplitAt(std::uint64_t offset) {
    std::uint64_t within = 0;
    const Position position = Locate(offset, within);
    if (IsEnd(position) || within == 0) return position;
    std::vector<Piece>& pieces = m_blocks[position.block].pieces;
    Piece& piece = pieces[position.index];
    // Cutting {offset 100, length 50} at within 20 leaves {100, 20} and makes {120, 30}. The right
    // half is built before the left is shortened, and the insert below may move the vector's
    // storage, after which the reference must not be used.
    const Piece right{piece.offset + within, piece.length - within, piece.source};
    piece.length = within;
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(position.index) + 1, right);
    // The block's byte count stays as it is, since the two halves add up to the old piece; only
    // its piece count grew.
    Rebalance(position.block);
    // Rebalance may have moved the piece to another block, so the position is looked up afresh.
    return Locate(offset, within);
}

void CPieceTable::Rebalance(std::size_t block) {
    if (block < m_blocks.size() && m_blocks[block].pieces.size() > kMaxBlockPieces) {
        std::vector<Piece> pieces = std::move(m_blocks[block].pieces);
        std::vector<Block> parts;
        // Filling the parts only half leaves room for later edits: 513 pieces become blocks of
        // 256, 256 and 1.
        const std::size_t half = kMaxBlockPieces / 2;
        for (std::size_t start = 0; start < pieces.size(); start += half) {
            Block part;
            const std::size_t end = std::min(pieces.size(), start + half);
            part.pieces.assign(pieces.begin() + static_cast<std::ptrdiff_t>(start),
                               pieces.begin() + static_cast<std::ptrdiff_t>(end));
            part.bytes = LengthOf(part.pieces);
            parts.push_back(std::move(part));
        }
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(block));
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(block),
                        std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
    }
    std::erase_if(m_blocks, [](const Block& b) { return b.pieces.empty(); });
}

void CPieceTable::InsertPieces(std::uint64_t offset, const std::vector<Piece>& pieces) {
    std::vector<Piece> inserted;
    // Empty pieces are dropped, as AddBytes returns one for size 0 and Locate could never land on
    // it.
    for (const Piece& piece : pieces) {
        if (piece.length > 0) inserted.push_back(piece);
    }
    if (inserted.empty() || offset > m_length) return;
    const std::uint64_t total = LengthOf(inserted);
    Position position = SplitAt(offset);
    // Appending goes to the last block instead of opening a new one; an empty table has no block
    // yet and gets one here.
    if (IsEnd(position)) {
        if (m_blocks.empty()) m_blocks.emplace_back();
        position = {m_blocks.size() - 1, m_blocks.back().pieces.size()};
    }
    Block& block = m_blocks[position.block];
    block.pieces.insert(block.pieces.begin() + static_cast<std::ptrdiff_t>(position.index), inserted.begin(),
                        inserted.end());
    block.bytes += total;
    m_length += total;
    Rebalance(position.block);
    // Both seams are given as byte offsets, which stay right whatever Rebalance did to the blocks.
    // Typing one byte after another thus keeps extending a single Added piece.
    MergeAt(offset + total);
    MergeAt(offset);
}

void CPieceTable::Erase(std::uint64_t offset, std::uint64_t length) {
    if (offset >= m_length) return;
    // Clipping against the rest of the data also keeps offset + length below from overflowing.
    length = std::min(length, m_length - offset);
    if (length == 0) return;
    // The far end is cut first: a later cut could shift pieces or blocks and make the start
    // position stale.
    SplitAt(offset + length);
    Position position = Normalise(SplitAt(offset));
    std::uint64_t remaining = length;
    while (remaining > 0 && !IsEnd(position)) {
        Block& block = m_blocks[position.block];
        std::size_t end = position.index;
        std::uint64_t removed = 0;
        // Both ends lie on piece boundaries, so whole pieces add up to the length exactly and none
        // has to be shortened here.
        while (end < block.pieces.size() && removed + block.pieces[end].length <= remaining)
            removed += block.pieces[end++].length;
        block.pieces.erase(block.pieces.begin() + static_cast<std::ptrdiff_t>(position.index),
                           block.pieces.begin() + static_cast<std::ptrdiff_t>(end));
        block.bytes -= removed;
        remaining -= removed;
        position = {position.block + 1, 0};
        if (removed == 0) break;
    }
    m_length -= length - remaining;
    // Emptied blocks stay in place during the loop so that position.block + 1 keeps naming the
    // next one; they go only now.
    std::erase_if(m_blocks, [](const Block& b) { return b.pieces.empty(); });
    MergeAt(offset);
}

void CPieceTable::MergeAt(std::uint64_t offset) {
    // At the very start or end there is no pair of neighbours to join.
    if (offset == 0 || offset >= m_length) return;
    std::uint64_t within = 0;
    const Position after = Locate(offset, within);
    if (IsEnd(after) || within != 0) return;
    // An offset above 0 guarantees an earlier piece, and as no block is empty, size() - 1 cannot
    // wrap.
    const Position before = after.index > 0
                                ? Position{after.block, after.index - 1}
                                : Position{after.block - 1, m_blocks[after.block - 1].pieces.size() - 1};
    Piece& first = m_blocks[before.block].pieces[before.index];
    Block& afterBlock = m_blocks[after.block];
    const Piece second = afterBlock.pieces[after.index];
    if (!Continues(first, second)) return;
    first.length += second.length;
    // When the pieces sit in different blocks the bytes move from one count to the other; in the
    // same block the two changes cancel out.
    m_blocks[before.block].bytes += second.length;
    afterBlock.bytes -= second.length;
    afterBlock.pieces.erase(afterBlock.pieces.begin() + static_cast<std::ptrdiff_t>(after.index));
    if (afterBlock.pieces.empty())
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(after.block));
}

std::vector<Piece> CPieceTable::PiecesIn(std::uint64_t offset, std::uint64_t length) const {
    std::vector<Piece> result;
    if (offset >= m_length) return result;
    length = std::min(length, m_length - offset);
    std::uint64_t within = 0;
    Position position = Locate(offset, within);
    while (length > 0 && !IsEnd(position)) {
        const Piece& piece = m_blocks[position.block].pieces[position.index];
        const std::uint64_t take = std::min(piece.length - within, length);
        result.push_back(Piece{piece.offset + within, take, piece.source});
        length -= take;
        // Only the first piece can be entered in its middle; the later ones are taken from their
        // start.
        within = 0;
        position = Normalise({position.block, position.index + 1});
    }
    return result;
}

std::size_t CPieceTable::Read(std::uint64_t offset, std::uint8_t* out, std::size_t size,
                              const OriginalReader& original) const {
    if (offset >= m_length) return 0;
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_length - offset));
    std::uint64_t within = 0;
    Position position = Locate(offset, within);
    std::size_t done = 0;
    while (done < size && !IsEnd(position)) {
        const Piece& piece = m_blocks[position.block].pieces[position.index];
        const auto take =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.length - within, size - done));
        if (piece.source == Piece::Added) {
            std::memcpy(out + done, m_added.data() + piece.offset + within, take);
        } else {
            const std::size_t got = original ? original(piece.offset + within, out + done, take) : 0;
            // A short delivery ends the read, because going on would leave a gap in out. The bytes
            // that did arrive are counted.
            if (got < take) return done + got;
        }
        done += take;
        within = 0;
        position = Normalise({position.block, position.index + 1});
    }
    return done;
}

}  // namespace nibblestone
