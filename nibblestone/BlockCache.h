#pragma once
// A small cache of fixed-size blocks of the original file, so that painting and editing near the
// caret read the disk once. Reads of a block or more go straight to the source: a search or a save
// streams through without pushing the visible rows out. What the cache holds is bounded by its
// block count, whatever the file's size.
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include "nibblestone/ByteSource.h"

namespace nibblestone {

class CBlockCache {
public:
    static constexpr std::size_t kDefaultBlockSize = 64 * 1024;
    static constexpr std::size_t kDefaultBlockCount = 16;

    explicit CBlockCache(std::size_t blockSize = kDefaultBlockSize,
                         std::size_t blockCount = kDefaultBlockCount);

    // A new source (or none); forgets every block and every earlier failure.
    void SetSource(IByteSource* source);

    // Copies up to size bytes at offset into out and returns how many the source had there: fewer
    // than asked when the source ends early (a file that shrank) or a read fails.
    std::size_t Read(std::uint64_t offset, std::uint8_t* out, std::size_t size);

    // The first failure since the source was set: errno of a failed read, 0 when none.
    int ReadError() const { return m_readError; }
    // Whether any read came back shorter than asked.
    bool HadShortRead() const { return m_bShortRead; }
    // Bytes the cache holds now.
    std::size_t HeldBytes() const;

private:
    struct Block {
        std::uint64_t index = 0;
        std::vector<std::uint8_t> bytes;  // as many as the source had
    };

    const Block* Fetch(std::uint64_t index);
    std::size_t ReadDirect(std::uint64_t offset, std::uint8_t* out, std::size_t size);
    void NoteRead(std::size_t asked, ssize_t got);

    std::size_t m_blockSize;
    std::size_t m_blockCount;
    IByteSource* m_source = nullptr;
    std::list<Block> m_blocks;  // most recently used first
    int m_readError = 0;
    bool m_bShortRead = false;
};

}  // namespace nibblestone
