#include "panes/FolderWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

namespace {

// Names only: a file or folder made, deleted or moved in or out, and the folder itself going.
constexpr std::uint32_t kNameChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// The events after which the watch is gone.
constexpr std::uint32_t kWatchGone = IN_IGNORED | IN_UNMOUNT;
constexpr std::size_t kEventBufferSize = 64 * 1024;
// A burst is taken as over after this long without a change...
constexpr std::chrono::milliseconds kQuietTime{30};
// ...or, while changes keep coming, this long after its first one.
constexpr std::chrono::milliseconds kLongestDelay{250};

enum class Batch { Nothing, Changed, Gone };

// Reads every queued event; what they amount to.
Batch ReadEvents(int fd) {
    alignas(inotify_event) char buffer[kEventBufferSize];
    Batch result = Batch::Nothing;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return result;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & kWatchGone) return Batch::Gone;
            if (event->mask & (kNameChanges | IN_Q_OVERFLOW)) result = Batch::Changed;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace

struct CFolderWatcher::Run {
    int notification = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    int kill = ::eventfd(0, EFD_CLOEXEC);
    // A report is out and not yet acknowledged: further changes are part of the same burst.
    std::atomic<bool> reported{false};
    // The thread has left its loop and waits for nothing any more.
    std::atomic<bool> ended{false};

    Run() = default;
    ~Run() {
        for (int fd : {notification, kill}) {
            if (fd >= 0) ::close(fd);
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void Report(const Notify& notify, std::uint64_t tag) {
        if (!reported.exchange(true)) notify(tag);
    }
};

CFolderWatcher::CFolderWatcher(Notify notify) : m_notify(std::move(notify)) {}

CFolderWatcher::~CFolderWatcher() {
    Stop();
}

// The watch is set before the thread starts, so no change made after Start returns is missed.
bool CFolderWatcher::Start(const std::string& path, std::uint64_t tag) {
    Stop();
    auto run = std::make_unique<Run>();
    if (run->notification < 0 || run->kill < 0) return false;
    if (::inotify_add_watch(run->notification, path.c_str(), kNameChanges | IN_ONLYDIR) < 0) return false;
    try {
        m_thread = std::thread(&CFolderWatcher::Watch, run.get(), &m_notify, tag);
    } catch (const std::system_error&) {
        return false;
    }
    m_run = std::move(run);
    return true;
}

void CFolderWatcher::Stop() {
    if (!m_thread.joinable()) return;
    const std::uint64_t one = 1;
    while (::write(m_run->kill, &one, sizeof(one)) < 0 && errno == EINTR) {
    }
    m_thread.join();
    m_run.reset();
}

bool CFolderWatcher::IsWatching() const {
    return m_thread.joinable() && !m_run->ended.load();
}

void CFolderWatcher::Acknowledge() {
    if (m_run) m_run->reported.store(false);
}

// The kill event wins over a change seen at the same time. A change is reported once the folder has
// been quiet for a moment, or a little later at most while changes keep coming, so that a burst
// costs the receiver few refreshes.
void CFolderWatcher::Watch(Run* run, const Notify* notify, std::uint64_t tag) {
    WatchUntilEnd(run, notify, tag);
    run->ended.store(true);
}

void CFolderWatcher::WatchUntilEnd(Run* run, const Notify* notify, std::uint64_t tag) {
    using Clock = std::chrono::steady_clock;
    pollfd fds[2] = {{run->kill, POLLIN, 0}, {run->notification, POLLIN, 0}};
    bool pending = false;
    Clock::time_point first;
    Clock::time_point last;
    for (;;) {
        int timeout = -1;
        if (pending) {
            const auto due = std::min(last + kQuietTime, first + kLongestDelay);
            timeout = static_cast<int>(std::max<std::int64_t>(
                0, std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count()));
        }
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || fds[0].revents != 0) return;
        if (ready == 0) {
            run->Report(*notify, tag);
            pending = false;
            continue;
        }
        if (fds[1].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
        const Batch batch = ReadEvents(run->notification);
        if (batch == Batch::Gone) {
            run->Report(*notify, tag);
            return;
        }
        if (batch != Batch::Changed) continue;
        last = Clock::now();
        if (!pending) first = last;
        pending = true;
    }
}
