/*
 * Writes the listing by walking its sections in order and putting the state's marker before each
 * line taken from the left or right file. All output passes through one large buffer that
 * remembers the first write error, so the loop needs no checks and the result is examined once,
 * after the final flush.
 */
#include "duoscan/ListingWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <vector>

namespace duoscan {
namespace {

constexpr size_t kMarkerLength = 4;
constexpr size_t kWriteBufferSize = 1 << 20;
constexpr mode_t kListingMode = 0600;

// Does not own the descriptor and does not flush on destruction: the caller must call Flush before
// closing, or the buffered tail is lost.
class BufferedFile {
public:
    explicit BufferedFile(int fd) : m_fd(fd), m_buffer(kWriteBufferSize) {}

    void Write(const char* bytes, size_t length) {
        if (m_used + length > kWriteBufferSize) Flush();
        // The buffer was flushed just above, so writing a large piece directly keeps the order.
        if (length > kWriteBufferSize) {
            WriteAll(bytes, length);
            return;
        }
        std::memcpy(m_buffer.data() + m_used, bytes, length);
        m_used += length;
    }

    void Flush() {
        WriteAll(m_buffer.data(), m_used);
        m_used = 0;
    }

    int Error() const { return m_error; }

private:
    void WriteAll(const char* bytes, size_t length) {
        // After an error later writes do nothing, which keeps the first errno.
        while (length > 0 && m_error == 0) {
            const ssize_t n = write(m_fd, bytes, length);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of 0 bytes sets no errno, so EIO stands in for it and ends the loop.
                m_error = n < 0 ? errno : EIO;
                return;
            }
            bytes += n;
            length -= static_cast<size_t>(n);
        }
    }

    int m_fd;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    int m_error = 0;
};

}  // namespace

const char* MarkerOf(SectionState state) {
    switch (state) {
        case STATE_LEFT_ONLY:
            return " <! ";
        case STATE_RIGHT_ONLY:
            return " !> ";
        case STATE_MOVED_LEFT:
            return " <- ";
        case STATE_MOVED_RIGHT:
            return " -> ";
        default:
            return "    ";
    }
}

int WriteListing(const ItemList& listing, const LineList& left, const LineList& right,
                 const char* outputPath) {
    if (!outputPath) return EFAULT;
    const int fd = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, kListingMode);
    if (fd < 0) return errno;
    BufferedFile file(fd);
    for (auto* s = static_cast<const CompareSection*>(listing.First()); s; s = NextItem(s)) {
        const LineList& lines = s->side == SIDE_LEFT ? left : right;
        const char* marker = MarkerOf(s->state);
        // The last index is inclusive: first 3 and last 5 write three lines.
        for (uint32_t i = s->first; i <= s->last; ++i) {
            file.Write(marker, kMarkerLength);
            const char* text = lines.Text(i);
            file.Write(text, std::strlen(text));
        }
    }
    file.Flush();
    int error = file.Error();
    if (error != 0) {
        // A listing cut short would show lines as missing that are not; the first error is the
        // one to report, whatever the truncation gives.
        [[maybe_unused]] const int truncated = ftruncate(fd, 0);
    }
    // Some file systems report a failed write only at close; an earlier error takes precedence.
    if (close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace duoscan
