#pragma once
// Real write failures for save tests: a small tmpfs that fills up (needs root to mount) and a file
// size limit in a forked child (works for any user).
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace testsupport {

// Mounts a small tmpfs over mountPoint for the scope; Mounted() is false where mounting is not allowed.
class ScopedTmpfs {
public:
    explicit ScopedTmpfs(std::string mountPoint, const char* options = "size=64k")
        : m_path(std::move(mountPoint)) {
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", m_path.c_str(), "tmpfs", 0, options) == 0;
    }
    ~ScopedTmpfs() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool Mounted() const { return m_mounted; }

    // Takes every free block with a file named "filler".
    void Fill() const {
        const int fd = ::open((m_path + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return;
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

private:
    std::string m_path;
    bool m_mounted = false;
};

// Runs work in a forked child whose files may not grow past limit bytes (SIGXFSZ ignored, so such
// a write fails with EFBIG) and returns what work returned; "<child died>" when it gave nothing.
inline std::string RunWithFileSizeLimit(rlim_t limit, const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        const std::string result = work();
        (void)!::write(fds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof(buffer))) > 0;) result.append(buffer, got);
    ::close(fds[0]);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return child > 0 && WIFEXITED(status) ? result : "<child died>";
}

}  // namespace testsupport
