// The hex text readings shared by the byte search and Hex Goto.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex/HexText.h"

namespace {

// Checks two readers of typed hex text against tables: one gives a 32-bit number, the other a run
// of bytes. The number reader skips a 0x prefix, stops at the first non-digit and keeps the low 32
// bits, so "123456789" gives 0x23456789.
TEST(HexTextTest, NumbersReadHexDigitsUpToTheFirstOtherCharacter) {
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"1a", 0x1A},
        {"1A", 0x1A},
        {"0x1A", 0x1A},
        {"0X1a", 0x1A},
        {"ffffffff", UINT32_MAX},
        {"100000000", 0},
        {"123456789", 0x23456789},
        {"12G4", 0x12},
        {"G1", 0},
        {" 1", 0},
        {"0x", 0},
        {"x1", 0},
        {"DeadBeef", 0xDEADBEEF},
    };
    for (const auto& c : cases) EXPECT_EQ(HexTextToNumber(c.text), c.value) << '"' << c.text << '"';
}

// Blanks do not split pairs, and an unpaired last character is dropped: "ABC" gives only 0xAB.
// Within a pair, reading stops at a non-digit, so "1G" gives 0x01 and "G1" gives 0x00.
TEST(HexTextTest, BytesComeFromPairsOfNonBlankCharacters) {
    const struct {
        const char* text;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"0a 1B ff", {0x0A, 0x1B, 0xFF}},
        {"4D5A", {0x4D, 0x5A}},
        {"4 D 5 A", {0x4D, 0x5A}},
        {"1G", {0x01}},
        {"G1", {0x00}},
        {"A", {}},
        {"ABC", {0xAB}},
        {"", {}},
        {"   ", {}},
        {"zz", {0x00}},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        // The 0xEE filler exposes bytes the reader should have cleared but left alone.
        std::vector<std::uint8_t> out(text.size() + 1, 0xEE);
        const std::size_t count = HexTextToBytes(out.data(), text);
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<long>(count)), c.bytes)
            << '"' << c.text << '"';
        for (std::size_t i = count; i < text.size(); ++i)
            EXPECT_EQ(out[i], 0) << "the rest of the buffer is cleared";
    }
}

}  // namespace
