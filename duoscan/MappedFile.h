#pragma once
// Read access to the listing file through a window of at most 128 KB that starts on a 64 KB
// boundary. The file is read with pread rather than mapped: a mapped file that another program
// truncates would raise SIGBUS.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace duoscan {

class CMappedFile {
public:
    static constexpr uint64_t VIEW_ALIGNMENT = 65536;
    static constexpr size_t VIEW_SIZE = 131072;
    static constexpr size_t PIECE_SIZE = 32768;

    CMappedFile() = default;
    ~CMappedFile();
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // Opens the file read-only and takes its size; false when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    uint64_t Size() const { return m_size; }

    // Copies up to length bytes from offset on, never beyond the size taken at opening; returns
    // the number copied (fewer when the file shrank underneath).
    size_t Read(uint64_t offset, size_t length, char* destination);

private:
    bool LoadView(uint64_t start);

    int m_fd = -1;
    uint64_t m_size = 0;
    std::vector<char> m_view;
    uint64_t m_viewStart = 0;
    size_t m_viewSize = 0;
    bool m_viewValid = false;
};

}  // namespace duoscan
