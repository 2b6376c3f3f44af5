#include "platform/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>

#include "platform/ErrorText.h"

namespace platform {

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kTemporaryNameTries = 100;
// Keeps ".<name>.XXXXXX" within the 255-byte limit of a file name.
constexpr std::size_t kMaxBaseInTemporary = 200;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 07777;

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A save through a symbolic link replaces the file it points at, not the link.
std::string ResolveLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

std::string RandomSuffix() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string suffix(6, 'x');
    for (char& c : suffix) c = kAlphabet[pick(generator)];
    return suffix;
}

bool WriteAll(int fd, const char* data, std::size_t size, off_t offset, bool positioned, int* error) {
    while (size > 0) {
        const ssize_t done = positioned ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        if (done == 0) {
            *error = EIO;
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
        offset += done;
    }
    return true;
}

bool ReadAll(int fd, std::string* bytes, int* error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = errno;
        return false;
    }
    bytes->resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t got = ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = errno;
            return false;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes->resize(done);
    return true;
}

// Writes bytes over the start of the file and cuts it to their length, synced.
bool Overwrite(int fd, const std::string& bytes, int* error) {
    if (!WriteAll(fd, bytes.data(), bytes.size(), 0, true, error)) return false;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // The file's bytes are already safe; a folder that cannot be synced costs only the rename's durability.
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

CAtomicSave::CAtomicSave(std::string targetPath) : m_target(std::move(targetPath)) {}

CAtomicSave::~CAtomicSave() {
    Abort();
}

bool CAtomicSave::Fail(int error) {
    if (m_error == 0) m_error = error != 0 ? error : EIO;
    return false;
}

std::string CAtomicSave::ErrorText() const {
    if (m_error == 0) return {};
    return platform::ErrorText(m_error);
}

bool CAtomicSave::Open() {
    if (m_open) return Fail(EBUSY);
    m_error = 0;
    m_inPlace = false;
    m_target = ResolveLinks(m_target);
    struct stat st {};
    const bool replaces = ::stat(m_target.c_str(), &st) == 0;
    if (!replaces && errno != ENOENT) return Fail(errno);
    if (replaces && S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (replaces && !S_ISREG(st.st_mode)) return Fail(EINVAL);
    // A rename would replace a file the user may not write.
    if (replaces && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) return Fail(errno);
    if (replaces && st.st_nlink > 1) return OpenInPlace();
    switch (OpenTemporary(replaces, st.st_uid, st.st_gid, st.st_mode & kPermissionBits)) {
        case TemporaryResult::kOpened:
            m_open = true;
            return true;
        case TemporaryResult::kWriteInPlace:
            return OpenInPlace();
        case TemporaryResult::kFailed:
            break;
    }
    return false;
}

CAtomicSave::TemporaryResult CAtomicSave::OpenTemporary(bool replaces, unsigned owner, unsigned group,
                                                        unsigned mode) {
    const std::string prefix =
        FolderOf(m_target) + "/." + BaseOf(m_target).substr(0, kMaxBaseInTemporary) + ".";
    for (int attempt = 0; attempt < kTemporaryNameTries && m_fd < 0; ++attempt) {
        const std::string name = prefix + RandomSuffix();
        m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        const int error = errno;
        // A folder that takes no new file can still have its writable files written in place.
        if (replaces && (error == EACCES || error == EPERM)) return TemporaryResult::kWriteInPlace;
        Fail(error);
        return TemporaryResult::kFailed;
    }
    if (!replaces) return TemporaryResult::kOpened;
    struct stat mine {};
    const bool keepsOwner = ::fstat(m_fd, &mine) == 0 &&
                            (mine.st_uid == owner || ::fchown(m_fd, owner, static_cast<gid_t>(-1)) == 0) &&
                            (mine.st_gid == group || ::fchown(m_fd, static_cast<uid_t>(-1), group) == 0) &&
                            ::fchmod(m_fd, mode) == 0;
    if (keepsOwner) return TemporaryResult::kOpened;
    // The new file could not carry the old one's owner, group or mode: write into the old one instead.
    CloseTemporary();
    return TemporaryResult::kWriteInPlace;
}

bool CAtomicSave::OpenInPlace() {
    m_fd = ::open(m_target.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) return Fail(errno);
    m_inPlace = true;
    m_open = true;
    m_pending.clear();
    return true;
}

bool CAtomicSave::Write(const void* data, std::size_t size) {
    if (!m_open) return Fail(EBADF);
    if (m_error != 0) return false;
    if (m_inPlace) {
        m_pending.append(static_cast<const char*>(data), size);
        return true;
    }
    int error = 0;
    if (WriteAll(m_fd, static_cast<const char*>(data), size, 0, false, &error)) return true;
    // Give the space back at once; the target was never touched.
    CloseTemporary();
    return Fail(error);
}

bool CAtomicSave::Commit() {
    if (!m_open) return Fail(EBADF);
    if (m_error != 0) {
        Abort();
        return false;
    }
    const bool done = m_inPlace ? CommitInPlace() : CommitRename();
    Abort();
    return done;
}

bool CAtomicSave::CommitRename() {
    if (::fsync(m_fd) != 0) return Fail(errno);
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) return Fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) return Fail(errno);
    m_temporary.clear();
    SyncFolder(FolderOf(m_target));
    return true;
}

bool CAtomicSave::CommitInPlace() {
    int error = 0;
    std::string old;
    if (!ReadAll(m_fd, &old, &error)) return Fail(error);
    // Reserve the space first, so a full disk usually fails before a byte of the file changes.
    if (m_pending.size() > old.size() &&
        ::fallocate(m_fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(m_pending.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        return Fail(errno);
    }
    if (Overwrite(m_fd, m_pending, &error)) return true;
    Fail(error);
    int restoreError = 0;
    (void)Overwrite(m_fd, old, &restoreError);
    return false;
}

void CAtomicSave::CloseTemporary() {
    if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
    m_temporary.clear();
}

void CAtomicSave::Abort() {
    CloseTemporary();
    m_pending.clear();
    m_pending.shrink_to_fit();
    m_open = false;
}

bool SaveFileAtomically(const std::string& targetPath, std::string_view bytes, std::string* errorText) {
    CAtomicSave save(targetPath);
    const bool done = save.Open() && save.Write(bytes.data(), bytes.size()) && save.Commit();
    if (!done && errorText) *errorText = save.ErrorText();
    return done;
}

}  // namespace platform
