#include "platform/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/SaveCrashPoint.h"

namespace platform {

namespace {

// Bytes asked of one kernel copy: far below what one call may move, and large enough to cost nothing.
constexpr std::uint64_t kKernelCopyStep = std::uint64_t{1} << 30;
// Bytes read and written at a time where the kernel cannot copy file to file.
constexpr std::size_t kCopyBuffer = 1024 * 1024;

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
        PassSaveStep();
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

}  // namespace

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

bool WriteAll(int fd, const char* data, std::size_t size, int* error) {
    while (size > 0) {
        PassSaveStep();
        const ssize_t done = ::write(fd, data, size);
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
    }
    return true;
}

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

bool CopyRange(int from, std::uint64_t offset, int to, std::uint64_t length, int* error) {
    std::uint64_t copied = 0;
    const KernelCopy kernel = CopyInKernel(from, offset, to, length, &copied, error);
    if (kernel != KernelCopy::kCannot) return kernel == KernelCopy::kDone;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyBuffer, length - copied)));
    while (copied < length) {
        const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), length - copied));
        if (!ReadExactly(from, buffer.data(), step, offset + copied, error) ||
            !WriteAll(to, buffer.data(), step, error)) {
            return false;
        }
        copied += step;
    }
    return true;
}

bool Sync(int fd, int* error) {
    PassSaveStep();
    if (::fsync(fd) == 0) return true;
    *error = errno;
    return false;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool MakeFolders(const std::string& folder, int* error) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        *error = ENOTDIR;
        return false;
    }
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent, error)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    *error = errno;
    return false;
}

}  // namespace platform
