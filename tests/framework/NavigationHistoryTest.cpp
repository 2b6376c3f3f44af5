/*
 * Tests CNavigationHistory, a limited list of view and position pairs with an index for the
 * current place. Add puts a new pair at the end and makes it current; Back moves the index and
 * returns the pair it reaches, and an empty entry means there was nowhere to go. Closing a view
 * removes its pairs, and a NavigationScope keeps Add from recording anything while it exists.
 */
#include <gtest/gtest.h>

#include "framework/NavigationHistory.h"

namespace {

// Views are opaque to the history; distinct addresses stand for distinct views.
CView* ViewAt(int n) {
    // The pointers are only compared, never followed. Numbers start at 1, because 0 would give a
    // null pointer.
    return reinterpret_cast<CView*>(static_cast<uintptr_t>(0x1000 * n));
}

const NavigationEntry kNone{};

TEST(NavigationHistoryTest, StepsBackAndForwardAndAppendsBehindEverything) {
    CNavigationHistory history;
    CView* view = ViewAt(1);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_EQ(history.Back(), kNone);
    EXPECT_EQ(history.Forward(), kNone);
    // The index now stands on 30, the newest entry, so the first Back returns 20.
    for (int32_t position : {10, 20, 30}) history.Add(view, position);

    EXPECT_EQ(history.Back(), (NavigationEntry{view, 20}));
    EXPECT_EQ(history.Back(), (NavigationEntry{view, 10}));
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_TRUE(history.CanGoForward());
    EXPECT_EQ(history.Back(), kNone);

    // Added while the index is at 0, the new place goes behind 30 and nothing ahead is cut off:
    // 10, 20, 30, 40, with the index at 3.
    history.Add(view, 40);
    ASSERT_EQ(history.GetCount(), 4);
    EXPECT_EQ(history.GetAt(3), (NavigationEntry{view, 40}));
    EXPECT_EQ(history.GetCurrentIndex(), 3);
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.GetAt(4), kNone);
    EXPECT_EQ(history.GetAt(-1), kNone);
}

TEST(NavigationHistoryTest, AnEntryAlreadyListedIsNotAddedAndDoesNotMoveTheIndex) {
    CNavigationHistory history;
    CView* view = ViewAt(1);
    history.Add(view, 10);
    history.Add(view, 20);
    history.Add(view, 30);
    // Moves the index from 2 to 1, so it is not at the end when the known places are added again.
    history.Back();
    history.Add(view, 10);
    history.Add(view, 20);
    EXPECT_EQ(history.GetCount(), 3);
    EXPECT_EQ(history.GetCurrentIndex(), 1);
}

TEST(NavigationHistoryTest, KeepsTheNewestTwentyPlaces) {
    CNavigationHistory history;
    // Positions 0 to 24 are added; the five oldest drop out, which leaves 5 at index 0 and 24 at
    // index 19.
    for (int32_t position = 0; position < 25; ++position) history.Add(ViewAt(1), position);
    ASSERT_EQ(history.GetCount(), NAV_HISTORY_MAX);
    EXPECT_EQ(history.GetAt(0).position, 5);
    EXPECT_EQ(history.GetAt(19).position, 24);
}

TEST(NavigationHistoryTest, SingleEntryAllowsNeitherDirection) {
    CNavigationHistory history;
    history.Add(ViewAt(1), 7);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
}

TEST(NavigationHistoryTest, SplitPanesAreDistinctViewsAtEqualPositions) {
    CNavigationHistory history;
    history.Add(ViewAt(1), 5);
    // A place is the view and the position together, so the same position in another view is a new
    // entry.
    history.Add(ViewAt(2), 5);
    EXPECT_EQ(history.GetCount(), 2);
}

TEST(NavigationHistoryTest, ClosingAViewRemovesItsEntriesAcrossViews) {
    CNavigationHistory history;
    CView* first = ViewAt(1);
    CView* second = ViewAt(2);
    history.Add(first, 1);
    history.Add(second, 2);
    history.Add(first, 3);
    history.Add(second, 4);
    EXPECT_EQ(history.Back(), (NavigationEntry{first, 3}));

    // The index stood at 2 in first 1, second 2, first 3, second 4. Without the first view, 2 and
    // 4 remain and the index is on 4, so the next Back gives 2.
    history.RemoveView(first);
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetAt(0), (NavigationEntry{second, 2}));
    EXPECT_EQ(history.GetCurrentIndex(), 1);
    EXPECT_EQ(history.Back(), (NavigationEntry{second, 2}));

    history.RemoveView(second);
    EXPECT_EQ(history.GetCount(), 0);
    // An empty list has the index -1, and both directions return the empty entry.
    EXPECT_EQ(history.GetCurrentIndex(), -1);
    EXPECT_FALSE(history.CanGoBack());
    EXPECT_FALSE(history.CanGoForward());
    EXPECT_EQ(history.Back(), kNone);
    EXPECT_EQ(history.Forward(), kNone);
}

// Activating the entry's frame and moving its caret report caret moves of their own; while the
// main frame navigates they are not places, so a second Back goes one place further back.
TEST(NavigationHistoryTest, CaretMovesWhileNavigatingAddNothing) {
    CNavigationHistory history;
    CView* first = ViewAt(1);
    CView* second = ViewAt(2);
    history.Add(first, 10);
    history.Add(second, 20);
    history.Add(first, 30);

    NavigationEntry entry;
    {
        CNavigationHistory::NavigationScope navigating(history);
        entry = history.Back();
        history.Add(second, 99);  // the other view's old caret, reported when its frame activates
        history.Add(entry.view, entry.position);
    }
    EXPECT_EQ(entry, (NavigationEntry{second, 20}));
    EXPECT_EQ(history.GetCount(), 3);
    {
        CNavigationHistory::NavigationScope navigating(history);
        // The index moves from 1 to 0. Had the 99 been recorded, the index would have gone to the
        // end and this Back would have returned 30.
        EXPECT_EQ(history.Back(), (NavigationEntry{first, 10}));
        history.Add(first, 55);
    }
    EXPECT_EQ(history.GetCount(), 3);
    // The same place that was ignored inside the scope is recorded now, so the end of the scope
    // lifts the block.
    history.Add(first, 55);
    EXPECT_EQ(history.GetCount(), 4);
}

}  // namespace
