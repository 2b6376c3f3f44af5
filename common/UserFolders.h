#pragma once
// Absolute per-user folders that the program's defaults point to.
#include <QString>

namespace common {

// XDG_DATA_HOME/Mirelight/Scrivora
QString UserDataFolder();
// The default backup store and template folder, inside the data folder.
QString DefaultBackupFolder();
QString DefaultTemplateFolder();

}  // namespace common
