/*
 * Opens a regular file below a size limit and reads from it at given offsets. One descriptor is
 * owned from a successful Open until Close, the destructor or the next Open. ReadAt repeats
 * partial reads until the request is filled, the file ends or an error stops it.
 */
#include "nibblestone/ByteSource.h"

#include <unistd.h>

#include <cerrno>

#include "platform/RegularFile.h"

namespace nibblestone {

CFileByteSource::~CFileByteSource() {
    Close();
}

CFileByteSource::OpenStatus CFileByteSource::Open(const std::string& path, std::uint64_t maxLength) {
    Close();
    const platform::RegularFile file = platform::OpenRegularFile(path.c_str());
    if (file.notRegular) return OpenStatus::NotRegularFile;
    if (!file.ok()) {
        m_openError = file.error;
        return OpenStatus::OpenFailed;
    }
    m_length = static_cast<std::uint64_t>(file.size);
    // A length equal to maxLength is refused too; the descriptor is closed here because m_fd
    // hasn't taken it over.
    if (m_length >= maxLength) {
        ::close(file.fd);
        return OpenStatus::TooLarge;
    }
    m_fd = file.fd;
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
            // Bytes already read are returned instead of the error; -1 is kept for a failure
            // before the first byte.
            if (done > 0) break;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace nibblestone
