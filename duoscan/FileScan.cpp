/*
 * Reduces a path to the one file to be compared. ScanRootOf checks that the path names a regular
 * file or a folder and makes it absolute; FirstFile then returns the file itself or walks the
 * folder with a stack of pending folders. Each visited folder is read and sorted in full before
 * anything is chosen, so the result does not hang on the order in which the directory returns
 * differing names.
 */
#include "duoscan/FileScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace duoscan {
namespace {

struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

bool ByName(const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// One folder's regular files and real sub-folders; links to folders are not followed, so a
// link loop cannot make the walk endless.
FolderListing ScanFolder(const std::string& folder) {
    FolderListing listing;
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    // A folder that cannot be opened counts as empty, and the walk goes on with the next one.
    if (!dir) return listing;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            listing.folders.push_back(name);
            continue;
        }
        // The link itself was examined above; this looks at its target, so a link to a regular
        // file is listed and a dangling one is skipped.
        if (S_ISLNK(st.st_mode) && fstatat(dirfd(dir.get()), entry->d_name, &st, 0) != 0) continue;
        if (S_ISREG(st.st_mode)) listing.files.push_back(name);
    }
    std::stable_sort(listing.files.begin(), listing.files.end(), ByName);
    std::stable_sort(listing.folders.begin(), listing.folders.end(), ByName);
    return listing;
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

std::optional<ScanRoot> ScanRootOf(const char* path) {
    struct stat st {};
    // Unlike the scan of a folder, stat follows links, so the root itself may be a link to a
    // folder.
    if (!path || stat(path, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> full(realpath(path, nullptr), &std::free);
    if (!full) return std::nullopt;
    return ScanRoot{full.get(), S_ISREG(st.st_mode)};
}

std::optional<std::string> FirstFile(const ScanRoot& root) {
    if (root.isFile) return root.fullPath;
    // Folders still to visit, the next one on top.
    std::vector<std::string> pending{root.fullPath};
    while (!pending.empty()) {
        const std::string folder = pending.back();
        pending.pop_back();
        FolderListing listing = ScanFolder(folder);
        // A folder's own files come before its sub-folders: "z.txt" is chosen over "a/b.txt".
        if (!listing.files.empty()) return Join(folder, listing.files.front());
        // Pushed in reverse so that the first name ends on top: with a and b, b is pushed first,
        // and all of a is walked before b.
        for (auto it = listing.folders.rbegin(); it != listing.folders.rend(); ++it) {
            pending.push_back(Join(folder, *it));
        }
    }
    return std::nullopt;
}

}  // namespace duoscan
