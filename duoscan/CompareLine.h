#pragma once
// The lines of one compared file, in file order, with their texts and hashes, all held in the
// comparison's pool.
#include "duoscan/MemoryPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace duoscan {

inline constexpr uint32_t NO_LINE = UINT32_MAX;

// Lines are compared by a 32-bit hash of their bytes, line end included.
uint32_t HashLine(const char* text, size_t length);
uint32_t HashLine(const char* text);

struct CompareLine {
    uint32_t text;  // reference of the NUL-terminated text, line end included (LineList::Text)
    uint32_t hash;
    uint32_t partner;  // index of the linked line of the other file, or NO_LINE
};

// A line's number is its index + 1. Records and texts are packed into pool chunks, and a text is
// found by a 32-bit reference, since a list item or even a pointer per line would take more memory
// than the line itself.
class LineList {
public:
    explicit LineList(MemoryPool& pool) : m_pool(pool) {}
    LineList(const LineList&) = delete;
    LineList& operator=(const LineList&) = delete;

    // Copies the text (up to its first NUL byte; at most MAX_TEXT_LENGTH bytes, which the reader's
    // pieces never exceed) and hashes it. Throws EngineOutOfMemory.
    void Append(const char* text, size_t length);
    const char* Text(uint32_t i) const {
        const uint32_t ref = (*this)[i].text;
        return m_textChunks[ref >> TEXT_OFFSET_BITS] + (ref & TEXT_OFFSET_MASK);
    }

    uint32_t Count() const { return m_count; }
    CompareLine& operator[](uint32_t i) { return m_chunks[i / LINES_PER_CHUNK][i % LINES_PER_CHUNK]; }
    const CompareLine& operator[](uint32_t i) const {
        return m_chunks[i / LINES_PER_CHUNK][i % LINES_PER_CHUNK];
    }

    static constexpr size_t TEXT_CHUNK_SIZE = 16000;
    static constexpr size_t MAX_TEXT_LENGTH = TEXT_CHUNK_SIZE - 1;

private:
    // A chunk of records takes as many pool blocks as a chunk of text, so two of either fill a segment.
    static constexpr uint32_t LINES_PER_CHUNK = 1333;
    static constexpr uint32_t TEXT_OFFSET_BITS = 14;
    static constexpr uint32_t TEXT_OFFSET_MASK = (1u << TEXT_OFFSET_BITS) - 1;
    static constexpr size_t MAX_TEXT_CHUNKS = size_t{1} << (32 - TEXT_OFFSET_BITS);
    static_assert(TEXT_CHUNK_SIZE <= TEXT_OFFSET_MASK + 1);

    uint32_t StoreText(const char* text, size_t length);

    MemoryPool& m_pool;
    std::vector<CompareLine*> m_chunks;
    std::vector<char*> m_textChunks;
    uint32_t m_count = 0;
    size_t m_textUsed = TEXT_CHUNK_SIZE;
};

}  // namespace duoscan
