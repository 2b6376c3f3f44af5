#pragma once
// Single-call file and shell services.
#include <QString>

namespace common {

// True when the file exists and this user may not write it.
bool IsFileReadOnly(const QString& path);
// Creates the folder and its missing parents; false also when it already existed.
bool CreateFolderPath(const QString& path);
// Opens the folder that holds the path in the desktop's file manager.
bool OpenWithShell(const QString& path);
bool CopyTextToClipboard(const QString& text);

}  // namespace common
