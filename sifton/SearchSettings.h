#pragma once
// What one search looks for and where: the copies that Find takes of its arguments.
#include <string>

namespace sifton {

struct SearchSettings {
    std::u16string findText;
    std::u16string fileMasks;
    std::u16string folder;
    bool subFolders = false;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpressions = false;
};

}  // namespace sifton
