/*
 * Checks the storage beneath the comparison: how MemoryPool counts, clears and chains its blocks,
 * how ItemList orders items and gives memory back, and how HashTree counts keys. Refused memory is
 * simulated through the allocation hook, set by RefusingSystem or directly, and MessageBoxAnswerer
 * answers the box that the pool then shows. Both have to be in place before the call that is meant
 * to fail.
 */
#include "duoscan/HashTree.h"
#include "duoscan/ItemList.h"
#include "duoscan/MemoryPool.h"

#include "platform/MessageBox.h"
#include "tests/support/MessageBoxAnswerer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace duoscan {
namespace {

// Refuses the given number of system allocations and then lets them through. The hook holds a
// pointer to this object, so the object must not move and must live until its destructor clears
// the hook. Two at once would not add up, because there is one hook and the later one replaces it.
class RefusingSystem {
public:
    explicit RefusingSystem(int refusals) : m_left(refusals) {
        // The test comes before the decrement: with 2 refusals the hook sees 2, 1 and 0 and
        // answers true, true, false.
        SetSystemAllocationFailureHook([this](size_t) { return m_left-- > 0; });
    }
    ~RefusingSystem() { SetSystemAllocationFailureHook({}); }

private:
    int m_left;
};

TEST(MemoryPool, AllocationsTakeTheirBlockCount) {
    struct Case {
        size_t bytes;
        size_t blocks;
    };
    // The counts fit blocks of 64 bytes with 4 bytes taken from each allocation: 60 + 4 fills one
    // block, 61 + 4 needs a second, and 20000 + 4 needs 313.
    for (const Case c : {Case{1, 1}, Case{60, 1}, Case{61, 2}, Case{20000, 313}}) {
        SCOPED_TRACE(c.bytes);
        auto pool = MemoryPool::Create();
        ASSERT_TRUE(pool);
        EXPECT_EQ(pool->FreeBlocksInSegment(0), 510u);
        void* p = pool->Allocate(c.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pool->FreeBlocksInSegment(0), 510u - c.blocks);
        pool->Free(p, c.bytes);
        EXPECT_EQ(pool->FreeBlocksInSegment(0), 510u);
    }
}

TEST(MemoryPool, LargeRequestsBypassSegmentsAndFullSegmentsChainANewOne) {
    auto pool = MemoryPool::Create();
    // One byte more than the largest request served from a segment, so the segment's free count
    // must not change.
    void* large = pool->Allocate(20001);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(pool->LargeBlockCount(), 1u);
    EXPECT_EQ(pool->FreeBlocksInSegment(0), 510u);
    pool->Free(large, 20001);
    EXPECT_EQ(pool->LargeBlockCount(), 0u);

    void* a = pool->Allocate(20000);  // 313 blocks
    void* b = pool->Allocate(20000);  // 313 more do not fit in the 197 left
    ASSERT_TRUE(a && b);
    EXPECT_EQ(pool->SegmentCount(), 2u);
    EXPECT_EQ(pool->FreeBlocksInSegment(0), 197u);
    EXPECT_EQ(pool->FreeBlocksInSegment(1), 197u);
    EXPECT_EQ(pool->Allocate(0), nullptr);
}

TEST(MemoryPool, ReusedMemoryIsZeroFilledAndNeighboursStayIntact) {
    auto pool = MemoryPool::Create();
    auto* a = static_cast<unsigned char*>(pool->Allocate(100));
    auto* b = static_cast<unsigned char*>(pool->Allocate(100));
    std::memset(a, 0xAB, 100);
    std::memset(b, 0xCD, 100);
    pool->Free(a, 100);
    auto* c = static_cast<unsigned char*>(pool->Allocate(100));
    // The check for zeros means something only if c is the memory that was filled with 0xAB, so
    // the address is compared first.
    EXPECT_EQ(c, a);
    EXPECT_EQ(std::vector<unsigned char>(c, c + 100), std::vector<unsigned char>(100, 0));
    EXPECT_EQ(std::vector<unsigned char>(b, b + 100), std::vector<unsigned char>(100, 0xCD));
}

TEST(MemoryPool, RefusedMemoryAsksAbortRetryIgnore) {
    auto pool = MemoryPool::Create();
    testsupport::MessageBoxAnswerer answerer;
    answerer.Queue(platform::IDRETRY);
    answerer.Queue(platform::IDIGNORE);
    // Installed after Create, so the pool's own first segment is not refused. 30000 bytes exceed
    // what a segment serves and go to the system each time.
    RefusingSystem refusing(2);
    EXPECT_EQ(pool->Allocate(30000), nullptr);  // refused, Retry, refused, Ignore
    const std::string expected =
        "||" + std::to_string(platform::MB_ABORTRETRYIGNORE | platform::MB_ICONERROR);
    std::vector<std::string> boxes;
    for (const testsupport::ShownBox& box : answerer.Boxes())
        boxes.push_back(box.text + "|" + box.caption + "|" + std::to_string(box.type));
    EXPECT_EQ(boxes, (std::vector<std::string>{expected, expected}));
    EXPECT_NE(pool->Allocate(30000), nullptr);  // the system gives again
}

TEST(MemoryPool, RetryGetsTheMemoryOnceTheSystemGivesIt) {
    testsupport::MessageBoxAnswerer retry(platform::IDRETRY);
    // Create itself asks the system for memory, so the hook and the answerer come before it. Each
    // of the three refusals is answered with Retry, and the fourth request succeeds.
    RefusingSystem refusing(3);
    auto pool = MemoryPool::Create();
    EXPECT_TRUE(pool);
}

TEST(MemoryPoolDeathTest, AbortEndsTheProcessWithCodeOne) {
    // This style starts the test program anew for the child process instead of continuing from a
    // fork, which is unreliable once threads exist. The hook is set in the child alone, so nothing
    // has to be cleared here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testsupport::MessageBoxAnswerer abort(platform::IDABORT);
            SetSystemAllocationFailureHook([](size_t) { return true; });
            MemoryPool::Create();
        },
        testing::ExitedWithCode(1), "");
}

TEST(ItemList, EmptyListAndNeighboursAtTheEnds) {
    auto list = ItemList::Create();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->First(), nullptr);
    EXPECT_EQ(list->Last(), nullptr);
    auto* one = static_cast<int*>(list->Append(sizeof(int)));
    auto* three = static_cast<int*>(list->Append(sizeof(int)));
    auto* two = static_cast<int*>(list->InsertBefore(three, sizeof(int)));
    *one = 1;
    *two = 2;
    *three = 3;
    std::vector<int> forwards;
    for (auto* p = static_cast<int*>(list->First()); p; p = NextItem(p)) forwards.push_back(*p);
    EXPECT_EQ(forwards, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(PreviousItem(one), nullptr);
    EXPECT_EQ(NextItem(three), nullptr);
    EXPECT_EQ(list->Last(), three);
}

TEST(ItemList, ItemsShareBlocksThatGoBackWhenEmptied) {
    // The count covers the blocks of all lists, so the test works with differences from its
    // starting value.
    const size_t before = ItemList::BlockCount();
    {
        auto list = ItemList::Create();
        // At about 110 bytes each, 200 items take some 22000 bytes and fit one block; 300 take
        // some 33000 and need a second.
        for (int i = 0; i < 200; ++i) list->Append(64);  // about 110 bytes each: one block
        EXPECT_EQ(ItemList::BlockCount(), before + 1);
        for (int i = 0; i < 100; ++i) list->Append(64);
        EXPECT_EQ(ItemList::BlockCount(), before + 2);
        list->Append(ItemList::BLOCK_CAPACITY + 1);  // too large for any block: one of its own
        EXPECT_EQ(ItemList::BlockCount(), before + 3);
    }
    EXPECT_EQ(ItemList::BlockCount(), before);
}

TEST(ItemList, AFreshListOfAMillionItemsIsFreedWithoutRecursion) {
    const size_t before = ItemList::BlockCount();
    {
        auto list = ItemList::Create();
        // Freeing the items with one nested call each would go a million calls deep and overflow
        // the stack.
        for (int i = 0; i < 1'000'000; ++i) ASSERT_NE(list->Append(8), nullptr);
    }
    EXPECT_EQ(ItemList::BlockCount(), before);
}

TEST(ItemList, NoBlockGivesNoList) {
    // 1000 refusals are far more than Create needs, so it cannot succeed by trying again and has
    // to return null.
    RefusingSystem refusing(1000);
    EXPECT_EQ(ItemList::Create(), nullptr);
}

TEST(HashTree, CountsKeysAndKeepsTheFirstValue) {
    auto pool = MemoryPool::Create();
    HashTree tree(*pool, 4);
    // More keys than announced, with keys that share low bits.
    for (uint32_t k = 0; k < 1000; ++k) tree.Add(k << 20, k);
    // The second Add raises the count to 2 but leaves the payload at 5; the 77 is dropped.
    tree.Add(5u << 20, 77);
    tree.Add(0xFFFFFFFFu, 9);
    EXPECT_EQ(tree.Count(5u << 20), 2u);
    EXPECT_EQ(*tree.Payload(5u << 20), 5u);
    EXPECT_EQ(tree.Count(999u << 20), 1u);
    EXPECT_EQ(*tree.Payload(0xFFFFFFFFu), 9u);
    // An absent key has count 0 and a null payload, so callers must check before they dereference
    // it.
    EXPECT_EQ(tree.Count(12345), 0u);
    EXPECT_EQ(tree.Payload(12345), nullptr);
}

}  // namespace
}  // namespace duoscan
