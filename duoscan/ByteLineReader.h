#pragma once
// Cuts a file into lines for the comparison: a line ends after its LF unit, and a line longer than
// 1024 bytes comes in pieces of 1024 bytes. NUL units become "." so that a line's text never ends
// early. Multi-byte encodings are cut in whole units, so a line never begins inside a unit.
#include <sys/types.h>
#include <cstddef>
#include <vector>

namespace duoscan {

class ByteLineReader {
public:
    static constexpr size_t LINE_PIECE_SIZE = 1024;

    // Reads fd with pread from offset start on; unitSize is 1, 2 or 4 bytes.
    ByteLineReader(int fd, off_t start, size_t unitSize, bool bigEndian);

    // The next line, valid until the next call; false at the end of the file or on a read error.
    bool NextLine(const char** text, size_t* length);
    // True once every byte of the file has been delivered.
    bool AtEnd() const { return m_eof && m_cursor == m_end; }
    // The errno of a failed read, 0 when none.
    int Error() const { return m_error; }

private:
    static constexpr size_t BUFFER_SIZE = 256 * 1024;

    void Fill();
    size_t FindLineEnd(size_t limit) const;
    void ReplaceNuls(char* text, size_t length) const;

    int m_fd;
    off_t m_offset;
    size_t m_unitSize;
    bool m_bigEndian;
    std::vector<char> m_buffer;
    size_t m_cursor = 0;
    size_t m_end = 0;
    bool m_eof = false;
    int m_error = 0;
};

}  // namespace duoscan
