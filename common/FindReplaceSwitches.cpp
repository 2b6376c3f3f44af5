#include "common/FindReplaceSwitches.h"

#include "common/Registry.h"

namespace common {

bool LoadSwitch(const char* name) {
    return CRegistryManager().GetProfileInt(QString::fromLatin1(kFindReplaceSection),
                                            QString::fromLatin1(name), 0) != 0;
}

void SaveSwitch(const char* name, bool on) {
    CRegistryManager().WriteProfileInt(QString::fromLatin1(kFindReplaceSection), QString::fromLatin1(name),
                                       on ? 1 : 0);
}

}  // namespace common
