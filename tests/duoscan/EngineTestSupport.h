#pragma once
// Helpers of the engine tests: line lists from strings, listings rendered as text, files in a
// temporary folder.
#include "duoscan/CompareLine.h"
#include "duoscan/CompareSection.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace duoscan::test {

inline void Fill(LineList& lines, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) lines.Append(t.data(), t.size());
}

// Every line of every listing section as marker + text, in listing order.
std::string RenderListing(const ItemList& listing, const LineList& left, const LineList& right);

// The lines of the listing sections whose state is one of the given ones, concatenated.
std::string LinesWithStates(const ItemList& listing, const LineList& left, const LineList& right,
                            std::initializer_list<SectionState> states);

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "duoscan-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string Path(const std::string& name) const { return (m_root / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    std::filesystem::path m_root;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace duoscan::test
