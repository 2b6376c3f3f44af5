#pragma once
// Where the line readers get their units from: the bytes of an open file, or the UTF-16 units
// made of them.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sifton {

template <typename Unit>
class CUnitSource {
public:
    virtual ~CUnitSource() = default;
    // Up to max units; 0 at the end. A failed read counts as the end.
    virtual size_t Fill(Unit* destination, size_t max) = 0;
};

// The bytes of an open regular file. A short read that reaches the size the file had when it was
// opened ends it: the read that would only confirm the end is saved.
class CFileByteSource final : public CUnitSource<uint8_t> {
public:
    CFileByteSource(int fd, int64_t size) : m_fd(fd), m_size(size) {}
    size_t Fill(uint8_t* destination, size_t max) override;

private:
    int m_fd;
    int64_t m_size;
    int64_t m_delivered = 0;
    bool m_ended = false;
};

// Bytes already read first, then the rest of the file.
class CPrefixedByteSource final : public CUnitSource<uint8_t> {
public:
    CPrefixedByteSource(std::span<const uint8_t> prefix, CUnitSource<uint8_t>& rest)
        : m_prefix(prefix), m_rest(rest) {}
    size_t Fill(uint8_t* destination, size_t max) override;

private:
    std::span<const uint8_t> m_prefix;
    CUnitSource<uint8_t>& m_rest;
};

// UTF-16 units from bytes, little endian or with every byte pair swapped. An odd byte at the end
// of a read waits for the next one; an odd last byte of the file is never used.
class CUtf16Source final : public CUnitSource<char16_t> {
public:
    CUtf16Source(CUnitSource<uint8_t>& bytes, bool swapBytes) : m_bytes(bytes), m_swap(swapBytes) {}
    size_t Fill(char16_t* destination, size_t max) override;

private:
    CUnitSource<uint8_t>& m_bytes;
    bool m_swap;
    bool m_hasOddByte = false;
    uint8_t m_oddByte = 0;
};

}  // namespace sifton
