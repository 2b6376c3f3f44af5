/*
 * Searches a decoded line again and again, each time from the end of the last hit, and sends every
 * hit through one function that also counts it. The pattern also yields the filters with which a
 * reader can drop lines before they are matched. BeginFile must come before each file's lines,
 * since the expression matcher takes a count of zero to mean that the header is still due.
 */
#include "sifton/LineMatcher.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "sifton/ReportText.h"
#include "sifton/RequiredLiterals.h"

namespace sifton {

void CLineMatcher::ReportHit(const char16_t* filePath, int64_t lineNumber, int32_t column,
                             const char16_t* line) {
    // OnMatch takes a 32-bit number, so lines past 2147483647 are all reported as that one instead
    // of wrapping.
    constexpr int64_t kLargestLine = std::numeric_limits<int32_t>::max();
    m_receiver.OnMatch(filePath, 0, static_cast<int32_t>(std::min(lineNumber, kLargestLine)), column, line);
    ++m_hits;
}

bool CLineMatcher::MayHoldHit(const uint8_t* data, size_t length) const {
    return HoldsEveryRun(m_requiredRuns, data, length);
}

CTextLineMatcher::CTextLineMatcher(CCallBackClass& receiver, std::u16string_view pattern, bool caseSensitive,
                                   bool wholeWords)
    : CLineMatcher(receiver), m_search(caseSensitive, wholeWords) {
    m_search.SetPattern(pattern);
    m_prefilter = CBytePrefilter::ForText(pattern, caseSensitive);
    m_unitPrefilter = CBytePrefilter::ForUtf16Text(pattern, caseSensitive);
}

void CTextLineMatcher::MatchLine(const char16_t* filePath, const char16_t*, const char16_t* line,
                                 int32_t length, int64_t lineNumber) {
    int32_t start = 0;
    // The offset counts from start, not from the line's beginning. Hits do not overlap: without
    // whole words, "aa" in "aaaa" is found at columns 0 and 2, not at 1.
    for (int32_t offset; (offset = m_search.Search(line, length, start)) >= 0;) {
        const int32_t column = start + offset;
        ReportHit(filePath, lineNumber, column, line);
        start = column + m_search.GetPatternLength();
    }
}

CRegExpLineMatcher::CRegExpLineMatcher(CCallBackClass& receiver, bool caseSensitive,
                                       const std::atomic<bool>* stop)
    : CLineMatcher(receiver), m_regExp(caseSensitive) {
    m_regExp.SetStopFlag(stop);
}

const char* CRegExpLineMatcher::Compile(std::u16string_view pattern) {
    const char* error = m_regExp.Compile(pattern);
    // A failed compile clears both filters, so none from an earlier pattern stays in force. The
    // 16-bit prefilter is not set here, so UTF-16 lines are not filtered by it.
    m_prefilter = error ? nullptr : CBytePrefilter::ForRegExp(m_regExp);
    m_requiredRuns = error ? std::vector<std::string>() : RequiredAsciiRuns(m_regExp.Program());
    return error;
}

void CRegExpLineMatcher::SendFileHeader(const char16_t* filePath, const char16_t* encodingName) {
    const std::u16string rule = FileHeaderRule();
    m_receiver.OnText(rule.c_str());
    m_receiver.OnText(ProcessingFileText(filePath, encodingName).c_str());
    m_receiver.OnText(rule.c_str());
}

// The notice about a line that is too complex goes out once in the matcher's life, not once per
// file, and hits already reported from that line stand.
void CRegExpLineMatcher::MatchLine(const char16_t* filePath, const char16_t* encodingName,
                                   const char16_t* line, int32_t length, int64_t lineNumber) {
    m_regExp.BeginLine();
    // An empty match moves the search on by one unit, so that every expression ends.
    for (int32_t start = 0; start <= length;) {
        // The position counts from the line's beginning. As start may equal length, x* on a line
        // of just "ab" gives hits at 0, 1 and 2.
        const int32_t position = m_regExp.Search(line, length, start);
        if (position < 0) break;
        // This must precede ReportHit, which raises the count.
        if (m_hits == 0) SendFileHeader(filePath, encodingName);
        ReportHit(filePath, lineNumber, position, line);
        const int32_t matchLength = m_regExp.GetMatchLength();
        start = position + (matchLength > 0 ? matchLength : 1);
    }
    // The line was given up; the search goes on with the next one.
    if (m_regExp.WasTooComplex() && !std::exchange(m_reportedTooComplex, true))
        m_receiver.OnText(TooComplexText(filePath, lineNumber).c_str());
}

}  // namespace sifton
