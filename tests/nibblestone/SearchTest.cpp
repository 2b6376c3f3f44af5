// Byte search of the hex engine: every start, both directions, with and without case, across the
// edges of pieces, cache blocks and search windows.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "EngineTestSupport.h"
#include "nibblestone/ByteSearch.h"

using namespace hextest;
using nibblestone::CBytePattern;
using nibblestone::CHexBuffer;

namespace {

// Adds 32 to the ASCII capitals when case is ignored, so 'A' (65) becomes 'a' (97). Other bytes,
// those from 128 up included, compare as they are.
std::uint8_t Fold(std::uint8_t b, bool matchCase) {
    return !matchCase && b >= 'A' && b <= 'Z' ? static_cast<std::uint8_t>(b + 32) : b;
}

bool MatchesAt(const Bytes& data, std::size_t at, const Bytes& pattern, bool matchCase) {
    // A pattern that would run past the end is no match; testing this first keeps the loop inside
    // the data.
    if (at + pattern.size() > data.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (Fold(data[at + i], matchCase) != Fold(pattern[i], matchCase)) return false;
    }
    return true;
}

// The rule: down finds the first match at or after the start, up the last one before it.
std::optional<std::uint64_t> Expected(const Bytes& data, const Bytes& pattern, bool matchCase,
                                      std::size_t start, bool up) {
    if (up) {
        // The start itself is excluded: from 4 the positions tried are 3, 2, 1 and 0, and from 0
        // there are none. The decrement in the condition keeps the unsigned index from wrapping.
        for (std::size_t at = std::min(start, data.size() + 1); at-- > 0;) {
            if (MatchesAt(data, at, pattern, matchCase)) return at;
        }
        return std::nullopt;
    }
    for (std::size_t at = start; at < data.size(); ++at) {
        if (MatchesAt(data, at, pattern, matchCase)) return at;
    }
    return std::nullopt;
}

// Data over a small alphabet, so that matches are many and sit everywhere, made of many pieces.
Bytes BuildPiecedBuffer(CHexBuffer& buffer, const TempFolder& folder, std::mt19937& random) {
    const std::string alphabet = "abAB";
    Bytes original(300);
    for (auto& b : original) b = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
    std::string error;
    EXPECT_TRUE(buffer.Open(folder.Write("search.bin", original), error)) << error;
    // Every third turn deletes two bytes and the others insert one to four, so the text grows
    // overall while its runs are cut ever finer.
    for (int i = 0; i < 40; ++i) {
        Bytes bytes(1 + random() % 4);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
        const std::uint64_t offset = random() % (buffer.Length() + 1);
        // Taking the offset modulo the length less two keeps both deleted bytes inside the data;
        // the length check keeps that divisor above zero.
        if (i % 3 == 0 && buffer.Length() > 4)
            EXPECT_TRUE(buffer.Erase(offset % (buffer.Length() - 2), 2));
        else
            EXPECT_TRUE(buffer.Insert(offset, bytes.data(), bytes.size()));
    }
    // The edited content is read back once and serves as the plain array that the slow reference
    // search runs over.
    return Contents(buffer);
}

TEST(SearchTest, EveryStartBothWaysAcrossPieceBlockAndWindowEdges) {
    TempFolder folder;
    std::mt19937 random(11);
    // Blocks of five bytes, three of them cached, make even short patterns cross block edges and
    // force blocks out during a search.
    CHexBuffer buffer(5, 3);
    const Bytes data = BuildPiecedBuffer(buffer, folder, random);
    // Guards the setup: with few pieces the test would pass without having crossed many piece
    // edges.
    ASSERT_GT(buffer.PieceCount(), 20u);
    const nibblestone::ByteReader reader = [&](std::uint64_t offset, std::uint8_t* out, std::size_t size) {
        return buffer.Read(offset, out, size);
    };
    // "aBaBa" and "Abab" repeat within themselves, so matches can overlap; a search that skipped a
    // whole pattern after a partial match would miss some.
    for (const std::string text : {"a", "bA", "abb", "aBaBa", "Abab"}) {
        const Bytes pattern = FromText(text);
        for (const bool matchCase : {true, false}) {
            const CBytePattern compiled(pattern.data(), pattern.size(), matchCase);
            // A window of 1 is shorter than most of the patterns, 13 and 64 put window edges
            // inside the data, and 4096 takes it all at once.
            for (const std::size_t window :
                 {std::size_t{1}, std::size_t{13}, std::size_t{64}, std::size_t{4096}}) {
                const nibblestone::StreamSearch stream{data.size(), window};
                // The starts run to one past the end of the data, where a forward search has to
                // find nothing and a backward one still covers everything.
                for (std::size_t start = 0; start <= data.size() + 1; ++start) {
                    for (const bool up : {false, true}) {
                        const auto found = up ? nibblestone::FindBackward(compiled, reader, stream, start)
                                              : nibblestone::FindForward(compiled, reader, stream, start);
                        ASSERT_EQ(found, Expected(data, pattern, matchCase, start, up))
                            << text << " case " << matchCase << " window " << window << " start " << start
                            << " up " << up;
                    }
                }
            }
        }
    }
}

TEST(SearchTest, BufferFindUsesTheSameRule) {
    TempFolder folder;
    CHexBuffer buffer;
    // Matches lie at 0 and 4, and in lower case at 8, in ten bytes of data.
    OpenOn(buffer, folder, FromText("MZ..MZ..mz"), "a.bin");
    const Bytes mz = FromText("MZ");
    const CBytePattern exact(mz.data(), mz.size(), true);
    const CBytePattern anyCase(mz.data(), mz.size(), false);
    EXPECT_EQ(buffer.Find(exact, 0, false), 0u);
    EXPECT_EQ(buffer.Find(exact, 1, false), 4u);
    EXPECT_EQ(buffer.Find(exact, 5, false), std::nullopt);
    EXPECT_EQ(buffer.Find(anyCase, 5, false), 8u);
    // From the end the nearest candidate is the lower-case one at 8, which an exact search passes
    // over.
    EXPECT_EQ(buffer.Find(exact, 10, true), 4u);
    // The match at 4 starts at the start position and not before it, so the answer is the one at
    // 0.
    EXPECT_EQ(buffer.Find(exact, 4, true), 0u);
    EXPECT_EQ(buffer.Find(exact, 0, true), std::nullopt);
}

TEST(SearchTest, EmptyPatternsAndPatternsLongerThanTheDataFindNothing) {
    TempFolder folder;
    CHexBuffer buffer;
    OpenOn(buffer, folder, FromText("abc"), "a.bin");
    const Bytes longer = FromText("abcd");
    for (const bool up : {false, true}) {
        // Each direction starts where it has the whole text ahead of it, so the lack of a match is
        // due to the pattern and not to the start.
        EXPECT_EQ(buffer.Find(CBytePattern(longer.data(), longer.size(), true), up ? 3 : 0, up),
                  std::nullopt);
        EXPECT_EQ(buffer.Find(CBytePattern(nullptr, 0, true), up ? 3 : 0, up), std::nullopt);
    }
    // A buffer that never opened a file has length 0 and must be searchable too.
    CHexBuffer empty;
    const Bytes a = FromText("a");
    EXPECT_EQ(empty.Find(CBytePattern(a.data(), a.size(), true), 0, false), std::nullopt);
}

}  // namespace
