/*
 * Counts 32-bit keys in an open-addressing table with linear probing. A key starts at its home
 * slot and moves on, wrapping at the end, until it meets itself or an empty slot. There is no
 * removal, so an empty slot proves that a key is absent. Add keeps some slots empty, which is what
 * ends each search.
 */
#include "duoscan/HashTree.h"

#include "duoscan/EngineError.h"

namespace duoscan {
namespace {

constexpr size_t kMinimumCapacity = 8;
constexpr uint32_t kMixer = 0x9E3779B1u;

// Keeps the table at most four fifths full: probes stay short, and the two tables of a large
// comparison stay small beside the lines they count.
size_t CapacityFor(size_t keys) {
    // For 100 keys this gives 126 slots, and the hundredth key passes the test in Add, as 500 is
    // not above 504.
    const size_t capacity = keys + keys / 4 + 1;
    return capacity < kMinimumCapacity ? kMinimumCapacity : capacity;
}

}  // namespace

HashTree::HashTree(MemoryPool& pool, size_t expectedKeys) : m_pool(pool) {
    Allocate(CapacityFor(expectedKeys));
}

HashTree::~HashTree() {
    m_pool.Free(m_slots, m_capacity * sizeof(Slot));
}

void HashTree::Allocate(size_t capacity) {
    m_slots = static_cast<Slot*>(Require(m_pool.Allocate(capacity * sizeof(Slot))));
    m_capacity = capacity;
    m_used = 0;
}

// Scales the mixed key to the range 0 to capacity - 1 without a division: with 8 slots, a mixed
// value of 0x80000000 lands in slot 4.
size_t HashTree::Home(uint32_t key) const {
    const uint64_t mixed = static_cast<uint32_t>(key * kMixer);
    return static_cast<size_t>((mixed * m_capacity) >> 32);
}

const HashTree::Slot* HashTree::Find(uint32_t key) const {
    for (size_t i = Home(key);; i = i + 1 == m_capacity ? 0 : i + 1) {
        const Slot& slot = m_slots[i];
        if (slot.count == 0) return nullptr;
        if (slot.key == key) return &slot;
    }
}

void HashTree::Grow() {
    Slot* old = m_slots;
    const size_t oldCapacity = m_capacity;
    // If this throws, the members still describe the old table, which stays usable.
    Allocate(CapacityFor(oldCapacity));
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (old[i].count == 0) continue;
        // The old keys are distinct, so only an empty slot is looked for.
        size_t j = Home(old[i].key);
        while (m_slots[j].count != 0) j = j + 1 == m_capacity ? 0 : j + 1;
        m_slots[j] = old[i];
        ++m_used;
    }
    m_pool.Free(old, oldCapacity * sizeof(Slot));
}

void HashTree::Add(uint32_t key, uint32_t value) {
    if (5 * (m_used + 1) > 4 * m_capacity) Grow();
    size_t i = Home(key);
    for (; m_slots[i].count != 0; i = i + 1 == m_capacity ? 0 : i + 1) {
        if (m_slots[i].key == key) {
            ++m_slots[i].count;
            return;
        }
    }
    m_slots[i] = Slot{key, 1, value};
    ++m_used;
}

uint32_t HashTree::Count(uint32_t key) const {
    const Slot* slot = Find(key);
    return slot ? slot->count : 0;
}

// The pointer leads into the table, so it holds only until an Add makes the table grow.
const uint32_t* HashTree::Payload(uint32_t key) const {
    const Slot* slot = Find(key);
    return slot ? &slot->value : nullptr;
}

}  // namespace duoscan
