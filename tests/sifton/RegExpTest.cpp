#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <regex>
#include <thread>

#include "SiftonTestSupport.h"
#include "sifton/LineMatcher.h"
#include "sifton/RegExp.h"

namespace {

using sifton::CRegExp;

struct CompileCase {
    const char* name;
    std::u16string pattern;
    bool caseSensitive;
    const char* error;  // nullptr: compiles
};

class RegExpCompileTable : public ::testing::TestWithParam<CompileCase> {};

TEST_P(RegExpCompileTable, GivesTheErrorText) {
    const CompileCase& c = GetParam();
    CRegExp re(c.caseSensitive);
    const char* error = re.Compile(c.pattern);
    if (!c.error) {
        EXPECT_EQ(error, nullptr) << error;
        EXPECT_TRUE(re.IsCompiled());
    } else {
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, c.error);
        EXPECT_FALSE(re.IsCompiled());
    }
}

std::u16string Repeat(const std::u16string& piece, int count) {
    std::u16string s;
    for (int k = 0; k < count; ++k) s += piece;
    return s;
}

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
    int32_t start;
    int32_t position;
    int32_t length;
};

class RegExpMatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(RegExpMatchTable, FindsPositionAndLength) {
    const MatchCase& c = GetParam();
    CRegExp re(c.caseSensitive);
    ASSERT_EQ(re.Compile(c.pattern), nullptr);
    EXPECT_EQ(re.Search(c.line.c_str(), static_cast<int32_t>(c.line.size()), c.start), c.position);
    EXPECT_EQ(re.GetMatchLength(), c.position < 0 ? -1 : c.length);
}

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

// Every hit of a line as the expression matcher reports it.
std::vector<int32_t> HitColumns(const std::u16string& pattern, const std::u16string& line,
                                const std::atomic<bool>* stop = nullptr) {
    sifton_test::RecordingReceiver receiver;
    sifton::CRegExpLineMatcher matcher(receiver, true, stop);
    EXPECT_EQ(matcher.Compile(pattern), nullptr);
    matcher.MatchLine(u"f", u"ANSI", line.c_str(), static_cast<int32_t>(line.size()), 1);
    std::vector<int32_t> columns;
    for (const auto& hit : receiver.Hits()) columns.push_back(hit.column);
    return columns;
}

TEST(RegExpLineMatcher, EmptyMatchesMoveOnByOne) {
    EXPECT_EQ(HitColumns(u"x*", u"ab"), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(HitColumns(u"^", u"ab"), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(HitColumns(u"$", u"ab\n"), (std::vector<int32_t>{3}));
    EXPECT_EQ(HitColumns(u"^a", u"aab"), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(HitColumns(u"a", u"aa"), (std::vector<int32_t>{0, 1}));
}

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

// Lines that made the engine loop or run away: each must end well within the bound.
TEST(RegExpTermination, PathologicalLinesEndInTime) {
    const std::u16string quotes = u"\"" + std::u16string(8000, u'q') + u"\r\n";
    const std::u16string letters(8190, u'a');
    const struct {
        std::u16string pattern;
        std::u16string line;
    } cases[] = {
        {u"^", letters}, {u"$", letters}, {u"x*", letters}, {u"[^x]*", letters}, {u"\"[^\"]*\"", quotes}};
    for (const auto& c : cases) {
        auto run = std::async(std::launch::async, [&] { return HitColumns(c.pattern, c.line).size(); });
        ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready)
            << sifton_test::U8(c.pattern);
        EXPECT_LE(run.get(), c.line.size() + 1);
    }
}

TEST(RegExpTermination, StopEndsARunawayMatch) {
    std::atomic<bool> stop{false};
    CRegExp re(true);
    ASSERT_EQ(re.Compile(u"a*a*a*a*a*a*a*a*b"), nullptr);
    re.SetStopFlag(&stop);
    const std::u16string line(4000, u'a');
    auto run = std::async(std::launch::async,
                          [&] { return re.Search(line.c_str(), static_cast<int32_t>(line.size()), 0); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto stoppedAt = std::chrono::steady_clock::now();
    stop = true;
    ASSERT_EQ(run.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // Without the stop the match would run for ages; the bound only has to survive a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - stoppedAt, std::chrono::seconds(2));
    EXPECT_EQ(run.get(), -1);
    EXPECT_TRUE(re.WasStopped());
}

// The engine against std::regex (ECMAScript: leftmost, greedy, backtracking) on random ASCII
// lines, over the shared subset: literals, ".", classes, "*", "+", groups, back references, "^", "$".
class RandomExpression {
public:
    explicit RandomExpression(std::mt19937& random) : m_random(random) {}

    void Build() {
        m_ours.clear();
        m_oracle.clear();
        m_groups = 0;
        m_closedGroups = 0;
        if (Chance(5)) Add(u"^", "^");
        const int items = 1 + Pick(4);
        for (int k = 0; k < items; ++k) AddItem(true);
        if (Chance(5)) Add(u"$", "$");
    }
    const std::u16string& Ours() const { return m_ours; }
    const std::string& Oracle() const { return m_oracle; }

private:
    int Pick(int n) { return static_cast<int>(m_random() % n); }
    bool Chance(int oneIn) { return Pick(oneIn) == 0; }
    void Add(const std::u16string& ours, const std::string& oracle) {
        m_ours += ours;
        m_oracle += oracle;
    }

    void AddItem(bool groupsAllowed) {
        if (groupsAllowed && m_groups < 2 && Chance(5)) {
            const int group = ++m_groups;
            Add(u"\\(", "(");
            const int items = 1 + Pick(2);
            for (int k = 0; k < items; ++k) AddItem(false);
            Add(u"\\)", ")");
            m_closedGroups = group;
            return;
        }
        if (m_closedGroups > 0 && Chance(6)) {
            Add(u"\\1", "\\1");
            return;
        }
        static const char* const atoms[] = {"a", "b", "c", ".", "[ab]", "[^a]", "[a-b]", "[^bc]"};
        const std::string atom = atoms[Pick(8)];
        Add(sifton_test::U16(atom), atom);
        const int closure = Pick(4);
        if (closure == 1) Add(u"*", "*");
        if (closure == 2) Add(u"+", "+");
    }

    std::mt19937& m_random;
    std::u16string m_ours;
    std::string m_oracle;
    int m_groups = 0;
    int m_closedGroups = 0;
};

TEST(RegExpDifferential, AgreesWithEcmaScriptOnAsciiLines) {
    std::mt19937 random(11);
    RandomExpression expression(random);
    for (int round = 0; round < 3000; ++round) {
        expression.Build();
        const bool caseSensitive = round % 3 != 0;
        // A back reference compares exactly here, without regard to case there.
        if (!caseSensitive && expression.Oracle().find("\\1") != std::string::npos) continue;
        CRegExp re(caseSensitive);
        ASSERT_EQ(re.Compile(expression.Ours()), nullptr) << sifton_test::U8(expression.Ours());
        auto flags = std::regex::ECMAScript;
        if (!caseSensitive) flags |= std::regex::icase;
        const std::regex oracle(expression.Oracle(), flags);
        for (int lineRound = 0; lineRound < 10; ++lineRound) {
            std::string line;
            const int length = static_cast<int>(random() % 10);
            for (int k = 0; k < length; ++k) line += "abcAB"[random() % (caseSensitive ? 3 : 5)];
            std::smatch found;
            bool expected = std::regex_search(line, found, oracle);
            // Without "^" the engine tries no position after the last unit, where only an empty
            // match could lie.
            if (expected && static_cast<size_t>(found.position(0)) == line.size() &&
                expression.Oracle()[0] != '^')
                expected = false;
            const std::u16string ours = sifton_test::U16(line);
            const int32_t position = re.Search(ours.c_str(), static_cast<int32_t>(ours.size()), 0);
            ASSERT_EQ(position, expected ? found.position(0) : -1)
                << "pattern " << expression.Oracle() << " line \"" << line << "\"";
            if (expected) {
                ASSERT_EQ(re.GetMatchLength(), found.length(0)) << expression.Oracle() << " " << line;
            }
        }
    }
}

}  // namespace
