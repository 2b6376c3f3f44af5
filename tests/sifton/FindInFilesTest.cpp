/*
 * Runs searches over temporary directories and checks the contract between the owner of a
 * CFindInFiles, its worker thread and the receiver. An accepted Find returns while the worker
 * reports through callbacks that end in OnFinished; the tests wait for that before they read the
 * recorded results. Where an outcome depends on how two threads interleave, a Gate parks the
 * worker inside a callback while the test acts, so the order is forced and not left to timing.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "SiftonTestSupport.h"
#include "sifton/FindInFiles.h"

namespace {

using namespace sifton_test;
using namespace std::chrono_literals;

// Holds the worker inside a callback until the test opens it.
class Gate {
public:
    // Marks the arrival before blocking, and the wait gives up the mutex, so WaitUntilEntered and
    // Open can get in. The predicate makes an Open that came first count too.
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void WaitUntilEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are guarded by m_mutex and never go back to false: a Gate serves one stop, and
    // once it is open later calls of Wait pass straight through.
    bool m_entered = false;
    bool m_open = false;
};

bool Start(CFindInFiles& search, RecordingReceiver& receiver, const std::u16string& text, const TempDir& dir,
           bool expression = false) {
    return search.Find(text, u"*", dir.Text(), true, true, false, expression, &receiver);
}

TEST(FindInFiles, SearchesOnAWorkerAndFinishesWithTheTotals) {
    TempDir dir;
    WriteFile(dir / "a.txt", "one needle\n");
    RecordingReceiver receiver;
    std::thread::id worker;
    receiver.onFinished = [&] { worker = std::this_thread::get_id(); };
    CFindInFiles search;
    ASSERT_TRUE(Start(search, receiver, u"needle", dir));
    ASSERT_TRUE(receiver.WaitForFinish());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(receiver.Texts().front(), u"Find all \"needle\", Case sensitive Subfolders  \"*\"");
    EXPECT_EQ(receiver.Totals(), u"Total found: 1 Matching files: 1 Total Files searched: 3");
    EXPECT_EQ(receiver.Hits(), (std::vector<Hit>{{dir.Text() + u"/a.txt", 1, 4, u"one needle\n"}}));
    EXPECT_EQ(receiver.Finished(), 1);
}

TEST(FindInFiles, RefusesStringsOfTheLimitAndMissingReceivers) {
    TempDir dir;
    const std::u16string atLimit(CFindInFiles::FIND_STRING_LIMIT, u'a');
    const std::u16string belowLimit(CFindInFiles::FIND_STRING_LIMIT - 1, u'a');
    CFindInFiles search;
    RecordingReceiver refused;
    EXPECT_FALSE(search.Find(atLimit, u"*", dir.Text(), false, false, false, false, &refused));
    EXPECT_FALSE(search.Find(u"a", atLimit, dir.Text(), false, false, false, false, &refused));
    EXPECT_FALSE(search.Find(u"a", u"*", atLimit, false, false, false, false, &refused));
    EXPECT_FALSE(search.Find(u"a", u"*", dir.Text(), false, false, false, false, nullptr));
    // Leaves time for a wrongly started worker to reach the receiver before the check that nothing
    // came.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(refused.Texts().empty());
    EXPECT_EQ(refused.Finished(), 0);

    RecordingReceiver accepted;
    ASSERT_TRUE(search.Find(belowLimit, belowLimit, belowLimit, false, false, false, false, &accepted));
    ASSERT_TRUE(accepted.WaitForFinish());
    // The header repeats the text and the mask but not the directory, hence twice the length. The
    // other 16 characters are its fixed parts without options: 10 up to the first opening quote, 3
    // for quote, comma and space, 1 more space and the 2 quotes round the mask.
    EXPECT_EQ(accepted.Texts().front().size(), 2 * belowLimit.size() + 16);
    EXPECT_EQ(accepted.Totals(), u"Total found: 0 Matching files: 0 Total Files searched: 0");
}

TEST(FindInFiles, RefusesASecondSearchWhileOneRuns) {
    TempDir dir;
    WriteFile(dir / "a.txt", "needle\n");
    Gate gate;
    RecordingReceiver first;
    first.onMatch = [&] { gate.Wait(); };
    CFindInFiles search;
    ASSERT_TRUE(Start(search, first, u"needle", dir));
    gate.WaitUntilEntered();
    RecordingReceiver second;
    EXPECT_FALSE(Start(search, second, u"needle", dir));
    // Called while the worker is held in OnMatch: it must leave the running search able to finish.
    search.Initialise();
    gate.Open();
    ASSERT_TRUE(first.WaitForFinish());
    // Right after OnFinished a new search may start.
    ASSERT_TRUE(Start(search, second, u"needle", dir));
    ASSERT_TRUE(second.WaitForFinish());
    EXPECT_EQ(second.Hits().size(), 1u);
    // Header and totals of the accepted search; the refused start must have sent this receiver
    // nothing.
    EXPECT_EQ(second.Texts().size(), 2u);
}

// The owner may start the next search while the last worker is still inside OnFinished, even when
// that OnFinished waits for the owner (as a receiver that hands results to its own thread does).
TEST(FindInFiles, NextSearchNeverWaitsForAFinishingWorker) {
    TempDir dir;
    WriteFile(dir / "a.txt", "needle\n");
    Gate gate;
    RecordingReceiver first;
    first.onFinished = [&] { gate.Wait(); };
    CFindInFiles search;
    ASSERT_TRUE(Start(search, first, u"needle", dir));
    gate.WaitUntilEntered();
    RecordingReceiver second;
    ASSERT_TRUE(Start(search, second, u"needle", dir));
    ASSERT_TRUE(second.WaitForFinish());
    // The first worker is still held in OnFinished until the gate opens below, so a Cleanup that
    // waited for it would hang here.
    search.Cleanup();
    gate.Open();
    ASSERT_TRUE(first.WaitForFinish());
    EXPECT_EQ(second.Hits().size(), 1u);
}

// The first search's OnFinished stops "its" search only after the owner has started the next one:
// that stop must not reach the new search.
TEST(FindInFiles, ACallbackStopsOnlyItsOwnSearch) {
    TempDir dir;
    constexpr int kFiles = 20;
    for (int k = 0; k < kFiles; ++k) WriteFile(dir / ("f" + std::to_string(k)), "needle\n");
    CFindInFiles search;
    // beforeStop keeps the first worker from stopping until the second search is under way;
    // reaching afterStop proves that StopSearch has returned.
    Gate beforeStop;
    Gate afterStop;
    RecordingReceiver first;
    first.onFinished = [&] {
        beforeStop.Wait();
        search.StopSearch();
        afterStop.Wait();
    };
    ASSERT_TRUE(Start(search, first, u"needle", dir));
    beforeStop.WaitUntilEntered();

    Gate heldAtFirstHit;
    RecordingReceiver second;
    bool held = false;
    second.onMatch = [&] {
        if (!std::exchange(held, true)) heldAtFirstHit.Wait();
    };
    ASSERT_TRUE(Start(search, second, u"needle", dir));
    heldAtFirstHit.WaitUntilEntered();
    // The second worker is parked at hit 1 of 20 while the stop runs to its end. A stop that
    // reached the new search would leave it short of the 20 hits expected below.
    beforeStop.Open();
    afterStop.WaitUntilEntered();
    heldAtFirstHit.Open();
    afterStop.Open();
    ASSERT_TRUE(second.WaitForFinish());
    EXPECT_EQ(second.Hits().size(), static_cast<size_t>(kFiles));
    ASSERT_TRUE(first.WaitForFinish());
}

// StopSearch from a thread of its own while the owner starts search after search: the state the
// two threads share is guarded (ThreadSanitizer checks this test).
TEST(FindInFiles, StopFromAnotherThreadWhileTheOwnerStartsSearches) {
    TempDir dir;
    WriteFile(dir / "a.txt", "needle\n");
    CFindInFiles search;
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done) search.StopSearch();
    });
    for (int round = 0; round < 20; ++round) {
        RecordingReceiver receiver;
        ASSERT_TRUE(Start(search, receiver, u"needle", dir));
        ASSERT_TRUE(receiver.WaitForFinish());
        search.Cleanup();
        // A stop can land at any moment of a round, so the hits are uncertain and just the single
        // OnFinished is checked.
        EXPECT_EQ(receiver.Finished(), 1);
    }
    done = true;
    stopper.join();
}

// Lines on which an expression with a back reference backtracks until each line's budget runs
// out: the whole file takes far longer than any test, so only Stop ends the search in time.
constexpr char16_t kRunawayExpression[] = u"a\\(a*\\)a*a*a*a*a*a*\\1[bc]";

// Writes 600 lines of one b followed by 6000 a's, about 3.6 MB. The expression needs a b or c
// after the run, where a line has only its line feed, so no line can match.
void WriteRunawayFile(const TempDir& dir) {
    std::string text;
    for (int line = 0; line < 600; ++line) text += "b" + std::string(6000, 'a') + "\n";
    WriteFile(dir / "runaway.txt", text);
}

TEST(FindInFiles, StopEndsEvenARunawayExpressionQuickly) {
    TempDir dir;
    WriteRunawayFile(dir);
    RecordingReceiver receiver;
    CFindInFiles search;
    ASSERT_TRUE(Start(search, receiver, kRunawayExpression, dir, true));
    std::this_thread::sleep_for(100ms);
    // Proves that the search is still busy; otherwise the stop would have nothing to end.
    EXPECT_EQ(receiver.Finished(), 0);
    search.StopSearch();
    ASSERT_TRUE(receiver.WaitForFinish());
    // Matching files is 1 with no hit found, so that figure is no count of files with hits.
    EXPECT_EQ(receiver.Totals(), u"Total found: 0 Matching files: 1 Total Files searched: 3");
}

TEST(FindInFiles, StopDuringTheWalkFinishesAtMostTheCurrentFile) {
    TempDir dir;
    for (int k = 0; k < 50; ++k) WriteFile(dir / ("f" + std::to_string(k)), "needle\n");
    CFindInFiles search;
    RecordingReceiver receiver;
    // StopSearch runs on the worker itself, inside the first OnMatch. With one needle in each
    // file, that limits the 50 possible hits to 1.
    receiver.onMatch = [&] { search.StopSearch(); };
    ASSERT_TRUE(Start(search, receiver, u"needle", dir));
    ASSERT_TRUE(receiver.WaitForFinish());
    EXPECT_EQ(receiver.Hits().size(), 1u);
    EXPECT_EQ(receiver.Totals().rfind(u"Total found: 1 Matching files: 1 ", 0), 0u) << U8(receiver.Totals());
}

TEST(FindInFiles, DestructorStopsAndWaitsForTheWorker) {
    TempDir dir;
    WriteRunawayFile(dir);
    RecordingReceiver receiver;
    auto search = std::make_unique<CFindInFiles>();
    ASSERT_TRUE(Start(*search, receiver, kRunawayExpression, dir, true));
    std::this_thread::sleep_for(50ms);
    // The destructor must stop the search and also outlast OnFinished, because the count is read
    // right after it without a wait.
    search.reset();
    EXPECT_EQ(receiver.Finished(), 1);
}

TEST(FindInFiles, CleanupFromOnFinishedNeverWaits) {
    TempDir dir;
    WriteFile(dir / "a.txt", "needle\n");
    CFindInFiles search;
    RecordingReceiver receiver;
    bool refusedInside = false;
    receiver.onFinished = [&] {
        // This runs on the worker, where waiting for the worker would never end, so Cleanup has to
        // return. The start that follows must be refused; its receiver dies with this callback.
        search.Cleanup();
        RecordingReceiver nested;
        refusedInside = !Start(search, nested, u"needle", dir);
    };
    ASSERT_TRUE(Start(search, receiver, u"needle", dir));
    ASSERT_TRUE(receiver.WaitForFinish());
    EXPECT_TRUE(refusedInside);
    search.Cleanup();
}

TEST(FindInFiles, MayBeDestroyedFromItsOwnOnFinished) {
    TempDir dir;
    WriteFile(dir / "a.txt", "needle\n");
    auto* search = new CFindInFiles;
    RecordingReceiver receiver;
    // The destructor runs on the very worker it would otherwise wait for, so it must let that
    // thread go instead of joining it.
    receiver.onFinished = [&] { delete search; };
    ASSERT_TRUE(Start(*search, receiver, u"needle", dir));
    ASSERT_TRUE(receiver.WaitForFinish());
    // Give the detached worker time to end before the receiver goes.
    std::this_thread::sleep_for(50ms);
}

class ThrowingReceiver : public RecordingReceiver {
public:
    void OnMatch(const char16_t*, int32_t, int32_t, int32_t, const char16_t*) override {
        throw std::runtime_error("receiver failed");
    }
};

// An exception that escapes the function of a std::thread ends the whole program, so the
// receiver's exception must be caught before that. The counts are left open; just the start of the
// totals is compared.
TEST(FindInFiles, AFailingReceiverStillGetsTheTotalsAndOnFinished) {
    TempDir dir;
    WriteFile(dir / "a.txt", "needle\n");
    ThrowingReceiver receiver;
    CFindInFiles search;
    ASSERT_TRUE(Start(search, receiver, u"needle", dir));
    ASSERT_TRUE(receiver.WaitForFinish());
    EXPECT_EQ(receiver.Totals().rfind(u"Total found: ", 0), 0u);
}

}  // namespace
