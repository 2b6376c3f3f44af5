/*
 * Keeps each switch as 1 or 0 under its own name in the section kFindReplaceSection; a stored
 * number other than 0 reads as on, so 2 counts like 1.
 */
#include "search/FindReplaceSwitches.h"

#include "common/Registry.h"
#include "search/SearchIds.h"

namespace search {

bool LoadSwitch(const char* name) {
    return common::CRegistryManager().GetProfileInt(QString::fromLatin1(kFindReplaceSection),
                                                    QString::fromLatin1(name), 0) != 0;
}

void SaveSwitch(const char* name, bool on) {
    common::CRegistryManager().WriteProfileInt(QString::fromLatin1(kFindReplaceSection),
                                               QString::fromLatin1(name), on ? 1 : 0);
}

}  // namespace search
