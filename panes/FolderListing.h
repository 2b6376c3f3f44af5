#pragma once
// A folder's names as the File Explorer shows them, as `ls` lists them: hidden names (a leading dot)
// are left out; a symbolic link to a folder is a folder, any other link (to a file, or to nothing) a
// file. Each folder says whether anything shows inside it and which folder it is on the disk, so
// that the tree can refuse to follow a link into a folder open higher on the same branch. Names are
// bytes, as the file system keeps them.
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

// Which folder a path leads to, links followed; two paths that lead to the same folder have the same.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool bKnown = false;
    bool operator==(const FolderIdentity& other) const {
        return bKnown && other.bKnown && device == other.device && inode == other.inode;
    }
};

struct FolderEntry {
    QByteArray name;
    bool bFolder = false;
    // Folders only: something inside would be listed, so the folder gets an expand button.
    bool bHasContent = false;
    // A symbolic link; a dangling one leads nowhere and is listed as a file.
    bool bLink = false;
    // Folders only, with content looked into.
    FolderIdentity identity;
};

// Empty when the folder cannot be opened or read. With withContent, each sub-folder is looked into.
std::optional<std::vector<FolderEntry>> ListFolder(const QByteArray& path, bool withContent = true);

// Whether anything inside the folder would be listed; false for a file or a folder that cannot be read.
bool FolderHasContent(const QByteArray& path);

// The folder a path leads to; unknown when it cannot be examined.
FolderIdentity IdentityOf(const QByteArray& path);

// A path below a folder.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);
