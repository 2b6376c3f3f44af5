#pragma once
// Message texts of searching that the string table does not hold (the settings names the search
// dialogs share with Find in Files are in common/FindReplaceSwitches.h).
namespace search {

inline constexpr const char* kOccurrencesReplaced = "%1 occurrence(s) replaced";
inline constexpr const char* kNothingSelected = "Could not replace in selection as nothing was selected.";

}  // namespace search
