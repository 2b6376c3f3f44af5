#pragma once
// Searches one open file: detects its encoding, cuts its text into lines with the 8-bit or the
// 16-bit reader, turns each line the matcher needs into UTF-16 and hands it on. The buffers are
// kept from file to file.
#include <atomic>
#include <cstdint>
#include <vector>

#include "sifton/LineReader.h"

namespace sifton {

class CLineMatcher;

class CFileLineReader {
public:
    explicit CFileLineReader(const std::atomic<bool>* stop) : m_stop(stop) {}

    // The path goes with every line to the matcher. A failed read counts as the end of the file.
    // size is what the file held when it was opened.
    void Read(int fd, int64_t size, const char16_t* filePath, CLineMatcher& matcher);

private:
    // Below this size the hint for sequential reading costs more than it brings.
    static constexpr int64_t SEQUENTIAL_HINT_BYTES = 1 << 20;

    void ReadBytes(const char16_t* filePath, const char16_t* encodingName, CLineMatcher& matcher);
    void ReadUnits(CUnitSource<char16_t>& units, const char16_t* filePath, const char16_t* encodingName,
                   CLineMatcher& matcher);
    char16_t* LineBuffer(size_t units);
    bool Stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

    const std::atomic<bool>* m_stop;
    CLineReader<uint8_t> m_bytes;
    CLineReader<char16_t> m_units;
    std::vector<char16_t> m_line;
};

}  // namespace sifton
