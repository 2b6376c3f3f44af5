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

enum class EntryKind { Hidden, Folder, Other, LinkedFolder, LinkedOther };

// A link is what it leads to; a link that leads nowhere (dangling, a loop of links, no access on the
// way) is still listed, as a file, so that the user sees it and is told why it does not open.
EntryKind KindOfLink(int folderFd, const char* name) {
    struct stat st {};
    if (::fstatat(folderFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) return EntryKind::LinkedFolder;
    return EntryKind::LinkedOther;
}

EntryKind KindOf(int folderFd, const dirent* entry) {
    if (entry->d_name[0] == '.') return EntryKind::Hidden;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Hidden;
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_LNK) return KindOfLink(folderFd, entry->d_name);
    return type == DT_DIR ? EntryKind::Folder : EntryKind::Other;
}

bool IsListed(EntryKind kind) {
    return kind != EntryKind::Hidden;
}

bool HasListedEntry(DIR* dir) {
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (IsListed(KindOf(fd, entry))) return true;
    }
    return false;
}

FolderIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true};
}

// A sub-folder by name relative to its folder. A plain folder is never entered through a link swapped
// in since the listing; a linked one is entered through its link.
void LookInto(int folderFd, FolderEntry& entry) {
    const int noFollow = entry.bLink ? 0 : O_NOFOLLOW;
    const DirHandle dir = OpenFolder(::openat(folderFd, entry.name.constData(), kFolderOpenFlags | noFollow));
    if (!dir) return;
    struct stat st {};
    if (::fstat(::dirfd(dir.get()), &st) == 0) entry.identity = IdentityOf(st);
    entry.bHasContent = HasListedEntry(dir.get());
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
        listed.bFolder = kind == EntryKind::Folder || kind == EntryKind::LinkedFolder;
        listed.bLink = kind == EntryKind::LinkedFolder || kind == EntryKind::LinkedOther;
        if (listed.bFolder && withContent) LookInto(fd, listed);
        entries.push_back(std::move(listed));
    }
    return entries;
}

bool FolderHasContent(const QByteArray& path) {
    const DirHandle dir = OpenFolder(::open(path.constData(), kFolderOpenFlags));
    return dir && HasListedEntry(dir.get());
}

FolderIdentity IdentityOf(const QByteArray& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0) return {};
    return IdentityOf(st);
}

QByteArray JoinPath(const QByteArray& folder, const QByteArray& name) {
    if (folder.endsWith('/')) return folder + name;
    return folder + '/' + name;
}
