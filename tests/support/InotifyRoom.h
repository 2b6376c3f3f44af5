#pragma once
// Whether this user may open one more inotify instance. The limit (128 by default) is per user and
// shared by every program the user runs, session buses included; a folder watcher cannot start
// without one, so its tests are skipped, with the reason, where the machine has none left.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

inline bool InotifyInstanceAvailable() {
    const int fd = ::inotify_init1(IN_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace testsupport

#define SKIP_WITHOUT_INOTIFY()                    \
    if (!testsupport::InotifyInstanceAvailable()) \
    GTEST_SKIP() << "this user has no inotify instance left (fs.inotify.max_user_instances)"
