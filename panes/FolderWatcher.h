#pragma once
// Watches one folder, on a thread of its own, for names that come, go or change directly inside it
// (not in its sub-folders, not attributes or contents) and reports them through a callback. A burst
// of changes is one report until the receiver acknowledges it. No Qt: the thread touches nothing but
// its descriptors and the callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class CFolderWatcher {
public:
    // Called on the watcher thread with the tag of the watch that saw the change. It must not wait
    // for the thread that stops the watcher (posting an event is what it is for).
    using Notify = std::function<void(std::uint64_t tag)>;

    explicit CFolderWatcher(Notify notify);
    ~CFolderWatcher();
    CFolderWatcher(const CFolderWatcher&) = delete;
    CFolderWatcher& operator=(const CFolderWatcher&) = delete;

    // Stops the running watch, then watches the folder (a path as bytes); false, and no thread,
    // when it cannot be watched.
    bool Start(const std::string& path, std::uint64_t tag);
    // Sets the kill event and joins the thread; returns at once when none runs. The thread never
    // waits for the caller, so this cannot block for long.
    void Stop();
    // The thread still waits for changes: false once its folder has gone or its wait failed, so that
    // a watch of the same folder can be started again.
    bool IsWatching() const;
    // Started and not stopped since: the reports of this watch are for the folder of the last Start.
    bool IsStarted() const { return m_thread.joinable(); }
    // The receiver has taken the last report: the next change reports again.
    void Acknowledge();

private:
    struct Run;
    static void Watch(Run* run, const Notify* notify, std::uint64_t tag);
    static void WatchUntilEnd(Run* run, const Notify* notify, std::uint64_t tag);

    Notify m_notify;
    std::unique_ptr<Run> m_run;
    std::thread m_thread;
};
