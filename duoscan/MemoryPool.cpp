/*
 * Hands out zero-filled memory from fixed segments whose bit maps record the free blocks, and
 * passes larger requests to the system. Allocate walks the chain of segments, TakeRun claims a run
 * of blocks and writes the segment's index behind the caller's bytes, and Free reads that index
 * back to find the segment. Free therefore needs exactly the size that was allocated. Segments go
 * back to the system only when the pool is destroyed. The pool itself takes no lock; the mutex
 * here guards the failure hook alone.
 */
#include "duoscan/MemoryPool.h"

#include "platform/MessageBox.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace duoscan {
namespace {

constexpr size_t kTagSize = sizeof(uint32_t);
constexpr int kAbortExitCode = 1;

std::mutex& HookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<bool(size_t)>& FailureHook() {
    static std::function<bool(size_t)> hook;
    return hook;
}

// Marks blocks [first, first + count) free or used; blocks are numbered from 1.
void MarkBlocks(uint64_t* map, size_t first, size_t count, bool free) {
    for (size_t b = first; b < first + count; ++b) {
        const size_t bit = b - 1;
        const uint64_t mask = uint64_t{1} << (bit % 64);
        if (free) {
            map[bit / 64] |= mask;
        } else {
            map[bit / 64] &= ~mask;
        }
    }
}

bool IsFree(const uint64_t* map, size_t block) {
    const size_t bit = block - 1;
    return (map[bit / 64] >> (bit % 64)) & 1;
}

// First block of the first run of at least count free blocks, or 0.
size_t FindRun(const uint64_t* map, size_t count) {
    // A run may cross from one map word into the next, because runLength carries over; a word of 0
    // has no free block and ends the run in one step.
    size_t runStart = 0;
    size_t runLength = 0;
    for (size_t word = 0; word < MemoryPool::BLOCKS_PER_SEGMENT / 64; ++word) {
        if (map[word] == 0) {
            runLength = 0;
            continue;
        }
        for (size_t bit = 0; bit < 64; ++bit) {
            const size_t block = word * 64 + bit + 1;
            if (!IsFree(map, block)) {
                runLength = 0;
                continue;
            }
            if (runLength == 0) runStart = block;
            if (++runLength == count) return runStart;
        }
    }
    return 0;
}

}  // namespace

bool SystemRefusesAllocation(size_t n) {
    std::lock_guard lock(HookMutex());
    // The hook runs while the mutex is held, so it must not install another hook or call
    // AllocateSystemMemory; either would lock the mutex again.
    return FailureHook() && FailureHook()(n);
}

void SetSystemAllocationFailureHook(std::function<bool(size_t)> hook) {
    std::lock_guard lock(HookMutex());
    FailureHook() = std::move(hook);
}

void* AllocateSystemMemory(size_t n) {
    for (;;) {
        void* p = SystemRefusesAllocation(n) ? nullptr : std::calloc(1, n);
        if (p) return p;
        const int answer =
            platform::MessageBox("", "", platform::MB_ABORTRETRYIGNORE | platform::MB_ICONERROR);
        // _exit skips destructors and atexit handlers. An answer other than Abort or Ignore goes
        // round the loop and asks the system again.
        if (answer == platform::IDABORT) _exit(kAbortExitCode);
        if (answer == platform::IDIGNORE) return nullptr;
    }
}

std::unique_ptr<MemoryPool> MemoryPool::Create() {
    std::unique_ptr<MemoryPool> pool(new MemoryPool);
    if (!pool->AddSegment()) return nullptr;
    return pool;
}

MemoryPool::~MemoryPool() {
    for (Segment& s : m_segments) std::free(s.base);
    for (void* p : m_largeBlocks) std::free(p);
}

bool MemoryPool::AddSegment() {
    auto* base = static_cast<std::byte*>(AllocateSystemMemory(SEGMENT_SIZE));
    if (!base) return false;
    Segment s{base, BLOCKS_PER_SEGMENT - HEADER_BLOCKS, {}};
    // The map starts as zeros, meaning used, and only blocks 3 to 512 are set free. The 2 header
    // blocks stay used, which leaves 510.
    MarkBlocks(s.freeMap, HEADER_BLOCKS + 1, BLOCKS_PER_SEGMENT - HEADER_BLOCKS, true);
    const auto index = static_cast<uint32_t>(m_segments.size());
    m_segments.push_back(s);
    // A new segment goes right behind the first, so the next search finds room at once.
    m_chain.insert(m_chain.empty() ? m_chain.end() : m_chain.begin() + 1, index);
    return true;
}

void* MemoryPool::TakeRun(uint32_t segmentIndex, size_t blocks, size_t n) {
    Segment& s = m_segments[segmentIndex];
    const size_t first = FindRun(s.freeMap, blocks);
    if (first == 0) return nullptr;
    MarkBlocks(s.freeMap, first, blocks, false);
    s.freeCount -= static_cast<uint32_t>(blocks);
    // Blocks are numbered from 1, so block 3, the first that can be handed out, lies 128 bytes
    // into the segment.
    std::byte* p = s.base + (first - 1) * BLOCK_SIZE;
    std::memset(p, 0, n);
    // The segment tag sits behind the caller's bytes so that the caller's record stays aligned.
    std::memcpy(p + n, &segmentIndex, kTagSize);
    return p;
}

void* MemoryPool::Allocate(size_t n) {
    if (n == 0) return nullptr;
    if (n > MAX_POOLED_SIZE) {
        void* p = AllocateSystemMemory(n);
        if (p) m_largeBlocks.insert(p);
        return p;
    }
    // The tag counts too: 60 bytes fit one block, 61 need two.
    const size_t blocks = BlocksFor(n);
    for (uint32_t index : m_chain) {
        // freeCount is a total and says nothing about adjacency, so TakeRun may still find no run
        // and the walk goes on.
        if (m_segments[index].freeCount < blocks) continue;
        if (void* p = TakeRun(index, blocks, n)) return p;
    }
    if (!AddSegment()) return nullptr;
    // Create has already chained a first segment, so the new one is at position 1. The largest
    // pooled request takes 313 blocks and fits its 510.
    return TakeRun(m_chain[1], blocks, n);
}

void MemoryPool::Free(void* p, size_t n) {
    if (!p || n == 0) return;
    if (n > MAX_POOLED_SIZE) {
        if (m_largeBlocks.erase(p)) std::free(p);
        return;
    }
    uint32_t index = 0;
    // The tag follows the caller's bytes at whatever address that gives, so it is copied out
    // rather than read through a pointer.
    std::memcpy(&index, static_cast<std::byte*>(p) + n, kTagSize);
    Segment& s = m_segments[index];
    const size_t first = static_cast<size_t>(static_cast<std::byte*>(p) - s.base) / BLOCK_SIZE + 1;
    const size_t blocks = BlocksFor(n);
    MarkBlocks(s.freeMap, first, blocks, true);
    s.freeCount += static_cast<uint32_t>(blocks);
}

size_t MemoryPool::FreeBlocksInSegment(size_t chainPosition) const {
    return m_segments[m_chain[chainPosition]].freeCount;
}

}  // namespace duoscan
