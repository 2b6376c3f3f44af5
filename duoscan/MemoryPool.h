#pragma once
// The block allocator of one comparison: 32 KB segments of 64-byte blocks handed out first fit,
// with anything above 20000 bytes taken straight from the system. When the system refuses memory
// the user is asked Abort, Retry or Ignore.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

namespace duoscan {

class MemoryPool {
public:
    static constexpr size_t SEGMENT_SIZE = 32768;
    static constexpr size_t BLOCK_SIZE = 64;
    static constexpr size_t BLOCKS_PER_SEGMENT = SEGMENT_SIZE / BLOCK_SIZE;
    static constexpr size_t HEADER_BLOCKS = 2;
    static constexpr size_t MAX_POOLED_SIZE = 20000;

    // Blocks an allocation of n pooled bytes occupies: n bytes plus the 4-byte segment tag.
    static constexpr size_t BlocksFor(size_t n) { return (n + 67) / BLOCK_SIZE; }

    // The new pool with its first segment, or nullptr when memory was refused and the user chose
    // Ignore.
    static std::unique_ptr<MemoryPool> Create();
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // Zero-filled memory of n bytes, aligned for any record; nullptr for n == 0 or after Ignore.
    void* Allocate(size_t n);
    // Returns memory; n is the size that was allocated.
    void Free(void* p, size_t n);

    size_t SegmentCount() const { return m_segments.size(); }
    // Free blocks of the segment at the given position in chain order.
    size_t FreeBlocksInSegment(size_t chainPosition) const;
    size_t LargeBlockCount() const { return m_largeBlocks.size(); }

private:
    struct Segment {
        std::byte* base;
        uint32_t freeCount;
        uint64_t freeMap[BLOCKS_PER_SEGMENT / 64];  // bit set = block free
    };

    MemoryPool() = default;
    bool AddSegment();
    void* TakeRun(uint32_t segmentIndex, size_t blocks, size_t n);

    std::vector<Segment> m_segments;
    std::vector<uint32_t> m_chain;  // segment indexes in chain order
    std::unordered_set<void*> m_largeBlocks;
};

// Zero-filled system memory, asking Abort/Retry/Ignore while the system refuses it. Abort ends the
// process with exit code 1; Ignore returns nullptr.
void* AllocateSystemMemory(size_t n);

// True when the failure hook refuses a request of n bytes (list blocks ask without the box).
bool SystemRefusesAllocation(size_t n);

// Tests make the system refuse requests: the hook is asked before each system allocation and
// refuses it by returning true. An empty hook restores normal service.
void SetSystemAllocationFailureHook(std::function<bool(size_t)> hook);

}  // namespace duoscan
