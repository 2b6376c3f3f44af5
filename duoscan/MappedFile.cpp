/*
 * Serves reads at any offset of a file through one cached view, filled with pread. Read splits a
 * request into pieces, has LoadView provide the view around each and copies from it, so nearby
 * reads cost no further system calls.
 */
#include "duoscan/MappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "platform/RegularFile.h"

namespace duoscan {

CMappedFile::~CMappedFile() {
    Close();
}

bool CMappedFile::Open(const std::string& path) {
    const platform::RegularFile file = platform::OpenRegularFile(path.c_str());
    if (!file.ok()) return false;
    // The old file is closed only after the new one has opened, so a failed Open leaves it usable.
    Close();
    m_fd = file.fd;
    m_size = static_cast<uint64_t>(file.size);
    m_view.resize(VIEW_SIZE);
    return true;
}

void CMappedFile::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_size = 0;
    // Otherwise a view of the old file with the same start would be served for the next one.
    m_viewValid = false;
}

bool CMappedFile::LoadView(uint64_t start) {
    if (m_viewValid && m_viewStart == start) return true;
    // The start must not exceed the size, or the subtraction wraps; Read ensures this.
    const size_t want = static_cast<size_t>(std::min<uint64_t>(VIEW_SIZE, m_size - start));
    size_t got = 0;
    while (got < want) {
        const ssize_t n = pread(m_fd, m_view.data() + got, want - got, static_cast<off_t>(start + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    m_viewStart = start;
    m_viewSize = got;
    m_viewValid = true;
    return got > 0;
}

size_t CMappedFile::Read(uint64_t offset, size_t length, char* destination) {
    if (m_fd < 0 || offset >= m_size) return 0;
    length = static_cast<size_t>(std::min<uint64_t>(length, m_size - offset));
    size_t copied = 0;
    while (copied < length) {
        const uint64_t at = offset + copied;
        // A view that holds the whole piece: it starts up to 64 KB before it.
        const uint64_t start =
            at < VIEW_ALIGNMENT ? 0 : (at + PIECE_SIZE) / VIEW_ALIGNMENT * VIEW_ALIGNMENT - VIEW_ALIGNMENT;
        // A failed or short view ends the copy, so callers must check the returned count.
        if (!LoadView(start) || at >= m_viewStart + m_viewSize) break;
        const size_t piece =
            std::min({length - copied, PIECE_SIZE, static_cast<size_t>(m_viewStart + m_viewSize - at)});
        std::copy_n(m_view.data() + (at - m_viewStart), piece, destination + copied);
        copied += piece;
    }
    return copied;
}

}  // namespace duoscan
