#pragma once
// A folder's names as the File Explorer shows them: hidden names (a leading dot) and symbolic links
// are left out; each folder says whether anything shows inside it. Names are bytes, as the file
// system keeps them.
#include <QByteArray>
#include <optional>
#include <vector>

struct FolderEntry {
    QByteArray name;
    bool bFolder = false;
    // Folders only: something inside would be listed, so the folder gets an expand button.
    bool bHasContent = false;
};

// Empty when the folder cannot be opened or read. With withContent, each sub-folder is looked into.
std::optional<std::vector<FolderEntry>> ListFolder(const QByteArray& path, bool withContent = true);

// Whether anything inside the folder would be listed; false for a file or a folder that cannot be read.
bool FolderHasContent(const QByteArray& path);

// A path below a folder.
QByteArray JoinPath(const QByteArray& folder, const QByteArray& name);
