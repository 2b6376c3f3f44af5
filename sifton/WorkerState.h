#pragma once
// What the owner of a search and its worker thread share; the worker holds it until it ends.
#include <atomic>
#include <thread>

namespace sifton {

struct WorkerState {
    std::atomic<bool> stop{false};
    // Set by Find, cleared just before OnFinished.
    std::atomic<bool> running{false};
    // Cleared by Find, set once OnFinished has returned.
    std::atomic<bool> exited{true};
    std::atomic<std::thread::id> workerId{};
};

}  // namespace sifton
