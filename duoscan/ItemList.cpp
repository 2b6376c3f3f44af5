/*
 * Keeps doubly linked lists whose items are cut one after another from larger blocks shared by all
 * lists in the process. An item is a header followed by its payload; callers see the payload
 * alone, and the header is found again at a fixed distance before it. Each list is a ring closed
 * by a head item, so inserting at either end needs no special case. A block counts its living
 * items and is freed with the last one, but the space of a single freed item is not reused. The
 * lock guards the blocks, not the links of a list.
 */
#include "duoscan/ItemList.h"

#include "duoscan/MemoryPool.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace duoscan {
namespace {

constexpr uint32_t kItemStatus = 1;
constexpr size_t kItemAlignment = alignof(std::max_align_t);

struct Block {
    uint32_t itemCount;
    size_t used;
    size_t capacity;
};

// Rounds up to the next multiple of the alignment: where that is 16, 17 becomes 32 and 16 stays
// 16.
constexpr size_t RoundUp(size_t n) {
    return (n + kItemAlignment - 1) / kItemAlignment * kItemAlignment;
}

// The current block and the block count of every list in the process.
struct Blocks {
    std::mutex lock;
    Block* current = nullptr;
    size_t count = 0;
};

Blocks& TheBlocks() {
    static Blocks blocks;
    return blocks;
}

constexpr size_t kBlockHeader = RoundUp(sizeof(Block));

std::byte* ItemsOf(Block* b) {
    return reinterpret_cast<std::byte*>(b) + kBlockHeader;
}

Block* NewBlock(size_t capacity) {
    const size_t size = kBlockHeader + capacity;
    if (SystemRefusesAllocation(size)) return nullptr;
    auto* b = static_cast<Block*>(std::malloc(size));
    if (!b) return nullptr;
    b->itemCount = 0;
    b->used = 0;
    b->capacity = capacity;
    return b;
}

}  // namespace

struct ItemList::Item {
    Item* next;
    Item* prev;
    Block* block;
    uint32_t head;
    uint32_t status;
    size_t size;
};

namespace {

// Rounded so that a payload behind an aligned header is aligned for any ordinary type.
constexpr size_t kItemHeader = RoundUp(sizeof(ItemList::Item));

ItemList::Item* CarveItem(size_t payloadSize) {
    const size_t size = RoundUp(kItemHeader + payloadSize);
    Blocks& blocks = TheBlocks();
    std::lock_guard guard(blocks.lock);
    Block* block = blocks.current;
    if (size > ItemList::BLOCK_CAPACITY) {
        // An item larger than a block gets a block of its own.
        block = NewBlock(size);
        if (!block) return nullptr;
        // The current block is left in place, so smaller items go on filling it.
        ++blocks.count;
    } else if (!block || block->used + size > block->capacity) {
        // What is left of the previous block stays unused; that block lives on until its own items
        // are freed.
        block = NewBlock(ItemList::BLOCK_CAPACITY);
        if (!block) return nullptr;
        blocks.current = block;
        ++blocks.count;
    }
    auto* item = reinterpret_cast<ItemList::Item*>(ItemsOf(block) + block->used);
    block->used += size;
    ++block->itemCount;
    // Clears header and payload together: callers receive zeroed memory, and head is 0 for an
    // ordinary item.
    std::memset(item, 0, size);
    item->block = block;
    item->status = kItemStatus;
    item->size = payloadSize;
    return item;
}

void FreeItem(ItemList::Item* item) {
    Blocks& blocks = TheBlocks();
    std::lock_guard guard(blocks.lock);
    Block* block = item->block;
    if (--block->itemCount > 0) return;
    // Otherwise the next CarveItem would cut an item from freed memory.
    if (blocks.current == block) blocks.current = nullptr;
    --blocks.count;
    std::free(block);
}

void* PayloadOf(ItemList::Item* item) {
    return reinterpret_cast<std::byte*>(item) + kItemHeader;
}

// The payload must be a pointer this list handed out, as the header is found by distance alone.
ItemList::Item* ItemOf(const void* payload) {
    return reinterpret_cast<ItemList::Item*>(const_cast<std::byte*>(static_cast<const std::byte*>(payload)) -
                                             kItemHeader);
}

}  // namespace

std::unique_ptr<ItemList> ItemList::Create() {
    Item* head = CarveItem(0);
    if (!head) return nullptr;
    // A head linked to itself is the empty list, which is what First and Last test for.
    head->next = head->prev = head;
    head->head = 1;
    return std::unique_ptr<ItemList>(new ItemList(head));
}

ItemList::~ItemList() {
    Item* item = m_head->next;
    while (item != m_head) {
        // Read before the item is freed, since freeing it may release the block that holds it.
        Item* next = item->next;
        FreeItem(item);
        item = next;
    }
    FreeItem(m_head);
}

void* ItemList::Append(size_t payloadSize) {
    return InsertBefore(nullptr, payloadSize);
}

// A null before means the head, and inserting before the head puts the item at the end of the
// list.
void* ItemList::InsertBefore(void* before, size_t payloadSize) {
    Item* item = CarveItem(payloadSize);
    if (!item) return nullptr;
    Item* next = before ? ItemOf(before) : m_head;
    item->next = next;
    item->prev = next->prev;
    // Must come before the next assignment, which overwrites the link to the old predecessor.
    next->prev->next = item;
    next->prev = item;
    return PayloadOf(item);
}

void* ItemList::First() const {
    return m_head->next == m_head ? nullptr : PayloadOf(m_head->next);
}

void* ItemList::Last() const {
    return m_head->prev == m_head ? nullptr : PayloadOf(m_head->prev);
}

// The head's flag marks the end of the ring, so no list object is needed to walk it.
void* ItemList::Next(const void* payload) {
    Item* next = ItemOf(payload)->next;
    return next->head ? nullptr : PayloadOf(next);
}

void* ItemList::Previous(const void* payload) {
    Item* prev = ItemOf(payload)->prev;
    return prev->head ? nullptr : PayloadOf(prev);
}

size_t ItemList::BlockCount() {
    Blocks& blocks = TheBlocks();
    std::lock_guard guard(blocks.lock);
    return blocks.count;
}

}  // namespace duoscan
