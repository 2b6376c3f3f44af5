/*
 * Serves small reads from recently used blocks and sends large ones directly to the source. Read
 * picks the route; Fetch finds or loads one block and puts it at the front of the list, so the
 * back is the next to be dropped. Both routes record failures in the same two fields, which last
 * until SetSource.
 */
#include "nibblestone/BlockCache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nibblestone {

// Both are at least 1, because Read divides by the block size and Fetch takes the last block when
// the list is full.
CBlockCache::CBlockCache(std::size_t blockSize, std::size_t blockCount)
    : m_blockSize(std::max<std::size_t>(blockSize, 1)), m_blockCount(std::max<std::size_t>(blockCount, 1)) {}

void CBlockCache::SetSource(IByteSource* source) {
    m_source = source;
    m_blocks.clear();
    m_readError = 0;
    m_bShortRead = false;
}

std::size_t CBlockCache::HeldBytes() const {
    std::size_t total = 0;
    for (const Block& block : m_blocks) total += block.bytes.capacity();
    return total;
}

void CBlockCache::NoteRead(std::size_t asked, ssize_t got) {
    if (got < 0 && m_readError == 0) m_readError = errno != 0 ? errno : EIO;
    if (got < static_cast<ssize_t>(asked)) m_bShortRead = true;
}

std::size_t CBlockCache::ReadDirect(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    const ssize_t got = m_source->ReadAt(offset, out, size);
    NoteRead(size, got);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

const CBlockCache::Block* CBlockCache::Fetch(std::uint64_t index) {
    for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
        if (it->index != index) continue;
        m_blocks.splice(m_blocks.begin(), m_blocks, it);
        return &m_blocks.front();
    }
    Block block;
    if (m_blocks.size() >= m_blockCount) {
        // Reuses the oldest block's buffer; if the read below then fails, that block is lost from
        // the cache.
        block = std::move(m_blocks.back());
        m_blocks.pop_back();
    }
    block.index = index;
    block.bytes.resize(m_blockSize);
    const ssize_t got = m_source->ReadAt(index * m_blockSize, block.bytes.data(), m_blockSize);
    if (got < 0) {
        if (m_readError == 0) m_readError = errno != 0 ? errno : EIO;
        m_bShortRead = true;
        return nullptr;
    }
    // A short block stays cached at its real size, and Read stops where it ends.
    block.bytes.resize(static_cast<std::size_t>(got));
    m_blocks.push_front(std::move(block));
    return &m_blocks.front();
}

std::size_t CBlockCache::Read(std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    if (!m_source || size == 0) return 0;
    if (size >= m_blockSize) return ReadDirect(offset, out, size);
    std::size_t done = 0;
    while (done < size) {
        const std::uint64_t position = offset + done;
        const Block* block = Fetch(position / m_blockSize);
        if (!block) break;
        const std::size_t inBlock = static_cast<std::size_t>(position % m_blockSize);
        if (inBlock >= block->bytes.size()) {
            m_bShortRead = true;
            break;
        }
        // With 65536-byte blocks, 10 bytes at offset 65530 take 6 from block 0 and 4 from block 1.
        const std::size_t count = std::min(size - done, block->bytes.size() - inBlock);
        std::memcpy(out + done, block->bytes.data() + inBlock, count);
        done += count;
    }
    return done;
}

}  // namespace nibblestone
