#pragma once
// Reads a text document's file in chunks of at most TEXT_CHUNK_SIZE bytes. Chunks of 8-bit text end
// just before a space, CR or LF byte (or a character boundary); UTF-16 and UTF-32 chunks are whole
// units, and the decoder carries what a chunk leaves unfinished. No Qt here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/TextEncoding.h"

// The largest chunk read while loading and the largest range written while saving.
inline constexpr int32_t TEXT_CHUNK_SIZE = 256000;

class CChunkFile {
public:
    enum ReadResult : int { READ_ERROR = -1, READ_END = 0, READ_CHUNK = 1 };
    enum class OpenError { None, CannotOpen, NotRegularFile };

    CChunkFile() = default;
    ~CChunkFile() { Close(); }
    CChunkFile(const CChunkFile&) = delete;
    CChunkFile& operator=(const CChunkFile&) = delete;

    // Opens an existing regular file for reading and records its size and write permission. The
    // encoding decides how chunks are cut. False when it cannot be opened (see GetOpenError).
    bool OpenRead(const char* path, int encoding = ENCODING_ANSI);
    // Delivers the next chunk into buffer (size + 1 bytes, the chunk is 0-terminated). READ_END once
    // the whole file was delivered; READ_ERROR when a read fails or the file ends before the size
    // recorded at open (it shrank while being read).
    ReadResult ReadChunk(char* buffer, size_t size);
    size_t GetChunkLength() const { return m_chunkLength; }
    int64_t GetSize() const { return m_size; }
    // Bytes delivered so far.
    int64_t GetPosition() const { return m_position; }
    // True when this user may not write the file.
    bool IsReadOnly() const { return m_readOnly; }
    bool IsOpen() const { return m_fd >= 0; }
    void Close();

    OpenError GetOpenError() const { return m_openError; }
    // errno of the last failed open or read, 0 for none.
    int GetErrorNumber() const { return m_errno; }

private:
    size_t ReadFully(char* buffer, size_t size);
    size_t CutPoint(const char* buffer, size_t n) const;

    int m_fd = -1;
    size_t m_unitSize = 1;
    size_t m_chunkLength = 0;
    int64_t m_size = 0;
    int64_t m_position = 0;
    bool m_readOnly = false;
    OpenError m_openError = OpenError::None;
    int m_errno = 0;
};
