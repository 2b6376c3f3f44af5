#include "tests/duoscan/EngineTestSupport.h"

#include "duoscan/ListingWriter.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace duoscan::test {

std::string RenderListing(const ItemList& listing, const LineList& left, const LineList& right) {
    std::string out;
    for (auto* s = static_cast<const CompareSection*>(listing.First()); s; s = NextItem(s)) {
        const LineList& lines = s->side == SIDE_LEFT ? left : right;
        for (uint32_t i = s->first; i <= s->last; ++i) out += std::string(MarkerOf(s->state)) + lines.Text(i);
    }
    return out;
}

std::string LinesWithStates(const ItemList& listing, const LineList& left, const LineList& right,
                            std::initializer_list<SectionState> states) {
    std::string out;
    for (auto* s = static_cast<const CompareSection*>(listing.First()); s; s = NextItem(s)) {
        if (std::find(states.begin(), states.end(), s->state) == states.end()) continue;
        const LineList& lines = s->side == SIDE_LEFT ? left : right;
        for (uint32_t i = s->first; i <= s->last; ++i) out += lines.Text(i);
    }
    return out;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "duoscan-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_root = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace duoscan::test
