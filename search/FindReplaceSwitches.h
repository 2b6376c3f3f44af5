#pragma once
// The search switches that the Find and Replace dialogs keep in the user section "FindReplace".
#include <QString>

namespace search {

inline constexpr const char* kMatchCase = "MatchCase";
inline constexpr const char* kMatchWord = "MatchWord";
inline constexpr const char* kRegExp = "RegExp";
inline constexpr const char* kSearchUp = "SearchUp";
inline constexpr const char* kWrapAround = "WrapAround";
inline constexpr const char* kSelection = "Selection";

// Missing values read as off.
bool LoadSwitch(const char* name);
void SaveSwitch(const char* name, bool on);

}  // namespace search
