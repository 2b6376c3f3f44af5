/*
 * Detects the encoding from a sample that is only peeked at, skips the byte order mark, then reads
 * lines from the same byte reader or passes its unread bytes to a 16-bit one. Both paths build
 * each line in one reused buffer, so its text lasts only until the next line. The stop flag is
 * checked before each line.
 */
#include "sifton/FileLineReader.h"

#include <fcntl.h>

#include <algorithm>

#include "sifton/LineMatcher.h"
#include "sifton/SearchEncodingDetector.h"
#include "sifton/Unicode.h"

namespace sifton {

char16_t* CFileLineReader::LineBuffer(size_t units) {
    // The extra unit is for the terminating NUL. Growing may move the buffer, so a pointer from an
    // earlier call must not be used after this one.
    if (m_line.size() < units + 1) m_line.resize(units + 1);
    return m_line.data();
}

void CFileLineReader::Read(int fd, int64_t size, const char16_t* filePath, CLineMatcher& matcher) {
    if (size > SEQUENTIAL_HINT_BYTES) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    CFileByteSource file(fd, size);
    m_bytes.Start(file, m_stop);
    CSearchEncodingDetector detector;
    int bomLength = 0;
    const SearchEncoding encoding =
        detector.Detect(m_bytes.Peek(CSearchEncodingDetector::DETECT_SAMPLE_SIZE), &bomLength);
    m_bytes.Skip(static_cast<size_t>(bomLength));
    const char16_t* name = CSearchEncodingDetector::EncodingName(encoding);
    if (CSearchEncodingDetector::IsReadAs8Bit(encoding)) {
        ReadBytes(filePath, name, matcher);
        return;
    }
    // The bytes already buffered come first, then the rest of the file; reading on from the file
    // alone would lose them.
    CPrefixedByteSource rest(m_bytes.Unread(), file);
    CUtf16Source units(rest, encoding == SEARCH_ENCODING_UTF16BE);
    ReadUnits(units, filePath, name, matcher);
}

void CFileLineReader::ReadBytes(const char16_t* filePath, const char16_t* encodingName,
                                CLineMatcher& matcher) {
    LinePiece<uint8_t> piece;
    while (!Stopped() && m_bytes.Next(piece, matcher.GetPrefilter())) {
        if (!matcher.MayHoldHit(piece.data, piece.length)) continue;
        // One unit per byte is enough: two bytes of UTF-8 give one unit, and four give two.
        char16_t* line = LineBuffer(piece.length);
        const size_t length = DecodeUtf8(piece.data, piece.length, line);
        line[length] = 0;
        matcher.MatchLine(filePath, encodingName, line, static_cast<int32_t>(length), piece.lineNumber);
    }
}

// A line is searched up to its first NUL unit; the units after it read as NUL.
void CFileLineReader::ReadUnits(CUnitSource<char16_t>& units, const char16_t* filePath,
                                const char16_t* encodingName, CLineMatcher& matcher) {
    m_units.Start(units, m_stop);
    LinePiece<char16_t> piece;
    while (!Stopped() && m_units.Next(piece, matcher.GetUnitPrefilter())) {
        char16_t* line = LineBuffer(piece.length);
        const char16_t* nul = std::find(piece.data, piece.data + piece.length, u'\0');
        // The units a, NUL, b become a, NUL, NUL and a closing NUL, while the length passed on
        // stays 3.
        std::fill(std::copy(piece.data, nul, line), line + piece.length + 1, u'\0');
        matcher.MatchLine(filePath, encodingName, line, static_cast<int32_t>(piece.length), piece.lineNumber);
    }
}

}  // namespace sifton
