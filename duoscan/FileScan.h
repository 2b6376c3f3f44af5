#pragma once
// Resolves a compared path to one file: a file stands for itself, a folder for the first regular
// file met when its folders are walked depth first, each folder's names in case-insensitive order.
#include <optional>
#include <string>

namespace duoscan {

struct ScanRoot {
    std::string fullPath;
    bool isFile = false;
};

// The root of an existing regular file or folder; nothing for a path that names nothing or names
// a device, a pipe or a socket (opening one would block or consume it).
std::optional<ScanRoot> ScanRootOf(const char* path);

// The full path of the root's first file, or nothing when it holds none.
std::optional<std::string> FirstFile(const ScanRoot& root);

}  // namespace duoscan
