/*
 * Reads and writes whole files through binary streams, so the bytes pass through unchanged.
 */
#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace testsupport {

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<unreadable>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a late failure, such as a full disk, shows in
    // good().
    out.close();
    return out.good();
}

}  // namespace testsupport
