#pragma once
// Where the original bytes of a hex document come from: a file read on demand with pread. A file
// is never read whole; a file that shrinks while open gives short reads, never a signal.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace nibblestone {

class IByteSource {
public:
    virtual ~IByteSource() = default;
    // Up to size bytes at offset; fewer at the end of the source; -1 with errno set on failure.
    virtual ssize_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // The open file the bytes are read from, so a save can have them copied file to file; -1 when
    // they come from elsewhere.
    virtual int FileDescriptor() const { return -1; }
};

class CFileByteSource : public IByteSource {
public:
    enum class OpenStatus { Ok, OpenFailed, NotRegularFile, TooLarge };

    CFileByteSource() = default;
    ~CFileByteSource() override;
    CFileByteSource(const CFileByteSource&) = delete;
    CFileByteSource& operator=(const CFileByteSource&) = delete;

    // Opens a regular file of less than maxLength bytes for reading through the program's one open,
    // which never waits on a FIFO.
    OpenStatus Open(const std::string& path, std::uint64_t maxLength);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    // The length when the file was opened.
    std::uint64_t Length() const { return m_length; }
    // errno of a failed open.
    int OpenError() const { return m_openError; }

    ssize_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) override;
    int FileDescriptor() const override { return m_fd; }

private:
    int m_fd = -1;
    std::uint64_t m_length = 0;
    int m_openError = 0;
};

}  // namespace nibblestone
