#pragma once
// The search switches that the Find, Replace and Find in Files dialogs keep in the user section
// "FindReplace", and the histories their text boxes share.
#include <QString>

namespace common {

inline constexpr const char* kFindReplaceSection = "FindReplace";
inline constexpr const char* kSearchHistory = "SearchHistory";
inline constexpr const char* kReplaceHistory = "ReplaceHistory";

inline constexpr const char* kMatchCase = "MatchCase";
inline constexpr const char* kMatchWord = "MatchWord";
inline constexpr const char* kRegExp = "RegExp";
inline constexpr const char* kSearchUp = "SearchUp";
inline constexpr const char* kWrapAround = "WrapAround";
inline constexpr const char* kSelection = "Selection";

// Missing values read as off.
bool LoadSwitch(const char* name);
void SaveSwitch(const char* name, bool on);
// The same for a dialog that keeps its switches in a section of its own.
bool LoadSwitch(const QString& section, const QString& name);
void SaveSwitch(const QString& section, const QString& name, bool on);

}  // namespace common
