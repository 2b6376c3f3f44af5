#pragma once
// A circular doubly linked list whose items of every list are carved from shared 25012-byte
// blocks; a block is returned to the system when its last item is freed.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace duoscan {

class ItemList {
public:
    static constexpr size_t BLOCK_SIZE = 25012;
    static constexpr size_t BLOCK_CAPACITY = 25000;

    // A new empty list, or nullptr when no block could be had.
    static std::unique_ptr<ItemList> Create();
    ~ItemList();
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;

    // A new item at the end; returns its payload, or nullptr when no block could be had.
    void* Append(size_t payloadSize);
    // A new item before the one whose payload is given (at the end when before is nullptr).
    void* InsertBefore(void* before, size_t payloadSize);
    void* First() const;
    void* Last() const;
    static void* Next(const void* payload);
    static void* Previous(const void* payload);

    template <class T>
    T* Append() {
        void* p = Append(sizeof(T));
        return p ? new (p) T{} : nullptr;
    }

    // Blocks currently held by all lists of the process.
    static size_t BlockCount();

    struct Item;  // the header in front of every payload

private:
    explicit ItemList(Item* head) : m_head(head) {}
    Item* m_head;
};

template <class T>
T* NextItem(const T* p) {
    return static_cast<T*>(ItemList::Next(p));
}

template <class T>
T* PreviousItem(const T* p) {
    return static_cast<T*>(ItemList::Previous(p));
}

}  // namespace duoscan
