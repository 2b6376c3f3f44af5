#include "panes/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Takes the descriptor; null (descriptor closed) when it is no folder.
DirHandle OpenFolder(int fd) {
    if (fd < 0) return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir) ::close(fd);
    return DirHandle(dir);
}

enum class EntryKind { Hidden, Link, Folder, Other };

EntryKind KindOf(int folderFd, const dirent* entry) {
    if (entry->d_name[0] == '.') return EntryKind::Hidden;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Hidden;
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_LNK) return EntryKind::Link;
    return type == DT_DIR ? EntryKind::Folder : EntryKind::Other;
}

bool IsListed(EntryKind kind) {
    return kind == EntryKind::Folder || kind == EntryKind::Other;
}

bool HasListedEntry(DIR* dir) {
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (IsListed(KindOf(fd, entry))) return true;
    }
    return false;
}

// A sub-folder by name relative to its folder, never through a link swapped in since the listing.
bool SubFolderHasContent(int folderFd, const char* name) {
    const DirHandle dir = OpenFolder(::openat(folderFd, name, kFolderOpenFlags | O_NOFOLLOW));
    return dir && HasListedEntry(dir.get());
}

}  // namespace

std::optional<std::vector<FolderEntry>> ListFolder(const QByteArray& path, bool withContent) {
    const DirHandle dir = OpenFolder(::open(path.constData(), kFolderOpenFlags));
    if (!dir) return std::nullopt;
    const int fd = ::dirfd(dir.get());
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const EntryKind kind = KindOf(fd, entry);
        if (!IsListed(kind)) continue;
        FolderEntry listed;
        listed.name = QByteArray(entry->d_name);
        listed.bFolder = kind == EntryKind::Folder;
        if (listed.bFolder && withContent) listed.bHasContent = SubFolderHasContent(fd, entry->d_name);
        entries.push_back(std::move(listed));
    }
    return entries;
}

bool FolderHasContent(const QByteArray& path) {
    const DirHandle dir = OpenFolder(::open(path.constData(), kFolderOpenFlags));
    return dir && HasListedEntry(dir.get());
}

QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
    if (folder.endsWith('/')) return folder + name;
    return folder + '/' + name;
}
