#include "text/core/ChunkFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "codec/Utf8.h"
#include "platform/RegularFile.h"

namespace {

constexpr char kSpace = 0x20;
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;

bool IsSeparator(char c) {
    return c == kSpace || c == kCr || c == kLf;
}

// The length of the n bytes without a UTF-8 form that they end in the middle of; a chunk that is
// nothing but the start of one stays whole, so that no chunk comes out empty.
size_t WithoutUnfinishedForm(const char* buffer, size_t n) {
    const size_t complete = utf8::CompleteLength(buffer, n);
    return complete > 0 ? complete : n;
}

}  // namespace

bool CChunkFile::OpenRead(const char* path, int encoding) {
    Close();
    m_chunkLength = 0;
    m_position = 0;
    m_errno = 0;
    m_openError = OpenError::None;
    m_unitSize = CodeUnitSize(encoding);
    const platform::RegularFile file = platform::OpenRegularFile(path);
    if (!file.ok()) {
        m_errno = file.error;
        m_openError = file.notRegular ? OpenError::NotRegularFile : OpenError::CannotOpen;
        return false;
    }
    m_fd = file.fd;
    m_size = file.size;
    // Effective IDs: whether this process may write the file, not what its mode bits say.
    m_readOnly = ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0;
    return true;
}

void CChunkFile::Close() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
}

size_t CChunkFile::ReadFully(char* buffer, size_t size) {
    size_t total = 0;
    while (total < size) {
        ssize_t got = ::pread(m_fd, buffer + total, size - total, m_position + static_cast<int64_t>(total));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            m_errno = errno;
            return 0;
        }
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    return total;
}

CChunkFile::ReadResult CChunkFile::ReadChunk(char* buffer, size_t size) {
    m_chunkLength = 0;
    if (m_fd < 0) return READ_ERROR;
    m_errno = 0;
    size_t wanted = size - size % m_unitSize;
    size_t n = ReadFully(buffer, wanted);
    if (m_errno != 0) return READ_ERROR;
    if (n == 0) {
        if (m_position >= m_size) return READ_END;
        m_errno = EIO;
        return READ_ERROR;
    }
    size_t length = CutPoint(buffer, n);
    buffer[length] = 0;
    m_chunkLength = length;
    m_position += static_cast<int64_t>(length);
    return READ_CHUNK;
}

// Where a chunk of n bytes read ends. 8-bit text is cut just before its last space, CR or LF (never
// at the first byte), else before an unfinished UTF-8 form; wider units are never cut.
size_t CChunkFile::CutPoint(const char* buffer, size_t n) const {
    if (m_unitSize > 1) return n;
    for (size_t i = n - 1; i > 0; --i) {
        if (IsSeparator(buffer[i])) return i;
    }
    return WithoutUnfinishedForm(buffer, n);
}
