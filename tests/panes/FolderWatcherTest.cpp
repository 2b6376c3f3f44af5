// The File Explorer's folder watcher: names that come, go or move in the watched folder are reported
// with the tag of their watch, a burst is one report until acknowledged, nothing else is reported,
// and stopping ends and joins the thread at once. Runs under ThreadSanitizer in CI.
#include "panes/FolderWatcher.h"
#include "tests/support/InotifyRoom.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Long enough for a change to travel from the kernel to the callback many times over.
constexpr auto kReportWait = 5s;
// How long a change that must not be reported is given to show up anyway.
constexpr auto kQuietWait = 300ms;

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "watcherXXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

// Collects the reports of the watcher thread.
class Reports {
public:
    CFolderWatcher::Notify Notify() {
        return [this](std::uint64_t tag) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_tags.push_back(tag);
            m_changed.notify_all();
        };
    }
    bool WaitFor(std::size_t count, std::chrono::milliseconds limit = kReportWait) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_tags.size() >= count; });
    }
    std::vector<std::uint64_t> Tags() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_tags;
    }
    std::size_t Count() const { return Tags().size(); }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uint64_t> m_tags;
};

struct NameChange {
    const char* name;
    std::function<void(const Folder& watched, const Folder& elsewhere)> make;
};

void PrintTo(const NameChange& c, std::ostream* os) {
    *os << c.name;
}

class FolderWatcherNameChanges : public ::testing::TestWithParam<NameChange> {};

TEST_P(FolderWatcherNameChanges, AreReportedWithTheTagOfTheirWatch) {
    SKIP_WITHOUT_INOTIFY();
    Folder watched;
    Folder elsewhere;
    Touch(watched / "old");
    Touch(elsewhere / "outside");
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    ASSERT_TRUE(watcher.Start(watched.path().string(), 42));
    GetParam().make(watched, elsewhere);
    ASSERT_TRUE(reports.WaitFor(1)) << GetParam().name;
    EXPECT_EQ(reports.Tags().front(), 42u);
}

INSTANTIATE_TEST_SUITE_P(
    Each, FolderWatcherNameChanges,
    ::testing::Values(
        NameChange{"FileMade", [](const Folder& w, const Folder&) { Touch(w / "new"); }},
        NameChange{"FolderMade", [](const Folder& w, const Folder&) { fs::create_directory(w / "dir"); }},
        NameChange{"FileDeleted", [](const Folder& w, const Folder&) { fs::remove(w / "old"); }},
        NameChange{"Renamed", [](const Folder& w, const Folder&) { fs::rename(w / "old", w / "Old"); }},
        NameChange{"MovedOut", [](const Folder& w, const Folder& e) { fs::rename(w / "old", e / "old"); }},
        NameChange{"MovedIn", [](const Folder& w, const Folder& e) { fs::rename(e / "outside", w / "in"); }}),
    [](const ::testing::TestParamInfo<NameChange>& info) { return std::string(info.param.name); });

// Contents, sizes, times and permissions are no names; neither is anything inside a sub-folder.
TEST(FolderWatcher, OtherChangesAreNotReported) {
    SKIP_WITHOUT_INOTIFY();
    Folder watched;
    Touch(watched / "file");
    fs::create_directory(watched / "sub");
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    ASSERT_TRUE(watcher.Start(watched.path().string(), 1));

    std::ofstream(watched / "file", std::ios::app) << "more";
    fs::resize_file(watched / "file", 100);
    fs::permissions(watched / "file", fs::perms::owner_read);
    fs::last_write_time(watched / "file", fs::file_time_type::clock::now() - 1h);
    Touch(watched / "sub/deeper");
    std::this_thread::sleep_for(kQuietWait);
    EXPECT_EQ(reports.Count(), 0u);

    Touch(watched / "now");
    EXPECT_TRUE(reports.WaitFor(1));
}

// A thousand names made at once are one report until the receiver has taken it; the next change
// after that is reported again.
TEST(FolderWatcher, ABurstIsOneReportUntilAcknowledged) {
    SKIP_WITHOUT_INOTIFY();
    Folder watched;
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    ASSERT_TRUE(watcher.Start(watched.path().string(), 7));
    for (int i = 0; i < 1000; ++i) Touch(watched / ("f" + std::to_string(i)));
    ASSERT_TRUE(reports.WaitFor(1));
    std::this_thread::sleep_for(kQuietWait);
    EXPECT_EQ(reports.Count(), 1u);

    watcher.Acknowledge();
    Touch(watched / "after");
    EXPECT_TRUE(reports.WaitFor(2));
}

TEST(FolderWatcher, WhatCannotBeWatchedStartsNoThread) {
    Folder folder;
    Touch(folder / "file");
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    for (const std::string& path : {folder / "missing", folder / "file", std::string()}) {
        EXPECT_FALSE(watcher.Start(path, 1)) << path;
        EXPECT_FALSE(watcher.IsWatching()) << path;
    }
}

// The folder going away ends the watch after its report: the watcher says it no longer watches
// though nobody stopped it, and stopping afterwards still joins.
TEST(FolderWatcher, AWatchedFolderThatIsDeletedIsReported) {
    SKIP_WITHOUT_INOTIFY();
    Folder parent;
    const std::string watched = parent / "watched";
    fs::create_directory(watched);
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    ASSERT_TRUE(watcher.Start(watched, 3));
    fs::remove(watched);
    EXPECT_TRUE(reports.WaitFor(1));
    const auto limit = std::chrono::steady_clock::now() + kReportWait;
    while (watcher.IsWatching() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_TRUE(watcher.IsStarted());
    watcher.Stop();
    EXPECT_FALSE(watcher.IsStarted());
}

// Stopping while changes pour in, and starting anew each time, ends every thread cleanly; a new
// watch reports with its own tag.
TEST(FolderWatcher, StopsAndRestartsWhileChangesPourIn) {
    SKIP_WITHOUT_INOTIFY();
    Folder watched;
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    std::atomic<bool> done{false};
    std::thread maker([&] {
        for (int i = 0; !done; ++i) {
            const std::string path = watched / ("churn" + std::to_string(i % 50));
            Touch(path);
            ::unlink(path.c_str());
        }
    });
    for (std::uint64_t tag = 1; tag <= 50; ++tag) {
        ASSERT_TRUE(watcher.Start(watched.path().string(), tag));
        watcher.Acknowledge();
        std::this_thread::sleep_for(1ms);
        watcher.Stop();
        EXPECT_FALSE(watcher.IsWatching());
    }
    done = true;
    maker.join();
    const std::size_t before = reports.Count();
    ASSERT_TRUE(watcher.Start(watched.path().string(), 99));
    Touch(watched / "last");
    ASSERT_TRUE(reports.WaitFor(before + 1));
    EXPECT_EQ(reports.Tags().back(), 99u);
}

bool IsCloseOnExec(int fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

// The watcher's descriptors (its inotify queue and its kill event) do not leak into child programs.
TEST(FolderWatcher, ItsDescriptorsAreCloseOnExec) {
    SKIP_WITHOUT_INOTIFY();
    Folder watched;
    Reports reports;
    CFolderWatcher watcher(reports.Notify());
    ASSERT_TRUE(watcher.Start(watched.path().string(), 1));
    int found = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.find("inotify") == std::string::npos && target.find("eventfd") == std::string::npos)
            continue;
        ++found;
        EXPECT_TRUE(IsCloseOnExec(std::stoi(entry.path().filename().string()))) << target;
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
