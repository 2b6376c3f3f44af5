#pragma once
// What the owner of a search and its worker thread share; the worker holds it until it ends.
#include <atomic>

namespace sifton {

struct WorkerState {
    // Set by Find once it holds the worker's thread: the worker waits for it before its first
    // callback, so that no callback (not even one that destroys the owner) overtakes Find.
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    // Set by Find, cleared just before OnFinished.
    std::atomic<bool> running{false};
    // Set once OnFinished has returned: joining the worker then cannot wait for anything.
    std::atomic<bool> exited{false};
};

}  // namespace sifton
