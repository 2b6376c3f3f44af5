/*
 * Makes a uniquely named folder and deletes it with its content in the destructor. Write and
 * MakeFolder work below it, making parents as needed. The constructor throws on failure, while
 * Write and MakeFolder return the path even when nothing could be made.
 */
#include "tests/support/TempFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/support/FileBytes.h"

namespace testsupport {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. The call to mkdtemp replaces the X's in place, so pattern
    // then holds the real name.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/scrivora-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    // Tests that drop to the unprivileged user still reach their files.
    ::chmod(m_path.c_str(), 0755);
}

TempFolder::~TempFolder() {
    namespace fs = std::filesystem;
    // Errors go here because an exception leaving a destructor would end the program.
    std::error_code ignored;
    // Folders a test made read-only would keep their files.
    for (auto it = fs::recursive_directory_iterator(m_path, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Links are left out, as the change would reach their targets outside the folder. Rights
        // are added before increment enters the folder, so an unreadable one is walked too.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The walk does not visit the top folder itself.
    fs::permissions(m_path, fs::perms::owner_all, ignored);
    fs::remove_all(m_path, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string path = Path(name);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    WriteFileBytes(path, bytes);
    return path;
}

std::string TempFolder::MakeFolder(const std::string& name) const {
    const std::string path = Path(name);
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

std::set<std::string> FolderNames(const std::string& folder) {
    // The set gives sorted names, while readdir promises no order.
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(dir);
    return names;
}

}  // namespace testsupport
