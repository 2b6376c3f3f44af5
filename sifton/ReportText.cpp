/*
 * Words the report of a search as UTF-16 text, and the large-file question as UTF-8. The functions
 * join their arguments with fixed text and share no changing state, so they may be called in any
 * order.
 */
#include "sifton/ReportText.h"

#include "sifton/Unicode.h"

namespace sifton {
namespace {

constexpr size_t kRuleLength = 44;

// Digits and sign are ASCII, so each char widens to the same UTF-16 unit.
std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string HeaderText(const SearchSettings& settings) {
    std::u16string text = u"Find all \"" + settings.findText + u"\", ";
    if (settings.caseSensitive) text += u"Case sensitive ";
    if (settings.subFolders) text += u"Subfolders ";
    if (settings.regularExpressions) text += u"Regular Expressions ";
    if (settings.wholeWords) text += u"Whole words";
    // The masks bring their own leading space. For "ab", whole words and "*.c" the line is: Find
    // all "ab", Whole words "*.c". Without options two spaces stand before the masks.
    text += u" \"" + settings.fileMasks + u"\"";
    return text;
}

std::u16string TotalsText(int64_t totalFound, int64_t matchingFiles, int64_t filesSearched) {
    return u"Total found: " + Number(totalFound) + u" Matching files: " + Number(matchingFiles) +
           u" Total Files searched: " + Number(filesSearched);
}

std::u16string ProcessingFileText(const char16_t* filePath, const char16_t* encodingName) {
    return u"Processing file:   " + std::u16string(filePath) + u"               Encoding:   " +
           std::u16string(encodingName) + kLineEnd;
}

std::u16string FileHeaderRule() {
    return std::u16string(kRuleLength, u'*') + kLineEnd;
}

std::u16string TooComplexText(const char16_t* filePath, int64_t lineNumber) {
    return u"Expression too complex: some lines were not searched to their end, the first is line " +
           Number(lineNumber) + u" of " + std::u16string(filePath) + kLineEnd;
}

std::string LargeFileQuestion(int64_t size, const std::u16string& fileTitle) {
    return "File size is " + std::to_string(size) + " bytes for file: " + Utf16ToUtf8(fileTitle) +
           "   .\r\nDo you want to search the file?";
}

}  // namespace sifton
