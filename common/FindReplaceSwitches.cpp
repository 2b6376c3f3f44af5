/*
 * Keeps on/off switches as the integers 1 and 0. The overloads without a section convert the name
 * from Latin-1 and pass it on with the shared section.
 */
#include "common/FindReplaceSwitches.h"

#include "common/Registry.h"

namespace common {

bool LoadSwitch(const QString& section, const QString& name) {
    // Any number other than 0 reads as on.
    return CRegistryManager().GetProfileInt(section, name, 0) != 0;
}

void SaveSwitch(const QString& section, const QString& name, bool on) {
    CRegistryManager().WriteProfileInt(section, name, on ? 1 : 0);
}

bool LoadSwitch(const char* name) {
    return LoadSwitch(QString::fromLatin1(kFindReplaceSection), QString::fromLatin1(name));
}

void SaveSwitch(const char* name, bool on) {
    SaveSwitch(QString::fromLatin1(kFindReplaceSection), QString::fromLatin1(name), on);
}

}  // namespace common
