/*
 * Reads a file through one large buffer and hands out its lines as pointers into it. NextLine has
 * Fill top the buffer up when less than a full piece is left, asks FindLineEnd where to cut, and
 * moves m_cursor past the line. The bytes from m_cursor to m_end are those read but not yet
 * delivered.
 */
#include "duoscan/ByteLineReader.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace duoscan {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kNulReplacement = '.';

}  // namespace

ByteLineReader::ByteLineReader(int fd, off_t start, size_t unitSize, bool bigEndian)
    : m_fd(fd), m_offset(start), m_unitSize(unitSize), m_bigEndian(bigEndian), m_buffer(BUFFER_SIZE) {}

void ByteLineReader::Fill() {
    // Moves the undelivered rest to the front, which overwrites lines handed out earlier.
    std::memmove(m_buffer.data(), m_buffer.data() + m_cursor, m_end - m_cursor);
    m_end -= m_cursor;
    m_cursor = 0;
    while (!m_eof && m_end < m_buffer.size()) {
        const ssize_t n = pread(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, m_offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A failed read ends the input just as the end of the file does, and what is already
            // buffered is still delivered; Error() tells the two cases apart.
            if (n < 0) m_error = errno;
            m_eof = true;
            break;
        }
        if (m_unitSize == 1) ReplaceNuls(m_buffer.data() + m_end, static_cast<size_t>(n));
        m_end += static_cast<size_t>(n);
        m_offset += n;
    }
}

// Offset just past the first LF unit before limit, or 0 when there is none.
size_t ByteLineReader::FindLineEnd(size_t limit) const {
    const char* base = m_buffer.data();
    if (m_unitSize == 1) {
        const void* lf = std::memchr(base + m_cursor, kLineFeed, limit - m_cursor);
        return lf ? static_cast<size_t>(static_cast<const char*>(lf) - base) + 1 : 0;
    }
    // A two-byte LF is 0A 00 in little-endian and 00 0A in big-endian order. The other bytes must
    // be zero: 0A 01 is a different character.
    const size_t lfByte = m_bigEndian ? m_unitSize - 1 : 0;
    for (size_t pos = m_cursor; pos + m_unitSize <= limit; pos += m_unitSize) {
        bool isLineFeed = base[pos + lfByte] == kLineFeed;
        for (size_t i = 0; isLineFeed && i < m_unitSize; ++i) isLineFeed = i == lfByte || base[pos + i] == 0;
        if (isLineFeed) return pos + m_unitSize;
    }
    return 0;
}

void ByteLineReader::ReplaceNuls(char* text, size_t length) const {
    if (m_unitSize == 1) {
        for (char* nul = static_cast<char*>(std::memchr(text, 0, length)); nul;
             nul = static_cast<char*>(std::memchr(nul, 0, text + length - nul))) {
            *nul = kNulReplacement;
        }
        return;
    }
    const size_t dotByte = m_bigEndian ? m_unitSize - 1 : 0;
    for (size_t pos = 0; pos + m_unitSize <= length; pos += m_unitSize) {
        bool isNul = true;
        for (size_t i = 0; isNul && i < m_unitSize; ++i) isNul = text[pos + i] == 0;
        if (isNul) text[pos + dotByte] = kNulReplacement;
    }
}

bool ByteLineReader::NextLine(const char** text, size_t* length) {
    // Refilling here keeps a line from being cut merely because the buffer ends.
    if (m_end - m_cursor < LINE_PIECE_SIZE && !m_eof) Fill();
    if (m_cursor == m_end) return false;
    const size_t limit = m_cursor + std::min(LINE_PIECE_SIZE, m_end - m_cursor);
    size_t stop = FindLineEnd(limit);
    // A line of 2500 bytes comes as 1024, 1024 and 452. As 1024 is a multiple of 1, 2 and 4, such
    // a cut never splits a unit.
    if (stop == 0) stop = limit;
    char* start = m_buffer.data() + m_cursor;
    *text = start;
    *length = stop - m_cursor;
    m_cursor = stop;
    // Bytes were cleaned as they were read; units only once a line has cut them right.
    if (m_unitSize > 1) ReplaceNuls(start, *length);
    return true;
}

}  // namespace duoscan
