/*
 * Opens a file by name, checks the open descriptor rather than the path, and reads it whole.
 * OpenRegularFile returns its outcome in a RegularFile; ReadRegularFile drains and closes that
 * descriptor, and RegularFileErrorText turns a failure into words.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ErrorText.h"

namespace platform {

namespace {

// O_NOCTTY keeps a terminal opened by mistake from becoming the process's controlling one.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr std::size_t kReadPiece = 64 * 1024;

}  // namespace

RegularFile OpenRegularFile(const char* path, int folderFd) {
    RegularFile file;
    const int fd = ::openat(folderFd >= 0 ? folderFd : AT_FDCWD, path, kReadFlags);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Taken before close, which may overwrite errno.
        file.error = errno;
        ::close(fd);
        return file;
    }
    if (!S_ISREG(info.st_mode)) {
        file.notRegular = true;
        ::close(fd);
        return file;
    }
    // Reads of a regular file never wait; the flag only kept the open from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.fd = fd;
    file.size = info.st_size;
    return file;
}

std::string RegularFileErrorText(const RegularFile& file) {
    if (file.notRegular) return "not a regular file";
    return ErrorText(file.error != 0 ? file.error : EIO);
}

bool ReadRegularFile(const std::string& path, std::string* bytes, std::string* errorText) {
    const RegularFile file = OpenRegularFile(path.c_str());
    bytes->clear();
    // The -1 only skips the loop; the reason stays in file.
    int error = file.ok() ? 0 : -1;
    while (error == 0) {
        const std::size_t used = bytes->size();
        // Grows by a full piece, then shrinks to what arrived: 65536 bytes plus a read of 100
        // leaves 65636.
        bytes->resize(used + kReadPiece);
        const ssize_t got = ::read(file.fd, bytes->data() + used, kReadPiece);
        bytes->resize(used + static_cast<std::size_t>(got > 0 ? got : 0));
        if (got == 0) break;
        // EINTR leaves error at 0, so the same piece is tried again.
        if (got < 0 && errno != EINTR) error = errno;
    }
    if (file.ok()) ::close(file.fd);
    if (error == 0) return true;
    if (errorText)
        *errorText = file.ok() ? RegularFileErrorText(RegularFile{-1, error}) : RegularFileErrorText(file);
    return false;
}

}  // namespace platform
