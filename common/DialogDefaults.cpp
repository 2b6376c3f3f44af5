/*
 * Reads and writes dialog defaults through a registry object made for each call, so nothing is
 * cached here. The setters pass on the result of the write.
 */
#include "common/DialogDefaults.h"

#include "common/Registry.h"

namespace common {
namespace {
const QString kSection = QStringLiteral("Settings");
const QString kDefExt = QStringLiteral("DefExt");
const QString kDefFInFExt = QStringLiteral("DefFInFExt");
}  // namespace

QString GetDefaultExtension() {
    return CRegistryManager().GetProfileString(kSection, kDefExt, QStringLiteral("txt"));
}

bool SetDefaultExtension(const QString& extension) {
    return CRegistryManager().WriteProfileString(kSection, kDefExt, extension);
}

int GetFindInFilesTypeIndex() {
    return CRegistryManager().GetProfileInt(kSection, kDefFInFExt, kDefaultFindInFilesTypeIndex);
}

bool SetFindInFilesTypeIndex(int index) {
    return CRegistryManager().WriteProfileInt(kSection, kDefFInFExt, index);
}

// The two defaults that are true in the struct hold for both kinds of dialog; only the other two
// follow the argument.
FileDialogFlags GetFileDialogFlags(bool open) {
    FileDialogFlags flags;
    flags.allowMultiSelect = open;
    flags.showReadOnly = open;
    return flags;
}

}  // namespace common
