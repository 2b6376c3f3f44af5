#pragma once
// The report lines a search sends through OnText.
#include <cstdint>
#include <string>

#include "sifton/SearchSettings.h"

namespace sifton {

// "Find all "text", <options> "masks"", without a line end.
std::u16string HeaderText(const SearchSettings& settings);
// "Total found: .. Matching files: .. Total Files searched: ..", without a line end.
std::u16string TotalsText(int64_t totalFound, int64_t matchingFiles, int64_t filesSearched);
// The middle line of an expression search's per-file header, with its CR LF.
std::u16string ProcessingFileText(const char16_t* filePath, const char16_t* encodingName);
// The rule above and below it: 44 "*" and CR LF.
std::u16string FileHeaderRule();
// Sent once per search, for the first line that the expression gave up on, with its CR LF.
std::u16string TooComplexText(const char16_t* filePath, int64_t lineNumber);
// The large-file question (UTF-8, for the message box).
std::string LargeFileQuestion(int64_t size, const std::u16string& fileTitle);

inline constexpr const char16_t* kCouldNotOpenText = u"Error: Could not open file: ";
inline constexpr const char16_t* kLineEnd = u"\r\n";

}  // namespace sifton
