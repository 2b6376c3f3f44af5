#pragma once
// Where an encoder's bytes go: a file descriptor, a save file, or a test's seam.
#include <cstddef>

class ITextSink {
public:
    virtual ~ITextSink() = default;
    // Writes all bytes or reports failure.
    virtual bool WriteAll(const char* data, size_t length) = 0;
};

// Writes to a file descriptor it does not own, retrying short writes.
class CFdSink : public ITextSink {
public:
    explicit CFdSink(int fd) : m_fd(fd) {}
    bool WriteAll(const char* data, size_t length) override;

private:
    int m_fd;
};
