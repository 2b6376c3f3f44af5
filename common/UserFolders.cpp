/*
 * Builds per-user folder paths as strings under the platform's generic data location; nothing here
 * creates the folders or checks that they exist.
 */
#include "common/UserFolders.h"

#include <QStandardPaths>

namespace common {

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Mirelight/Scrivora");
}

QString DefaultBackupFolder() {
    return UserDataFolder() + QStringLiteral("/backup");
}

QString DefaultTemplateFolder() {
    return UserDataFolder() + QStringLiteral("/templates");
}

}  // namespace common
