#pragma once
// What the machine file holds on a first start: the program's shipped defaults.
#include <QString>
#include <utility>
#include <vector>

namespace common {

class CSettingsStore;

// The shipped "FileFilter" list: (patterns, label) pairs.
const std::vector<std::pair<QString, QString>>& DefaultFileFilters();
void SeedMachineDefaults(CSettingsStore& store);

}  // namespace common
