#pragma once
// Remembered dialog defaults in the user section "Settings", and the file dialog's options.
#include <QString>

namespace common {

inline constexpr int kDefaultFindInFilesTypeIndex = -2;

// "Settings" \ "DefExt", default "txt" (no dot).
QString GetDefaultExtension();
bool SetDefaultExtension(const QString& extension);
// "Settings" \ "DefFInFExt", default -2.
int GetFindInFilesTypeIndex();
bool SetFindInFilesTypeIndex(int index);

// What the program's file dialogs ask for: the path must exist, overwriting asks first, and an open
// dialog takes several files and offers a read-only switch.
struct FileDialogFlags {
    bool pathMustExist = true;
    bool overwritePrompt = true;
    bool allowMultiSelect = false;
    bool showReadOnly = false;
};
FileDialogFlags GetFileDialogFlags(bool open);

}  // namespace common
