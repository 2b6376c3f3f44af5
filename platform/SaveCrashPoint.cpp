/*
 * Counts save steps down in one atomic that both functions share.
 */
#include "platform/SaveCrashPoint.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<long> g_stepsLeft{-1};
}  // namespace

void KillAfterSaveSteps(long steps) {
    g_stepsLeft.store(steps);
}

void PassSaveStep() {
    if (g_stepsLeft.load(std::memory_order_relaxed) < 0) return;
    // Armed with 2, calls see 2, 1, then 0: the third kills.
    if (g_stepsLeft.fetch_sub(1) == 0) ::raise(SIGKILL);
}

}  // namespace platform
