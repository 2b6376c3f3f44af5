#pragma once
// Settings sections and message texts of searching that the string table does not hold.
namespace search {

inline constexpr const char* kOccurrencesReplaced = "%1 occurrence(s) replaced";
inline constexpr const char* kNothingSelected = "Could not replace in selection as nothing was selected.";

inline constexpr const char* kFindReplaceSection = "FindReplace";
inline constexpr const char* kSearchHistory = "SearchHistory";
inline constexpr const char* kReplaceHistory = "ReplaceHistory";

}  // namespace search
