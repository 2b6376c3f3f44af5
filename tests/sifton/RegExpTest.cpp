/*
 * Checks the regular expression engine, its list of required literal runs and the line matcher
 * that drives it. Table tests give a pattern to Compile and a line to Search and compare the error
 * text, or the position and length found. Further tests count steps, to hold a search to a linear
 * bound, or to a budget where back references occur. The last part builds random expressions along
 * with a parsed item list, runs that list through a simple recursive matcher and demands the same
 * answer from the engine. Compile comes first on an engine object, and BeginLine opens the
 * accounts of a new line.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <random>

#include "SiftonTestSupport.h"
#include "sifton/LineMatcher.h"
#include "sifton/RegExp.h"
#include "sifton/RequiredLiterals.h"

namespace {

using sifton::CRegExp;

struct CompileCase {
    const char* name;
    std::u16string pattern;
    bool caseSensitive;
    const char* error;  // nullptr: compiles
};

// GoogleTest finds this overload through the namespace of its argument and prints the name of a
// failing case instead of the raw bytes of the struct. It has to stay in the namespace of
// CompileCase.
void PrintTo(const CompileCase& c, std::ostream* os) {
    *os << c.name;
}

class RegExpCompileTable : public ::testing::TestWithParam<CompileCase> {};

TEST_P(RegExpCompileTable, GivesTheErrorText) {
    const CompileCase& c = GetParam();
    CRegExp re(c.caseSensitive);
    const char* error = re.Compile(c.pattern);
    if (!c.error) {
        // The streamed text is evaluated on failure alone, when error is not null, so a null
        // pointer never reaches the stream here.
        EXPECT_EQ(error, nullptr) << error;
        EXPECT_TRUE(re.IsCompiled());
    } else {
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, c.error);
        EXPECT_FALSE(re.IsCompiled());
    }
}

// A count of zero or less gives an empty string.
std::u16string Repeat(const std::u16string& piece, int count) {
    std::u16string s;
    for (int k = 0; k < count; ++k) s += piece;
    return s;
}

// The size cases sit on both sides of a limit: 1004 letters compile and 1005 do not, while without
// case the limit falls between 61 and 62. A closure needs an item that takes a unit before it, so
// brackets, line and word starts and back references refuse one. A reference may not name the
// innermost open group, as in "\(a\1\)", but may name an outer one that is still open. The names
// become part of the test names and have to stay unique, made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegExpCompileTable,
    ::testing::Values(CompileCase{"empty", u"", true, "No previous regular expression"},
                      CompileCase{"letters_1004", Repeat(u"a", 1004), true, nullptr},
                      CompileCase{"letters_1005", Repeat(u"a", 1005), true, "Pattern too long"},
                      CompileCase{"ignore_case_letters_61", Repeat(u"a", 61), false, nullptr},
                      CompileCase{"ignore_case_letters_62", Repeat(u"a", 62), false, "Pattern too long"},
                      CompileCase{"largest_program", Repeat(u"a", 986) + u"[a]+", true, nullptr},
                      CompileCase{"closure_counts_as_item", Repeat(u"a", 1003) + u"[a]+", true,
                                  "Pattern too long"},
                      CompileCase{"star_then_plus", u"a*b+", true, nullptr},
                      CompileCase{"two_stars", u"a**", true, nullptr},
                      CompileCase{"leading_star", u"*a", true, "Empty closure"},
                      CompileCase{"leading_plus", u"+", true, "Empty closure"},
                      CompileCase{"closure_of_group_start", u"\\(*a\\)", true, "Illegal closure"},
                      CompileCase{"closure_of_group_end", u"\\(a\\)*", true, "Illegal closure"},
                      CompileCase{"closure_of_line_start", u"^*", true, "Illegal closure"},
                      CompileCase{"closure_of_word_start", u"\\<*", true, "Illegal closure"},
                      CompileCase{"closure_of_back_reference", u"\\(a\\)\\1*", true, "Illegal closure"},
                      CompileCase{"lone_bracket", u"[", true, "Missing ]"},
                      CompileCase{"open_class", u"[abc", true, "Missing ]"},
                      CompileCase{"escape_at_class_end", u"[a\\", true, "Missing ]"},
                      CompileCase{"back_reference", u"\\(a\\)\\1", true, nullptr},
                      CompileCase{"reference_before_group", u"\\1", true, "Undetermined reference"},
                      CompileCase{"reference_to_later_group", u"\\(a\\)\\2", true, "Undetermined reference"},
                      CompileCase{"reference_to_itself", u"\\(a\\1\\)", true, "Cyclical reference"},
                      CompileCase{"reference_to_outer_open_group", u"\\(a\\(b\\1\\)\\)", true, nullptr},
                      CompileCase{"nine_groups", Repeat(u"\\(a\\)", 9), true, nullptr},
                      CompileCase{"ten_groups", Repeat(u"\\(a\\)", 10), true, "Too many \\(\\) pairs"},
                      CompileCase{"empty_group", u"\\(\\)", true, "Null pattern inside \\(\\)"},
                      CompileCase{"close_without_open", u"a\\)", true, "Unmatched \\)"},
                      CompileCase{"open_without_close", u"\\(a", true, "Unmatched \\("},
                      CompileCase{"empty_word", u"\\<\\>", true, "Null pattern inside \\<\\>"},
                      CompileCase{"trailing_backslash", u"a\\", true, nullptr}),
    [](const ::testing::TestParamInfo<CompileCase>& info) { return std::string(info.param.name); });

// An empty pattern is an error on a fresh object, as the first table case shows, but not here: the
// program for "b" stays in force and is found at 1 in "ab".
TEST(RegExpCompile, EmptyPatternKeepsThePreviousProgram) {
    CRegExp re(true);
    ASSERT_EQ(re.Compile(u"b"), nullptr);
    EXPECT_EQ(re.Compile(u""), nullptr);
    EXPECT_EQ(re.Search(u"ab", 2, 0), 1);
}

struct MatchCase {
    const char* name;
    std::u16string pattern;
    bool caseSensitive;
    std::u16string line;
    // The search begins here, and this place also counts as the line start for "^" and as a
    // possible word start, whatever stands before it.
    int32_t start;
    // Counted from the start of the line, not from the search start: "ab" in "abab" from 1 is
    // found at 2. It is -1 where nothing matches.
    int32_t position;
    int32_t length;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class RegExpMatchTable : public ::testing::TestWithParam<MatchCase> {};

// A failed search must also reset the match length to -1, so the length column of a row is not
// consulted when its position is negative.
TEST_P(RegExpMatchTable, FindsPositionAndLength) {
    const MatchCase& c = GetParam();
    CRegExp re(c.caseSensitive);
    ASSERT_EQ(re.Compile(c.pattern), nullptr);
    EXPECT_EQ(re.Search(c.line.c_str(), static_cast<int32_t>(c.line.size()), c.start), c.position);
    EXPECT_EQ(re.GetMatchLength(), c.position < 0 ? -1 : c.length);
}

// Classes look at the low byte of a unit: U+0161 ends in 61, the code of "a", so "[a]" accepts it.
// Word tests look at the low seven bits: U+00E9 becomes 69, the letter "i", so the first "x" after
// it starts no word and the one at 3 is found. "$" means the end of the units passed in, not the
// place before a line break, so "a$" fails on a line that still carries its CR and LF.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegExpMatchTable,
    ::testing::Values(
        MatchCase{"literal", u"abc", true, u"xxabcx", 0, 2, 3},
        MatchCase{"position_is_absolute", u"ab", true, u"abab", 1, 2, 2},
        MatchCase{"any_matches_line_end", u"b.", true, u"ab\r\n", 0, 1, 2},
        MatchCase{"class_range_plus", u"[a-c]+", true, u"xxbcaz", 0, 2, 3},
        MatchCase{"bracket_first_in_class", u"[]x]", true, u"a]", 0, 1, 1},
        MatchCase{"bracket_class_holds_x", u"[]x]", true, u"ax", 0, 1, 1},
        MatchCase{"negated_minus_and_a", u"[^-a]", true, u"-ab", 0, 2, 1},
        MatchCase{"minus_before_bracket", u"[a-]", true, u"x-", 0, 1, 1},
        MatchCase{"class_by_low_byte", u"[a]", true, u"x\u0161", 0, 1, 1},
        MatchCase{"class_escape", u"[\\t]", true, u"a\tb", 0, 1, 1},
        MatchCase{"closure_backtracks", u"a*ab", true, u"aaab", 0, 0, 4},
        MatchCase{"closure_is_greedy", u"x[a-z]*z", true, u"xabzcz!", 0, 0, 6},
        MatchCase{"any_closure_backtracks", u"a.*b", true, u"axxbyyb", 0, 0, 7},
        MatchCase{"plus_needs_one", u"ab+c", true, u"ac abbc", 0, 3, 4},
        MatchCase{"back_reference", u"\\(a\\)\\1", true, u"xaa", 0, 1, 2},
        MatchCase{"back_reference_of_closure", u"\\([a-z]*\\)=\\1", true, u"ab=ab", 0, 0, 5},
        MatchCase{"back_reference_is_exact_without_case", u"\\(a\\)\\1", false, u"aA", 0, -1, -1},
        MatchCase{"back_reference_same_case", u"\\(a\\)\\1", false, u"AA", 0, 0, 2},
        MatchCase{"reference_to_open_group_is_empty", u"\\(a\\(b\\1\\)\\)", true, u"ab", 0, 0, 2},
        MatchCase{"word_start", u"\\<ab", true, u"cab ab", 0, 4, 2},
        MatchCase{"word_end", u"ab\\>", true, u"abc ab", 0, 4, 2},
        MatchCase{"word_start_at_search_start", u"\\<b", true, u"ab", 1, 1, 1},
        MatchCase{"closure_before_word_start", u"[+-]*\\<b", true, u"a-b", 0, 1, 2},
        MatchCase{"word_unit_by_low_seven_bits", u"\\<x", true, u"\u00E9x x", 0, 3, 1},
        MatchCase{"line_start", u"^a", true, u"aa", 0, 0, 1},
        MatchCase{"search_start_is_line_start", u"^a", true, u"aa", 1, 1, 1},
        MatchCase{"line_start_only_at_start", u"^b", true, u"ab", 0, -1, -1},
        MatchCase{"line_end_needs_no_line_end", u"a$", true, u"a\r\n", 0, -1, -1},
        MatchCase{"line_end_on_last_line", u"a$", true, u"a", 0, 0, 1},
        MatchCase{"lone_dollar", u"$", true, u"abc", 0, 3, 0},
        MatchCase{"caret_inside_is_literal", u"a^", true, u"xa^", 0, 1, 2},
        MatchCase{"dollar_inside_is_literal", u"$a", true, u"x$a", 0, 1, 2},
        MatchCase{"round_brackets_are_literal", u"(a)", true, u"x(a)", 0, 1, 3},
        MatchCase{"escaped_dot", u"\\.", true, u"x.", 0, 1, 1},
        MatchCase{"escaped_star", u"a\\*", true, u"aa*", 0, 1, 2},
        MatchCase{"tab_escape", u"\\t", true, u"a\tb", 0, 1, 1},
        MatchCase{"trailing_backslash_is_literal", u"a\\", true, u"xa\\", 0, 1, 2},
        MatchCase{"ignore_case_literal", u"abc", false, u"xABC", 0, 1, 3},
        MatchCase{"ignore_case_class", u"[a-c]", false, u"xB", 0, 1, 1},
        MatchCase{"case_sensitive_literal", u"abc", true, u"ABC", 0, -1, -1},
        MatchCase{"closure_stays_inside_line", u"\"[^\"]*\"", true, u"say \"hi", 0, -1, -1},
        MatchCase{"start_beyond_line", u"a*", true, u"aa", 3, -1, -1}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// The plain runs every match holds: closures, classes, "." and references end a run; brackets and
// word edges, which match no unit, leave it whole.
TEST(RegExpRequiredRuns, AreTheRunsOfPlainCharactersEveryMatchHolds) {
    // A run of a single unit is not listed: "a.b" gives nothing, and "ab*cd" gives "cd" without
    // the "a". A plus keeps its first, compulsory unit in the run, so "ab+" still gives "ab".
    // Units beyond ASCII are left out, and without case no run is given for "abc".
    const struct {
        const char16_t* pattern;
        bool caseSensitive;
        std::vector<std::string> runs;
    } cases[] = {
        {u"#define [A-Z_]+ +0x[0-9a-f]+", true, {"#define ", "0x"}},
        {u"ab*cd", true, {"cd"}},
        {u"ab+", true, {"ab"}},
        {u"x\\(ab\\)y\\<z", true, {"xabyz"}},
        {u"a.b", true, {}},
        {u"\\([a-z]\\)\\1xy", true, {"xy"}},
        {u"abc", false, {}},
        {u"\u00E9ab", true, {"ab"}},
    };
    for (const auto& c : cases) {
        CRegExp re(c.caseSensitive);
        ASSERT_EQ(re.Compile(c.pattern), nullptr) << sifton_test::U8(c.pattern);
        EXPECT_EQ(sifton::RequiredAsciiRuns(re.Program()), c.runs) << sifton_test::U8(c.pattern);
    }
}

// Every hit of a line as the expression matcher reports it.
std::vector<int32_t> HitColumns(const std::u16string& pattern, const std::u16string& line,
                                const std::atomic<bool>* stop = nullptr) {
    // Declared before the matcher that reports to it, so it is destroyed after it.
    sifton_test::RecordingReceiver receiver;
    sifton::CRegExpLineMatcher matcher(receiver, true, stop);
    EXPECT_EQ(matcher.Compile(pattern), nullptr);
    matcher.MatchLine(u"f", u"ANSI", line.c_str(), static_cast<int32_t>(line.size()), 1);
    std::vector<int32_t> columns;
    for (const auto& hit : receiver.Hits()) columns.push_back(hit.column);
    return columns;
}

// After an empty match the next search starts one unit further on. Since a search start counts as
// a line start, "^" hits 0, 1 and 2 in "ab", the last being the end of the line. "x*" stops at 1,
// because an expression without "^" is not tried behind the last unit. The lone "$" is found there
// all the same, at 3 in "ab\n".
TEST(RegExpLineMatcher, EmptyMatchesMoveOnByOne) {
    EXPECT_EQ(HitColumns(u"x*", u"ab"), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(HitColumns(u"^", u"ab"), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(HitColumns(u"$", u"ab\n"), (std::vector<int32_t>{3}));
    EXPECT_EQ(HitColumns(u"^a", u"aab"), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(HitColumns(u"a", u"aa"), (std::vector<int32_t>{0, 1}));
}

// The first line has no hit and must leave the receiver without texts. The second has two hits, at
// 0 and 1, yet the three header texts come once. Hits are recorded apart from the texts, so they
// do not show up in that list.
TEST(RegExpLineMatcher, SendsTheFileHeaderBeforeTheFirstHitOnly) {
    sifton_test::RecordingReceiver receiver;
    sifton::CRegExpLineMatcher matcher(receiver, true, nullptr);
    ASSERT_EQ(matcher.Compile(u"b"), nullptr);
    matcher.BeginFile();
    matcher.MatchLine(u"/d/f.txt", u"UTF-8", u"aaa\n", 4, 1);
    EXPECT_TRUE(receiver.Texts().empty());
    matcher.MatchLine(u"/d/f.txt", u"UTF-8", u"bb\n", 3, 2);
    const std::u16string rule = std::u16string(44, u'*') + u"\r\n";
    EXPECT_EQ(receiver.Texts(),
              (std::vector<std::u16string>{
                  rule, u"Processing file:   /d/f.txt               Encoding:   UTF-8\r\n", rule}));
    EXPECT_EQ(matcher.GetHitCount(), 2);
}

// Searches a line as the line matcher does, each match moving the start on, and answers the hit
// count and the steps the line took.
struct LineSearch {
    size_t hits = 0;
    uint64_t steps = 0;
    bool tooComplex = false;
};

// BeginLine is called once, before the loop, so the step count read at the end covers all the
// searches of the line and not just the last one.
LineSearch SearchWholeLine(const std::u16string& pattern, const std::u16string& line) {
    CRegExp re(true);
    EXPECT_EQ(re.Compile(pattern), nullptr);
    const auto n = static_cast<int32_t>(line.size());
    LineSearch result;
    re.BeginLine();
    // The start may equal n, because an empty match can lie behind the last unit. Each round moves
    // it on by at least one, so the loop ends after at most n + 1 hits.
    for (int32_t start = 0; start <= n;) {
        const int32_t position = re.Search(line.c_str(), n, start);
        if (position < 0) break;
        ++result.hits;
        const int32_t length = re.GetMatchLength();
        start = position + (length > 0 ? length : 1);
    }
    result.steps = re.GetStepCount();
    result.tooComplex = re.WasTooComplex();
    return result;
}

// Lines that made the engine loop or run away: a whole line's searches, every hit included, stay
// within program length x line length steps, whatever the machine's load.
TEST(RegExpTermination, PathologicalLinesEndWithinLinearSteps) {
    // One opening quote and no closing one: the class runs over everything up to the end, CR and
    // LF included, and then has to give it all back in vain.
    const std::u16string quotes = u"\"" + std::u16string(8000, u'q') + u"\r\n";
    const std::u16string letters(8190, u'a');
    const struct {
        std::u16string pattern;
        std::u16string line;
    } cases[] = {
        {u"^", letters}, {u"$", letters}, {u"x*", letters}, {u"[^x]*", letters}, {u"\"[^\"]*\"", quotes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(sifton_test::U8(c.pattern));
        // Compiled a second time just to learn the program length for the bound below; the search
        // helper keeps its own engine to itself.
        CRegExp compiled(true);
        ASSERT_EQ(compiled.Compile(c.pattern), nullptr);
        const LineSearch search = SearchWholeLine(c.pattern, c.line);
        EXPECT_FALSE(search.tooComplex);
        // "^" reaches this bound: it matches at the 8190 letters and once more at the end, which
        // makes 8191 hits.
        EXPECT_LE(search.hits, c.line.size() + 1);
        EXPECT_LE(search.steps, compiled.Program().size() * (c.line.size() + 1));
    }
}

// The longest line the reader hands out.
constexpr int32_t kLongestLine = 8192;

// The last repeat is cut where the length falls: "abc" to 8192 units is 2730 whole repeats and
// then "ab". The piece must not be empty, or the loop would never end.
std::u16string Cycle(std::u16string_view piece, size_t length) {
    std::u16string line;
    while (line.size() < length) line += piece;
    line.resize(length);
    return line;
}

struct ComplexityCase {
    const char* name;
    std::u16string pattern;
    std::u16string line;
    int32_t position;
    int32_t length;
};

void PrintTo(const ComplexityCase& c, std::ostream* os) {
    *os << c.name;
}

class RegExpComplexity : public ::testing::TestWithParam<ComplexityCase> {};

// Without back references no place is tried twice for the same part of the program, whatever
// the closures: a search stays within program length x line length steps and finds what plain
// backtracking finds first.
TEST_P(RegExpComplexity, SearchTakesAtMostProgramTimesLineSteps) {
    const ComplexityCase& c = GetParam();
    CRegExp re(true);
    ASSERT_EQ(re.Compile(c.pattern), nullptr);
    const auto n = static_cast<int32_t>(c.line.size());
    // Starts the step count afresh, so that the bound below measures this one line.
    re.BeginLine();
    EXPECT_EQ(re.Search(c.line.c_str(), n, 0), c.position);
    EXPECT_EQ(re.GetMatchLength(), c.length);
    EXPECT_FALSE(re.WasTooComplex());
    // The added one stands for the place behind the last unit, where a part of the program can be
    // tried too.
    EXPECT_LE(re.GetStepCount(), re.Program().size() * (c.line.size() + 1));
}

// Most lines lack the last unit their expression asks for, so the engine has to exhaust the ways
// to share the line among the closures before it may answer -1. The two that do match start at 0
// and take the whole line: in "match_late_in_line" 8191 units of the cycle are followed by the
// only "d", which makes 8192.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegExpComplexity,
    ::testing::Values(
        ComplexityCase{"any_closures_then_missing_letter", u".*.*.*x", std::u16string(kLongestLine, u'a'), -1,
                       -1},
        ComplexityCase{"any_closures_then_last_letter", u".*.*.*x",
                       std::u16string(kLongestLine - 1, u'a') + u"x", 0, kLongestLine},
        ComplexityCase{"letters_apart", u"a.*b.*c.*d", Cycle(u"abc", kLongestLine), -1, -1},
        ComplexityCase{"csv_fields", u"=.*,.*,.*;", u"key=" + Cycle(u"12,", kLongestLine - 4), -1, -1},
        ComplexityCase{"letter_closures", u"a*a*a*a*a*a*a*a*b", std::u16string(kLongestLine, u'a'), -1, -1},
        ComplexityCase{"class_closures", u"[ab]*[bc]*[ac]*d", Cycle(u"abcab", kLongestLine), -1, -1},
        ComplexityCase{"words", u"\\<[a-z]*_*[a-z]*x\\>", Cycle(u"ab_cd ", kLongestLine), -1, -1},
        ComplexityCase{"match_late_in_line", u"a.*b.*c.*d", Cycle(u"abc", kLongestLine - 1) + u"d", 0,
                       kLongestLine}),
    [](const ::testing::TestParamInfo<ComplexityCase>& info) { return std::string(info.param.name); });

// Back references make the rest of the program depend on the groups: such a line runs on a budget.
const std::u16string kRunawayWithReference = u"\\(a*\\)a*a*a*a*a*a*\\1b";

TEST(RegExpBudget, ALineWithBackReferencesEndsAsTooComplexAndTheNextLineIsSearched) {
    CRegExp re(true);
    ASSERT_EQ(re.Compile(kRunawayWithReference), nullptr);
    const std::u16string runaway(kLongestLine, u'a');
    re.BeginLine();
    EXPECT_EQ(re.Search(runaway.c_str(), kLongestLine, 0), -1);
    EXPECT_TRUE(re.WasTooComplex());
    EXPECT_FALSE(re.WasStopped());
    // The count may pass the budget, but by no more than one line length.
    EXPECT_LE(re.GetStepCount(), CRegExp::LINE_STEP_BUDGET + kLongestLine);
    // The rest of a line that was given up is not searched either.
    EXPECT_EQ(re.Search(runaway.c_str(), kLongestLine, 100), -1);

    // Lifts the given-up state; without this call the object would go on answering -1, as it just
    // did from 100.
    re.BeginLine();
    const std::u16string line = u"xaaaab";
    // At 0 the "x" blocks the match. From 1 the group tries four, then three letters, which leave
    // too few for the reference; with "aa" in the group and the closures empty, the reference
    // takes the other two and "b" follows, five units in all.
    EXPECT_EQ(re.Search(line.c_str(), static_cast<int32_t>(line.size()), 0), 1);
    EXPECT_EQ(re.GetMatchLength(), 5);
    EXPECT_FALSE(re.WasTooComplex());
}

TEST(RegExpBudget, TheMatcherReportsTheFirstLineGivenUpOnceAndGoesOn) {
    sifton_test::RecordingReceiver receiver;
    sifton::CRegExpLineMatcher matcher(receiver, true, nullptr);
    ASSERT_EQ(matcher.Compile(kRunawayWithReference), nullptr);
    matcher.BeginFile();
    // With its line feed the line is exactly as long as kLongestLine, the length passed below.
    const std::u16string runaway = std::u16string(kLongestLine - 1, u'a') + u"\n";
    const std::u16string hit = u"aab\n";
    matcher.MatchLine(u"/d/f.txt", u"ANSI", runaway.c_str(), kLongestLine, 7);
    matcher.MatchLine(u"/d/f.txt", u"ANSI", hit.c_str(), static_cast<int32_t>(hit.size()), 8);
    matcher.MatchLine(u"/d/f.txt", u"ANSI", runaway.c_str(), kLongestLine, 9);
    ASSERT_EQ(receiver.Hits().size(), 1u);
    EXPECT_EQ(receiver.Hits()[0].line, 8);
    ASSERT_EQ(receiver.Texts().size(), 4u);
    EXPECT_EQ(receiver.Texts()[0],
              u"Expression too complex: some lines were not searched to their end, the first is line 7 of "
              u"/d/f.txt\r\n");
}

// The flag is already set when the search begins, so the engine has to look at it while matching.
// The line would otherwise run into the budget, and the test demands that a stop is told apart
// from that.
TEST(RegExpTermination, AStopEndsARunawayMatch) {
    std::atomic<bool> stop{true};
    CRegExp re(true);
    ASSERT_EQ(re.Compile(kRunawayWithReference), nullptr);
    re.SetStopFlag(&stop);
    const std::u16string line(4000, u'a');
    re.BeginLine();
    EXPECT_EQ(re.Search(line.c_str(), static_cast<int32_t>(line.size()), 0), -1);
    EXPECT_TRUE(re.WasStopped());
    EXPECT_FALSE(re.WasTooComplex());
    // A loose bound: the flag may be polled at intervals, but the search has to end well before
    // the budget would have ended it.
    EXPECT_LT(re.GetStepCount(), CRegExp::LINE_STEP_BUDGET / 16);
}

// The engine against a plain backtracking matcher written from the matching rules (no start
// filter, no anchor, no remembered failures, no budget) on random expressions and lines, from random
// starts. Items of the reference: a unit set (a literal or a class), ".", "^", "$", word starts and
// ends, group brackets and back references; a unit set or "." may be a closure.
struct ReferenceItem {
    enum class Kind { Set, Any, LineStart, LineEnd, WordStart, WordEnd, Open, Close, Reference } kind;
    // The units of a Set, or those it refuses when negated is true. The other kinds do not read
    // it.
    std::string members{};
    bool negated = false;
    // Matches any number of units, none included. It may be set on Set and Any alone, since the
    // closure loop asks Accepts, which knows no other kinds.
    bool closure = false;
    // Counts from 1, as in the pattern text; it is an index into the group array, whose entry 0
    // stays unused.
    int group = 0;
};

class ReferenceMatcher {
public:
    // Items and line are kept by reference and have to outlive the matcher. The line start is the
    // place the search begins, which may lie anywhere up to the line's length.
    ReferenceMatcher(const std::vector<ReferenceItem>& items, const std::string& line, int32_t lineStart)
        : m_items(items), m_line(line), m_lineStart(lineStart) {}

    // Position and length of the first match at or after the line start, or -1 and -1.
    std::pair<int32_t, int32_t> Search() const {
        const auto n = static_cast<int32_t>(m_line.size());
        const bool anchored = !m_items.empty() && m_items[0].kind == ReferenceItem::Kind::LineStart;
        // Without "^" no position after the last unit is tried, where only an empty match could lie.
        const int32_t last = anchored ? m_lineStart : n - 1;
        for (int32_t p = m_lineStart; p <= last; ++p) {
            int32_t end = -1;
            if (MatchFrom(0, p, Groups{}, end)) return {p, end - p};
        }
        return {-1, -1};
    }

private:
    using Groups = std::array<std::pair<int32_t, int32_t>, 10>;

    // Places outside the line count as no word, so a word that reaches the last unit has its end
    // at n.
    bool IsWord(int32_t i) const {
        if (i < 0 || i >= static_cast<int32_t>(m_line.size())) return false;
        // A negative char passed to isalnum would be undefined, hence the cast.
        const auto c = static_cast<unsigned char>(m_line[static_cast<size_t>(i)]);
        return std::isalnum(c) || c == '_';
    }

    bool Accepts(const ReferenceItem& item, int32_t i) const {
        // This test comes first so that a negated set cannot accept the place behind the last
        // unit.
        if (i >= static_cast<int32_t>(m_line.size())) return false;
        if (item.kind == ReferenceItem::Kind::Any) return true;
        return (item.members.find(m_line[i]) != std::string::npos) != item.negated;
    }

    // Matches the items from k on at place i and answers whether the rest of the expression fits.
    // The groups are passed by value: a branch that fails takes its group positions with it, so
    // backtracking needs no undo. The end is written when the last item has matched and stays
    // untouched otherwise.
    bool MatchFrom(size_t k, int32_t i, Groups groups, int32_t& end) const {
        if (k == m_items.size()) {
            end = i;
            return true;
        }
        const ReferenceItem& item = m_items[k];
        const auto n = static_cast<int32_t>(m_line.size());
        if (item.closure) {
            int32_t run = i;
            while (Accepts(item, run)) ++run;
            // Longest first, down to no unit at all, which makes closures greedy: on "aab" from 0,
            // "a*" is tried to 2, then 1, then 0. The first length that lets the rest match wins.
            for (int32_t r = run; r >= i; --r)
                if (MatchFrom(k + 1, r, groups, end)) return true;
            return false;
        }
        switch (item.kind) {
            case ReferenceItem::Kind::Set:
            case ReferenceItem::Kind::Any:
                return Accepts(item, i) && MatchFrom(k + 1, i + 1, groups, end);
            case ReferenceItem::Kind::LineStart:
                return i == m_lineStart && MatchFrom(k + 1, i, groups, end);
            case ReferenceItem::Kind::LineEnd:
                return i >= n && MatchFrom(k + 1, i, groups, end);
            case ReferenceItem::Kind::WordStart:
                // At the search start the unit before it is not looked at: "\<b" matches "ab" when
                // the search starts at 1.
                return IsWord(i) && (i == m_lineStart || !IsWord(i - 1)) && MatchFrom(k + 1, i, groups, end);
            case ReferenceItem::Kind::WordEnd:
                // The search start is never a word end, even if a word unit stands just before it.
                return i != m_lineStart && IsWord(i - 1) && !IsWord(i) && MatchFrom(k + 1, i, groups, end);
            case ReferenceItem::Kind::Open:
                // The -1 marks the group as open until its closing bracket writes the end.
                groups[item.group] = {i, -1};
                return MatchFrom(k + 1, i, groups, end);
            case ReferenceItem::Kind::Close:
                groups[item.group].second = i;
                return MatchFrom(k + 1, i, groups, end);
            case ReferenceItem::Kind::Reference: {
                const auto [from, to] = groups[item.group];
                // A group that is still open matches the empty text; the text compares exactly.
                const int32_t length = to < 0 ? 0 : to - from;
                // The length is checked first, so a text that would run past the line fails
                // instead of being compared in part.
                if (i + length > n || m_line.compare(i, length, m_line, from, length) != 0) return false;
                return MatchFrom(k + 1, i + length, groups, end);
            }
        }
        return false;
    }

    const std::vector<ReferenceItem>& m_items;
    const std::string& m_line;
    int32_t m_lineStart;
};

// Builds a pattern and the item list that means the same, side by side, so the reference needs no
// parser that could share a mistake with the engine. A change to one has to be made to the other.
class RandomExpression {
public:
    // Shares the caller's generator by reference. Expressions and lines come from one stream, so
    // one more or one fewer draw changes everything generated afterwards.
    explicit RandomExpression(std::mt19937& random) : m_random(random) {}

    void Build(bool caseSensitive) {
        m_caseSensitive = caseSensitive;
        m_pattern.clear();
        m_items.clear();
        m_groups = 0;
        m_closedGroups = 0;
        if (Chance(5)) Add(u"^", {.kind = ReferenceItem::Kind::LineStart});
        // At least one item is added, so a lone "$" never arises. The engine finds that one behind
        // the last unit, where the reference does not look.
        const int items = 1 + Pick(5);
        for (int k = 0; k < items; ++k) AddItem(true);
        if (Chance(5)) Add(u"$", {.kind = ReferenceItem::Kind::LineEnd});
    }
    const std::u16string& Pattern() const { return m_pattern; }
    const std::vector<ReferenceItem>& Items() const { return m_items; }

private:
    // n is a divisor and must be above zero. The answer lies between 0 and n - 1, so Chance(5)
    // holds about one time in five.
    int Pick(int n) { return static_cast<int>(m_random() % n); }
    bool Chance(int oneIn) { return Pick(oneIn) == 0; }
    void Add(const std::u16string& text, ReferenceItem item) {
        m_pattern += text;
        m_items.push_back(std::move(item));
    }

    // Without case, a letter stands for both of its cases.
    std::string Members(const std::string& letters) const {
        std::string members = letters;
        if (!m_caseSensitive)
            for (char c : letters) members += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return members;
    }

    // Adds one item, or a group with one or two items inside. The inner calls pass false, so
    // groups do not nest, and a group always gets content, because the compiler refuses an empty
    // one. Brackets, word edges and references return before the closure draw, since a closure on
    // them is an error.
    void AddItem(bool groupsAllowed) {
        if (groupsAllowed && m_groups < 2 && Chance(5)) {
            const int group = ++m_groups;
            Add(u"\\(", {.kind = ReferenceItem::Kind::Open, .group = group});
            const int items = 1 + Pick(2);
            for (int k = 0; k < items; ++k) AddItem(false);
            Add(u"\\)", {.kind = ReferenceItem::Kind::Close, .group = group});
            // Set after the closing bracket is added, so that an item inside the group cannot
            // refer to its own group, which would not compile.
            m_closedGroups = group;
            return;
        }
        const bool afterWordStart = !m_items.empty() && m_items.back().kind == ReferenceItem::Kind::WordStart;
        // "\<\>" holds nothing, which the compiler refuses.
        if (Chance(8)) {
            const bool start = afterWordStart || Chance(2);
            Add(start ? u"\\<" : u"\\>",
                {.kind = start ? ReferenceItem::Kind::WordStart : ReferenceItem::Kind::WordEnd});
            return;
        }
        // The first test also keeps Pick from dividing by zero while no group is closed.
        if (m_closedGroups > 0 && Chance(6)) {
            const int group = 1 + Pick(m_closedGroups);
            Add(u"\\" + sifton_test::U16(std::to_string(group)),
                {.kind = ReferenceItem::Kind::Reference, .group = group});
            return;
        }
        static const struct {
            const char* text;
            ReferenceItem::Kind kind;
            const char* letters;
            bool negated;
        } atoms[] = {{"a", ReferenceItem::Kind::Set, "a", false},
                     {"b", ReferenceItem::Kind::Set, "b", false},
                     {"c", ReferenceItem::Kind::Set, "c", false},
                     {".", ReferenceItem::Kind::Any, "", false},
                     {"[ab]", ReferenceItem::Kind::Set, "ab", false},
                     {"[^a]", ReferenceItem::Kind::Set, "a", true},
                     {"[a-b]", ReferenceItem::Kind::Set, "ab", false},
                     {"[^bc]", ReferenceItem::Kind::Set, "bc", true}};
        // The argument has to equal the number of entries in atoms.
        const auto& atom = atoms[Pick(8)];
        Add(sifton_test::U16(atom.text),
            {.kind = atom.kind, .members = Members(atom.letters), .negated = atom.negated});
        // 0 leaves the item single, 1 adds a star and 2 a plus.
        const int closure = Pick(3);
        if (closure == 0) return;
        if (closure == 2) {
            // "+" is the item once more, then its closure.
            m_pattern += u"+";
            m_items.push_back(m_items.back());
        } else {
            m_pattern += u"*";
        }
        // Applies to the last item alone: "a+" becomes a plain "a" followed by a closure of "a",
        // so one unit stays compulsory.
        m_items.back().closure = true;
    }

    std::mt19937& m_random;
    bool m_caseSensitive = true;
    std::u16string m_pattern;
    std::vector<ReferenceItem> m_items;
    int m_groups = 0;
    int m_closedGroups = 0;
};

// The seed is fixed, so a failure comes back on the next run with the same pattern and line. Of
// the 3000 expressions a third is compiled without case, and each is tried on ten lines.
TEST(RegExpDifferential, AgreesWithPlainBacktrackingOnRandomLines) {
    std::mt19937 random(11);
    RandomExpression expression(random);
    for (int round = 0; round < 3000; ++round) {
        const bool caseSensitive = round % 3 != 0;
        expression.Build(caseSensitive);
        CRegExp re(caseSensitive);
        ASSERT_EQ(re.Compile(expression.Pattern()), nullptr) << sifton_test::U8(expression.Pattern());
        for (int lineRound = 0; lineRound < 10; ++lineRound) {
            std::string line;
            // Short lines, and now and then a long one, so that scans of several units at a time run.
            const int length = static_cast<int>(random() % (lineRound % 4 == 3 ? 60 : 13));
            const std::string_view alphabet = caseSensitive ? "abc _" : "abcAB _";
            for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
            // The first five lines are searched from 0 and the rest from a random place, the
            // line's end included, which tests the rules for line and word starts inside a line.
            const auto start = static_cast<int32_t>(lineRound < 5 ? 0 : random() % (line.size() + 1));
            const auto [position, matchLength] = ReferenceMatcher(expression.Items(), line, start).Search();
            const std::u16string units = sifton_test::U16(line);
            ASSERT_EQ(re.Search(units.c_str(), static_cast<int32_t>(units.size()), start), position)
                << "pattern " << sifton_test::U8(expression.Pattern()) << " line \"" << line << "\" from "
                << start;
            ASSERT_EQ(re.GetMatchLength(), matchLength)
                << sifton_test::U8(expression.Pattern()) << " " << line;
        }
    }
}

}  // namespace
