#pragma once
// Helpers of the hex engine tests: files in a temporary folder and whole-buffer reads.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "nibblestone/HexBuffer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace hextest {

using Bytes = std::vector<std::uint8_t>;

// The shared temporary folder, written and read as byte vectors.
class TempFolder : public testsupport::TempFolder {
public:
    std::string Write(const std::string& name, const Bytes& bytes) const {
        return testsupport::TempFolder::Write(name, std::string(bytes.begin(), bytes.end()));
    }
};

inline Bytes ReadFile(const std::string& path) {
    const std::string bytes = testsupport::ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline Bytes RandomBytes(std::size_t size, std::mt19937& random) {
    Bytes bytes(size);
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    return bytes;
}

inline Bytes Contents(nibblestone::CHexBuffer& buffer) {
    Bytes bytes(static_cast<std::size_t>(buffer.Length()));
    bytes.resize(buffer.Read(0, bytes.data(), bytes.size()));
    return bytes;
}

// Writes the bytes to a file of the folder and opens the buffer on it; returns the file's path.
inline std::string OpenOn(nibblestone::CHexBuffer& buffer, const TempFolder& folder, const Bytes& bytes,
                          const std::string& name = "data.bin") {
    const std::string path = folder.Write(name, bytes);
    std::string error;
    if (!buffer.Open(path, error)) throw std::runtime_error(error);
    return path;
}

inline Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace hextest
