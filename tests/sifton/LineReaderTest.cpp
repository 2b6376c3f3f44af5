/*
 * Checks how CLineReader cuts a stream of bytes or UTF-16 units into numbered pieces, across
 * different sizes of its block and of the reads below it. A MemorySource supplies the text in
 * short reads, ReadLines or ReadUnits drains a reader and copies the pieces out, and most checks
 * compare those copies. A line feed ends a piece and stays in it, and a piece holds at most 8192
 * bytes or units. A random test holds prefiltered reading against full reading of the same text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "sifton/BytePrefilter.h"
#include "sifton/LineReader.h"
#include "sifton/UnitSource.h"

namespace {

using sifton::CBytePrefilter;
using sifton::CLineReader;
using sifton::LinePiece;

// Bytes from memory, at most chunk bytes a read, as a file that delivers short reads.
class MemorySource final : public sifton::CUnitSource<uint8_t> {
public:
    MemorySource(std::string bytes, size_t chunk) : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    // Hands out the least of the room offered, the chunk and what is left: 10 bytes with a chunk
    // of 4 come as 4, 4, 2 and then 0, which marks the end. A chunk of 0 would therefore end the
    // text at once.
    size_t Fill(uint8_t* destination, size_t max) override {
        const size_t count = std::min({max, m_chunk, m_bytes.size() - m_pos});
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos), count, destination);
        m_pos += count;
        return count;
    }

private:
    std::string m_bytes;
    size_t m_chunk;
    size_t m_pos = 0;
};

struct Line {
    std::string text;
    int64_t number;
    bool operator==(const Line&) const = default;
};

std::vector<Line> ReadLines(const std::string& bytes, size_t blockSize, size_t chunk,
                            const CBytePrefilter* filter = nullptr) {
    MemorySource source(bytes, chunk);
    CLineReader<uint8_t> reader(blockSize);
    reader.Start(source, nullptr);
    std::vector<Line> lines;
    LinePiece<uint8_t> piece;
    while (reader.Next(piece, filter))
        lines.push_back(
            {std::string(reinterpret_cast<const char*>(piece.data), piece.length), piece.lineNumber});
    return lines;
}

TEST(ByteLineReader, KeepsLineEndsAndHandsOutTheLastLineAsItIs) {
    EXPECT_EQ(ReadLines("abc\r\nde\n\nxyz", 64, 64),
              (std::vector<Line>{{"abc\r\n", 1}, {"de\n", 2}, {"\n", 3}, {"xyz", 4}}));
    EXPECT_TRUE(ReadLines("", 64, 64).empty());
}

TEST(ByteLineReader, LineStraddlingARefillComesOutWhole) {
    const std::string text = "first line\nsecond line that crosses\nthird\n";
    // The second line is 25 bytes and the block 8, so the reader has to join several refills to
    // give it whole.
    for (size_t chunk : {1, 3, 7, 16}) {
        EXPECT_EQ(ReadLines(text, 8, chunk),
                  (std::vector<Line>{{"first line\n", 1}, {"second line that crosses\n", 2}, {"third\n", 3}}))
            << "chunk " << chunk;
    }
}

// 20000 bytes and the line feed make pieces of 8192, 8192 and 3617. They take the numbers 1 to 3,
// so the line after them is number 4, not 2.
TEST(ByteLineReader, LongLinesComeInPiecesThatCountAsLines) {
    const std::string text = std::string(20000, 'x') + "\nnext\n";
    const std::vector<Line> lines = ReadLines(text, 4096, 4096);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text.size(), 8192u);
    EXPECT_EQ(lines[1].text.size(), 8192u);
    EXPECT_EQ(lines[2].text, std::string(3616, 'x') + "\n");
    EXPECT_EQ(lines[3], (Line{"next\n", 4}));
    // A line of exactly 8192 bytes with its line feed is one piece.
    EXPECT_EQ(ReadLines(std::string(8191, 'y') + "\nz", 128 * 1024, 999).size(), 2u);
}

TEST(ByteLineReader, TurnsNulBytesIntoFullStops) {
    EXPECT_EQ(ReadLines(std::string("a\0b\n", 4), 64, 64), (std::vector<Line>{{"a.b\n", 1}}));
}

// With a prefilter the reader must hand out exactly the pieces of a full reading that hold a
// place of the filter, with the same numbers: every piece that holds a needle, none that the
// full reading does not give.
TEST(ByteLineReader, PrefilteredReadingAgreesWithFullReading) {
    // The fixed seed repeats the same rounds in each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(3);
    const std::string alphabet[] = {"a", "b", "A", "\n", "\r\n", std::string(1, '\0'), "\xC3\xA9", ".", "ab"};
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        const int parts = static_cast<int>(random() % 400);
        for (int k = 0; k < parts; ++k) {
            // Runs of 8192 to 17191 bytes, at about one part in 50, bring in lines that the length
            // limit cuts.
            if (random() % 50 == 0) text += std::string(8192 + random() % 9000, 'a');
            text += alphabet[random() % std::size(alphabet)];
        }
        // The needle has one to three bytes. A full stop may be among them, and the reader turns
        // zero bytes into full stops, so the filter has to find it where the source holds a zero.
        std::vector<CBytePrefilter::NeedleByte> needle;
        const bool fold = random() % 2;
        for (int k = static_cast<int>(1 + random() % 3); k > 0; --k)
            needle.push_back({static_cast<uint8_t>("ab.A"[random() % 4]), fold});
        const CBytePrefilter filter(needle, random() % 3 == 0);
        const size_t block = 16 + random() % 20000;
        const size_t chunk = 1 + random() % 30000;

        const std::vector<Line> all = ReadLines(text, block, chunk);
        const std::vector<Line> filtered = ReadLines(text, block, chunk, &filter);
        std::vector<Line> expected;
        for (const Line& line : all) {
            const auto* data = reinterpret_cast<const uint8_t*>(line.text.data());
            // A result below the length means that the piece, with its zero bytes already
            // converted, holds a place.
            if (filter.Find(data, 0, line.text.size()) < line.text.size()) expected.push_back(line);
        }
        // A filtered piece may also be one whose place only begins in it; it must still be a piece.
        for (const Line& line : filtered)
            ASSERT_NE(std::find(all.begin(), all.end(), line), all.end()) << "round " << round;
        // Equality of Line covers the number too, so lines that the filter skips must still be
        // counted.
        for (const Line& line : expected)
            ASSERT_NE(std::find(filtered.begin(), filtered.end(), line), filtered.end())
                << "round " << round << " line " << line.number;
    }
}

TEST(ByteLineReader, StopEndsTheText) {
    // Set before the first Next, so nothing may come out although 1 MiB of text is waiting.
    std::atomic<bool> stop{true};
    MemorySource source(std::string(1 << 20, 'a'), 1 << 20);
    CLineReader<uint8_t> reader(4096);
    reader.Start(source, &stop);
    LinePiece<uint8_t> piece;
    EXPECT_FALSE(reader.Next(piece));
}

// Puts each piece in square brackets, so the result shows where the reader cut as well as what it
// read.
std::u16string ReadUnits(const std::string& bytes, bool swap, size_t chunk) {
    MemorySource source(bytes, chunk);
    sifton::CUtf16Source units(source, swap);
    CLineReader<char16_t> reader(16);
    reader.Start(units, nullptr);
    std::u16string text;
    LinePiece<char16_t> piece;
    while (reader.Next(piece)) text += u"[" + std::u16string(piece.data, piece.length) + u"]";
    return text;
}

TEST(UnitLineReader, ReadsLittleAndBigEndianUnitsAcrossOddReads) {
    const std::string little("a\0b\0\n\0c\0", 8);
    const std::string big("\0a\0b\0\n\0c", 8);
    // Odd chunks split units between reads: with a chunk of 1, the two bytes of a unit arrive in
    // different calls of Fill and have to be joined again.
    for (size_t chunk : {1, 3, 5, 64}) {
        EXPECT_EQ(ReadUnits(little, false, chunk), u"[ab\n][c]") << chunk;
        EXPECT_EQ(ReadUnits(big, true, chunk), u"[ab\n][c]") << chunk;
    }
    // An odd last byte of the file is never used.
    EXPECT_EQ(ReadUnits(std::string("a\0b", 3), false, 64), u"[a]");
    EXPECT_EQ(ReadUnits(std::string("a", 1), false, 64), u"");
}

// The limit counts units and not bytes: 9000 units, or 18000 bytes, give one piece of 8192 and one
// of 808. The second ends with the text, without a line feed, and still gets its own number.
TEST(UnitLineReader, CutsLongLinesIntoPiecesOfUnits) {
    std::string bytes;
    for (int k = 0; k < 9000; ++k) bytes += std::string("x\0", 2);
    MemorySource source(bytes, 5000);
    sifton::CUtf16Source units(source, false);
    CLineReader<char16_t> reader(1000);
    reader.Start(units, nullptr);
    LinePiece<char16_t> piece;
    ASSERT_TRUE(reader.Next(piece));
    EXPECT_EQ(piece.length, 8192u);
    ASSERT_TRUE(reader.Next(piece));
    EXPECT_EQ(piece.length, 808u);
    EXPECT_EQ(piece.lineNumber, 2);
    EXPECT_FALSE(reader.Next(piece));
}

}  // namespace
