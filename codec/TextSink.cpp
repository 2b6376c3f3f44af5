/*
 * Repeats write() until the range is out; on failure, part of it may already be written.
 */
#include "codec/TextSink.h"

#include <unistd.h>

#include <cerrno>

bool CFdSink::WriteAll(const char* data, size_t length) {
    while (length > 0) {
        ssize_t written = ::write(m_fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as failure, or the loop might never end.
        if (written <= 0) return false;
        data += written;
        length -= static_cast<size_t>(written);
    }
    return true;
}
