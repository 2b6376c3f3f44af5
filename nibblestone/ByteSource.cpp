#include "nibblestone/ByteSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nibblestone {

CFileByteSource::~CFileByteSource() {
    Close();
}

CFileByteSource::OpenStatus CFileByteSource::Open(const std::string& path, std::uint64_t maxLength) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        m_openError = errno;
        return OpenStatus::OpenFailed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        m_openError = errno;
        ::close(fd);
        return OpenStatus::OpenFailed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return OpenStatus::NotRegularFile;
    }
    const auto length = static_cast<std::uint64_t>(info.st_size);
    if (length >= maxLength) {
        ::close(fd);
        m_length = length;
        return OpenStatus::TooLarge;
    }
    // Reads of a regular file never block; clearing the flag keeps them plain.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_length = length;
    m_openError = 0;
    return OpenStatus::Ok;
}

void CFileByteSource::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_length = 0;
}

ssize_t CFileByteSource::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(m_fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            if (done > 0) break;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace nibblestone
