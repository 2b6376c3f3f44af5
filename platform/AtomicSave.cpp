#include "platform/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/ErrorText.h"

namespace platform {

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kTemporaryNameTries = 100;
// Keeps ".<name>.XXXXXX" within the 255-byte limit of a file name.
constexpr std::size_t kMaxBaseInTemporary = 200;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as any new file
constexpr mode_t kPermissionBits = 07777;
// Bytes asked of one kernel copy: far below what one call may move, and large enough to cost nothing.
constexpr std::uint64_t kKernelCopyStep = std::uint64_t{1} << 30;
// Bytes read and written at a time where the kernel cannot copy file to file.
constexpr std::size_t kCopyBuffer = 1024 * 1024;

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

// Reads exactly size bytes at offset; a source that ends first fails with ENODATA.
bool ReadExactly(int fd, char* out, std::size_t size, std::uint64_t offset, int* error) {
    while (size > 0) {
        const ssize_t got = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            *error = got < 0 ? errno : ENODATA;
            return false;
        }
        out += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// These mean only that the kernel cannot copy between the two files (another file system, a file
// system without the call, an old kernel): the bytes are then read and written instead.
bool KernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

enum class KernelCopy { kDone, kFailed, kCannot };

// Copies length bytes of from at offset to to's position inside the kernel; *copied counts what
// was moved, so a copy the kernel cannot finish goes on by reading from there.
KernelCopy CopyInKernel(int from, std::uint64_t offset, int to, std::uint64_t length, std::uint64_t* copied,
                        int* error) {
    while (*copied < length) {
        auto in = static_cast<off_t>(offset + *copied);
        const auto step = static_cast<std::size_t>(std::min(length - *copied, kKernelCopyStep));
        const ssize_t done = ::copy_file_range(from, &in, to, nullptr, step, 0);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && KernelCannotCopy(errno)) return KernelCopy::kCannot;
        if (done < 0) {
            *error = errno;
            return KernelCopy::kFailed;
        }
        // Some file systems copy nothing where they have bytes: reading tells whether the source ended.
        if (done == 0) return KernelCopy::kCannot;
        *copied += static_cast<std::uint64_t>(done);
    }
    return KernelCopy::kDone;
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

bool CAtomicSave::CopyFrom(int sourceFd, std::uint64_t offset, std::uint64_t length) {
    if (!m_open) return Fail(EBADF);
    if (m_error != 0) return false;
    int error = 0;
    if (m_inPlace) {
        // Held until Commit like written bytes: the source may be the very file written over.
        const std::size_t start = m_pending.size();
        m_pending.resize(start + static_cast<std::size_t>(length));
        if (ReadExactly(sourceFd, m_pending.data() + start, static_cast<std::size_t>(length), offset, &error))
            return true;
        m_pending.resize(start);
        return Fail(error);
    }
    if (CopyToTemporary(sourceFd, offset, length, &error)) return true;
    CloseTemporary();
    return Fail(error);
}

bool CAtomicSave::CopyToTemporary(int sourceFd, std::uint64_t offset, std::uint64_t length, int* error) {
    std::uint64_t copied = 0;
    const KernelCopy kernel = CopyInKernel(sourceFd, offset, m_fd, length, &copied, error);
    if (kernel != KernelCopy::kCannot) return kernel == KernelCopy::kDone;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBuffer, length - copied)));
    while (copied < length) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - copied));
        if (!ReadExactly(sourceFd, buffer.data(), step, offset + copied, error) ||
            !WriteAll(m_fd, buffer.data(), step, 0, false, error)) {
            return false;
        }
        copied += step;
    }
    return true;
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
