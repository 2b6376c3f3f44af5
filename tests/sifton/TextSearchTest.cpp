/*
 * Checks the line search in two ways: a table of hand-written cases that pin down offsets, case
 * folding and word boundaries, and a randomized comparison with a simple scan. Both build a search
 * object with its two mode flags, set the pattern, then search a line from a start position.
 * Results are offsets counted from that start, or -1 when nothing is found.
 */
#include <gtest/gtest.h>

#include <random>

#include "sifton/TextSearch.h"

namespace {

using sifton::CTextSearch;

struct SearchCase {
    // Also becomes the suffix of the generated test name, so it must be unique in the table and
    // hold only letters, digits and underscores.
    const char* name;
    std::u16string pattern;
    std::u16string line;
    bool caseSensitive;
    bool wholeWords;
    int32_t start;
    int32_t expected;
};

// GoogleTest picks this up by argument-dependent lookup, so a failure shows the case name instead
// of a dump of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class TextSearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(TextSearchTable, FindsOffsetRelativeToStart) {
    const SearchCase& c = GetParam();
    CTextSearch search(c.caseSensitive, c.wholeWords);
    search.SetPattern(c.pattern);
    EXPECT_EQ(search.Search(c.line.c_str(), static_cast<int32_t>(c.line.size()), c.start), c.expected);
}

// In relative_to_start the match lies at index 7 and the start is 1, hence 6. Two word rows fix
// less obvious behaviour: failed_word_test_ends_line expects -1 although a separate abc follows at
// index 5, and word_test_looks_before_start expects the x at index 0 to count even though the
// search begins at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSearchTable,
    ::testing::Values(SearchCase{"plain", u"needle", u"hay needle hay", true, false, 0, 4},
                      SearchCase{"relative_to_start", u"needle", u"needle needle", true, false, 1, 6},
                      SearchCase{"negative_start_counts_as_zero", u"ab", u"abab", true, false, -5, 0},
                      SearchCase{"pattern_longer_than_rest", u"abcd", u"xxabc", true, false, 2, -1},
                      SearchCase{"start_beyond_line", u"a", u"aaa", true, false, 3, -1},
                      SearchCase{"empty_pattern_finds_nothing", u"", u"abc", true, false, 0, -1},
                      SearchCase{"case_sensitive_misses_other_case", u"Abc", u"abc", true, false, 0, -1},
                      SearchCase{"case_insensitive_folds_a_to_z", u"ABC", u"xaBc", false, false, 0, 1},
                      SearchCase{"case_insensitive_lower_pattern", u"abc", u"XABC", false, false, 0, 1},
                      SearchCase{"accented_letters_do_not_fold", u"\u00C9t\u00E9", u"\u00E9t\u00E9", false,
                                 false, 0, -1},
                      SearchCase{"same_low_byte_is_not_equal", u"a", u"\u0161a", true, false, 0, 1},
                      SearchCase{"word_in_round_brackets", u"abc", u"(abc)\r\n", true, true, 0, 1},
                      SearchCase{"word_after_comma", u"abc", u"x,abc\r\n", true, true, 0, 2},
                      SearchCase{"word_before_full_stop", u"abc", u"abc.", true, true, 0, 0},
                      SearchCase{"word_at_line_start_before_crlf", u"abc", u"abc\r\n", true, true, 0, 0},
                      SearchCase{"word_at_line_end_without_line_end", u"abc", u"x abc", true, true, 0, 2},
                      SearchCase{"followed_by_underscore_is_no_word", u"abc", u"abc_", true, true, 0, -1},
                      SearchCase{"followed_by_digit_is_no_word", u"abc", u"abc1", true, true, 0, -1},
                      SearchCase{"followed_by_slash_is_no_word", u"abc", u"abc/", true, true, 0, -1},
                      SearchCase{"followed_by_number_sign_is_no_word", u"abc", u"abc#", true, true, 0, -1},
                      SearchCase{"no_break_space_separates", u"abc", u"\u00A0abc\u3000", true, true, 0, 1},
                      SearchCase{"failed_word_test_ends_line", u"abc", u"xabc abc", true, true, 0, -1},
                      SearchCase{"word_test_looks_before_start", u"abc", u"xabc", true, true, 1, -1}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(TextSearch, ReportsPatternLength) {
    CTextSearch search(true, false);
    search.SetPattern(u"four");
    EXPECT_EQ(search.GetPatternLength(), 4);
}

// The skip table folds units onto their low byte; whatever it does, the scan must find the same
// first occurrence as a naive search, in both case modes.
TEST(TextSearch, AgreesWithNaiveSearchOnRandomText) {
    // The three non-ASCII letters share their low byte with a or A (0x0161 with 0x61, 0x0141 and
    // 0x0241 with 0x41), so collisions in the skip table come up often.
    const std::u16string alphabet = u"aAbB\u0161\u0141\u0241 .";
    // The fixed seed gives the same sequence on each run, so a reported round number can be
    // reproduced.
    std::mt19937 random(7);
    auto pick = [&](size_t length) {
        std::u16string s;
        for (size_t k = 0; k < length; ++k) s += alphabet[random() % alphabet.size()];
        return s;
    };
    // Folds A to Z only, in line with the table row where accented letters do not fold.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (int round = 0; round < 4000; ++round) {
        const bool caseSensitive = round % 2 == 0;
        const std::u16string pattern = pick(1 + random() % 4);
        const std::u16string line = pick(random() % 40);
        // The added 1 lets start equal the line length, and keeps the modulus from being zero for
        // an empty line.
        const int32_t start = static_cast<int32_t>(random() % (line.size() + 1));
        int32_t expected = -1;
        // Adding the pattern length to p, rather than subtracting it from the line size, avoids
        // unsigned wraparound when the pattern is longer than the line.
        for (size_t p = start; expected < 0 && p + pattern.size() <= line.size(); ++p) {
            bool equal = true;
            for (size_t k = 0; k < pattern.size() && equal; ++k)
                equal = caseSensitive ? line[p + k] == pattern[k] : lower(line[p + k]) == lower(pattern[k]);
            if (equal) expected = static_cast<int32_t>(p) - start;
        }
        // Whole-word mode stays off because the naive scan has no word test to compare with.
        CTextSearch search(caseSensitive, false);
        search.SetPattern(pattern);
        ASSERT_EQ(search.Search(line.c_str(), static_cast<int32_t>(line.size()), start), expected)
            << "round " << round;
    }
}

}  // namespace
