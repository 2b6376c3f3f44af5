#include "platform/SaveTemporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <utility>

#include "platform/FileCopy.h"
#include "platform/SaveCrashPoint.h"

namespace platform {

namespace {

constexpr int kNameTries = 100;
// Keeps ".<name>.XXXXXX.journal" within the 255-byte limit of a file name.
constexpr std::size_t kMaxBaseInTemporary = 200;
constexpr std::size_t kSuffixLength = 6;
// A temporary this old and unlocked belongs to no save still running.
constexpr time_t kStaleSeconds = 60;
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string RandomSuffix() {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string suffix(kSuffixLength, 'x');
    for (char& c : suffix) c = kAlphabet[pick(generator)];
    return suffix;
}

bool IsSuffixLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsTemporaryName(const std::string& name, const std::string& start) {
    if (name.size() != start.size() + kSuffixLength || name.compare(0, start.size(), start) != 0)
        return false;
    for (std::size_t i = start.size(); i < name.size(); ++i)
        if (!IsSuffixLetter(name[i])) return false;
    return true;
}

// A file without a name is linked through its /proc entry, which needs no privilege.
bool CanLinkUnnamed() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// These mean the file system (or kernel) has no unnamed files.
bool NoUnnamedFiles(int error) {
    return error == EISDIR || error == EOPNOTSUPP || error == EINVAL || error == ENOENT;
}

bool IsStale(int folderFd, const std::string& name) {
    struct stat st {};
    if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
           st.st_mtime + kStaleSeconds < std::time(nullptr);
}

// Removes name while holding its lock, so a save that still has it open keeps it.
void RemoveIfUnlocked(int folderFd, const std::string& name) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_nlink == 1)
        (void)::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
}

}  // namespace

bool CSaveTemporary::Create(int access, int* error, unsigned mode) {
    if (CanLinkUnnamed()) {
        PassSaveStep();
        m_fd = ::open(FolderOf(m_prefix).c_str(), O_TMPFILE | access | O_CLOEXEC, mode);
        if (m_fd < 0 && !NoUnnamedFiles(errno)) {
            *error = errno;
            return false;
        }
    }
    for (int attempt = 0; attempt < kNameTries && m_fd < 0; ++attempt) {
        const std::string name = m_prefix + RandomSuffix();
        PassSaveStep();
        m_fd = ::open(name.c_str(), O_CREAT | O_EXCL | access | O_CLOEXEC, mode);
        if (m_fd >= 0)
            m_name = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        *error = errno;
        return false;
    }
    (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    return true;
}

bool CSaveTemporary::Link(int* error) {
    if (!m_name.empty()) return true;
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        if (LinkAs(NewTemporaryName(m_prefix), error)) return true;
        if (*error != EEXIST) return false;
    }
    return false;
}

bool CSaveTemporary::LinkAs(const std::string& name, int* error) {
    PassSaveStep();
    const bool done = m_name.empty() ? ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(m_fd)).c_str(),
                                                AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                                     : ::rename(m_name.c_str(), name.c_str()) == 0;
    if (!done) {
        *error = errno;
        return false;
    }
    m_name = name;
    return true;
}

bool CSaveTemporary::Close(int* error) {
    if (m_fd < 0) return true;
    if (::close(std::exchange(m_fd, -1)) == 0) return true;
    *error = errno;
    return false;
}

// The name goes while the lock is still held, so nothing takes the file for a stale one meanwhile.
void CSaveTemporary::Discard() {
    if (!m_name.empty()) {
        PassSaveStep();
        ::unlink(m_name.c_str());
    }
    m_name.clear();
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
}

// The program's own mark in the name: the clean-up must never take a user's ".name.sample".
std::string TemporaryPrefix(const std::string& target) {
    return FolderOf(target) + "/." + BaseOf(target).substr(0, kMaxBaseInTemporary) + ".scrivora~";
}

std::string NewTemporaryName(const std::string& prefix) {
    return prefix + RandomSuffix();
}

void RemoveStaleTemporaries(const std::string& prefix) {
    const std::string start = BaseOf(prefix);
    DIR* dir = ::opendir(FolderOf(prefix).c_str());
    if (!dir) return;
    const int folderFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsTemporaryName(name, start) && IsStale(folderFd, name)) RemoveIfUnlocked(folderFd, name);
    }
    ::closedir(dir);
}

}  // namespace platform
