/*
 * Feeds small line lists to MatchLines and compares the resulting listing as rendered text, and
 * checks HashLine against fixed values and against its formula. Comparison fills both lists and
 * runs the match in its constructor, so a test only has to read the result. Hand-written cases pin
 * down the order and state of the sections, and random rounds then check that the sections of each
 * side still add up to the whole file.
 */
#include "duoscan/LineMatcher.h"

#include "tests/duoscan/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace duoscan {
namespace {

using test::Fill;
using test::LinesWithStates;
using test::RenderListing;

// pool is declared first because left and right are built on it, and since members are destroyed
// in reverse order it also outlives them. item points at the lists inside this object, so a
// Comparison has to stay where it was built.
struct Comparison {
    std::unique_ptr<MemoryPool> pool = MemoryPool::Create();
    LineList left{*pool};
    LineList right{*pool};
    CompareItem item;

    Comparison(const std::vector<std::string>& l, const std::vector<std::string>& r) {
        Fill(left, l);
        Fill(right, r);
        item.left = &left;
        item.right = &right;
        MatchLines(*pool, item);
    }
    std::string Listing() const { return RenderListing(*item.listing, left, right); }
};

TEST(HashLine, GoldenValues) {
    // With P = 6293815 the sum is 97 * 1 * P + 10 * 2 * P * P, cut to 32 bits: 610500055 +
    // 1067598932 = 1678098987, which is 0x6405C22B.
    EXPECT_EQ(HashLine("a\n"), 0x6405C22Bu);
    EXPECT_EQ(HashLine("a\r\n"), 0xDD28B023u);
    // The byte 0xE9 enters the sum as -23, not 233, so this value guards the signed reading of
    // bytes above 0x7F.
    EXPECT_EQ(HashLine("\xE9\n"), 0x37017063u);
    EXPECT_EQ(HashLine(""), 0u);
}

TEST(HashLine, LongTextsFollowTheDefinitionTermByTerm) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    for (size_t length : {1u, 3u, 4u, 5u, 37u, 1024u}) {
        std::string text(length, '\0');
        for (char& c : text) c = static_cast<char>(rng());
        uint32_t expected = 0;
        uint32_t power = 6293815;
        for (size_t i = 0; i < length; ++i) {
            // Going through signed char first extends the sign; the unsigned product and sum then
            // wrap at 32 bits with defined behaviour, which signed arithmetic would not have.
            expected += static_cast<uint32_t>(static_cast<signed char>(text[i])) *
                        static_cast<uint32_t>(i + 1) * power;
            power *= 6293815;
        }
        EXPECT_EQ(HashLine(text.data(), length), expected) << length;
    }
}

struct ListingCase {
    const char* name;
    std::vector<std::string> left;
    std::vector<std::string> right;
    std::string listing;
};

// GoogleTest finds this function through the argument's namespace and shows the case's name in its
// messages instead of the bytes of the struct.
void PrintTo(const ListingCase& c, std::ostream* os) {
    *os << c.name;
}

class ListingCases : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingCases, MergeAsExpected) {
    const ListingCase& c = GetParam();
    EXPECT_EQ(Comparison(c.left, c.right).Listing(), c.listing);
}

// In CrossingBlocks a and b keep their place, and c and d are listed twice: as -> where the right
// file has them and as <- where the left one does. In DuplicateReachedByGrowth d occurs twice on
// the right, so it is not unique there; the one next to u is matched and the other remains as
// right only. The names become part of the test names, so they must be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Matching, ListingCases,
    testing::Values(
        ListingCase{"Identical", {"a\n", "b\n", "a\n"}, {"a\n", "b\n", "a\n"}, "    a\n    b\n    a\n"},
        ListingCase{"RightEmpty", {"a\n", "b\n"}, {}, " <! a\n <! b\n"},
        ListingCase{"LeftEmpty", {}, {"a\n", "b\n"}, " !> a\n !> b\n"},
        ListingCase{
            "ChangedLine", {"a\n", "b\n", "c\n"}, {"a\n", "x\n", "c\n"}, "    a\n <! b\n !> x\n    c\n"},
        ListingCase{"CrossingBlocks",
                    {"a\n", "b\n", "c\n", "d\n"},
                    {"c\n", "d\n", "a\n", "b\n"},
                    " -> c\n -> d\n    a\n    b\n <- c\n <- d\n"},
        ListingCase{"DuplicateReachedByGrowth",
                    {"u\n", "d\n", "v\n"},
                    {"u\n", "d\n", "v\n", "d\n"},
                    "    u\n    d\n    v\n !> d\n"},
        ListingCase{"LineEndsDiffer", {"a\r\n"}, {"a\n"}, " <! a\r\n !> a\n"},
        ListingCase{"LastLineWithoutEnd", {"a\n", "b"}, {"a\n", "c\n"}, "    a\n <! b !> c\n"},
        ListingCase{"RepeatedLinesBetweenAnchors",
                    {"u\n", "x\n", "k\n", "y\n", "k\n", "z\n"},
                    {"u\n", "k\n", "y\n", "w\n", "k\n", "z\n"},
                    "    u\n <! x\n    k\n    y\n !> w\n    k\n    z\n"},
        ListingCase{"TrailingGapsPairUp",
                    {"u\n", "k\n", "a\n", "k\n", "x\n"},
                    {"u\n", "k\n", "b\n", "k\n", "y\n"},
                    "    u\n    k\n <! a\n !> b\n    k\n <! x\n !> y\n"},
        ListingCase{"LeadingGapsPairUp",
                    {"x\n", "k\n", "a\n", "k\n", "u\n"},
                    {"y\n", "k\n", "b\n", "k\n", "u\n"},
                    " <! x\n !> y\n    k\n <! a\n !> b\n    k\n    u\n"}),
    [](const testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// Two different lines are never the same line, even when their hashes are equal: whether they are
// met growing a match from its neighbours or as the one line of their hash in each file.
TEST(Matching, LinesWithCollidingHashesAreDifferent) {
    // If the hash function changed, these texts might no longer collide and the checks below would
    // prove nothing, so the collision is asserted first.
    ASSERT_EQ(HashLine("cubsrcg\n"), HashLine("lfnbsig\n"));
    EXPECT_EQ(Comparison({"cubsrcg\n"}, {"lfnbsig\n"}).Listing(), " <! cubsrcg\n !> lfnbsig\n");
    EXPECT_EQ(Comparison({"u\n", "cubsrcg\n", "v\n"}, {"u\n", "lfnbsig\n", "v\n"}).Listing(),
              "    u\n <! cubsrcg\n !> lfnbsig\n    v\n");
    // No neighbour is equal here, so the match cannot grow into the colliding pair from either
    // side; it can only meet the pair through the shared hash.
    EXPECT_EQ(Comparison({"x\n", "cubsrcg\n", "y\n"}, {"p\n", "lfnbsig\n", "q\n"}).Listing(),
              " <! x\n <! cubsrcg\n <! y\n !> p\n !> lfnbsig\n !> q\n");
}

TEST(Matching, AMissingFileGivesAnEmptyListing) {
    auto pool = MemoryPool::Create();
    LineList left(*pool);
    Fill(left, {"a\n"});
    CompareItem item;
    // right stays unset, which differs from an empty list: RightEmpty above lists the left lines
    // as left only, while here no section is made. The listing object itself must still exist,
    // since First is called on it.
    item.left = &left;
    MatchLines(*pool, item);
    EXPECT_EQ(item.listing->First(), nullptr);
}

// Edits drawn from a small alphabet, so lines repeat, with blocks moved around.
std::vector<std::string> Edit(const std::vector<std::string>& lines, std::mt19937& rng, int alphabet) {
    std::vector<std::string> out = lines;
    const int edits = static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
        // A remainder by zero is undefined, so an empty list uses 0, and the only edit that still
        // acts on it is the insertion.
        const size_t at = out.empty() ? 0 : rng() % out.size();
        switch (rng() % 4) {
            case 0:
                out.insert(out.begin() + at, std::to_string(rng() % alphabet) + "\n");
                break;
            case 1:
                if (!out.empty()) out.erase(out.begin() + at);
                break;
            case 2:
                if (!out.empty()) out[at] = std::to_string(rng() % alphabet) + "\n";
                break;
            default: {
                if (out.size() < 4) break;
                // Ten lines give a length of 1 to 5, and with length 5 a start of 0 to 5, so the
                // block always lies inside the list.
                const size_t length = 1 + rng() % (out.size() / 2);
                const size_t from = rng() % (out.size() - length + 1);
                std::vector<std::string> block(out.begin() + from, out.begin() + from + length);
                out.erase(out.begin() + from, out.begin() + from + length);
                // Drawn after the erase, the target counts positions in the shortened list; the +
                // 1 lets the block land at the very end.
                const size_t to = rng() % (out.size() + 1);
                out.insert(out.begin() + to, block.begin(), block.end());
            }
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l;
    return s;
}

TEST(Matching, ListingSectionsRebuildBothFiles) {
    std::mt19937 rng(11);
    for (int round = 0; round < 500; ++round) {
        // Odd rounds choose among 8 texts, so lines repeat often, and even rounds among 1000, so
        // repeats are rare.
        const int alphabet = round % 2 ? 8 : 1000;
        std::vector<std::string> left;
        for (size_t n = rng() % 40; n > 0; --n) left.push_back(std::to_string(rng() % alphabet) + "\n");
        const std::vector<std::string> right = Edit(left, rng, alphabet);
        Comparison c(left, right);
        SCOPED_TRACE(Join(left) + "----\n" + Join(right));
        // A STATE_SAME section stands once for lines of both files, so it counts towards either
        // rebuild. Joining in listing order also shows that neither file's lines were lost,
        // doubled or reordered.
        EXPECT_EQ(LinesWithStates(*c.item.listing, c.left, c.right,
                                  {STATE_SAME, STATE_LEFT_ONLY, STATE_MOVED_LEFT}),
                  Join(left));
        EXPECT_EQ(LinesWithStates(*c.item.listing, c.left, c.right,
                                  {STATE_SAME, STATE_RIGHT_ONLY, STATE_MOVED_RIGHT}),
                  Join(right));
        // One broken round is enough to look into; without the break up to 500 traces could
        // follow.
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace duoscan
