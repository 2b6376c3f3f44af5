#pragma once
// Counts hashes for the unique-line matching, keeping for each hash its count and the value given
// with its first insertion. An open-addressing table sized for the expected number of keys: a
// search tree costs a cache miss per level, and with a million lines that is most of a comparison.
#include "duoscan/MemoryPool.h"

#include <cstddef>
#include <cstdint>

namespace duoscan {

class HashTree {
public:
    // Room for up to expectedKeys keys without growing. Throws EngineOutOfMemory.
    HashTree(MemoryPool& pool, size_t expectedKeys);
    ~HashTree();
    HashTree(const HashTree&) = delete;
    HashTree& operator=(const HashTree&) = delete;

    // Counts the key; the value is kept from the key's first insertion. Throws EngineOutOfMemory.
    void Add(uint32_t key, uint32_t value);
    uint32_t Count(uint32_t key) const;
    // Starts loading the key's slot, for a caller that knows its next keys ahead of time.
    void Prefetch(uint32_t key) const { __builtin_prefetch(m_slots + Home(key)); }
    // The value kept for the key, or nullptr when the key is absent.
    const uint32_t* Payload(uint32_t key) const;

private:
    struct Slot {
        uint32_t key;
        uint32_t count;  // 0 for an empty slot
        uint32_t value;
    };

    void Allocate(size_t capacity);
    void Grow();
    size_t Home(uint32_t key) const;
    const Slot* Find(uint32_t key) const;

    MemoryPool& m_pool;
    Slot* m_slots = nullptr;
    size_t m_capacity = 0;
    size_t m_used = 0;
};

}  // namespace duoscan
