/*
 * Each table row is written to a file in a temporary folder, run through
 * CEncodingDetector::Detect, and compared with the encoding, mark length and NUL flag then read
 * from the same detector. Those getters hold the outcome of the last successful Detect, so the
 * return value has to be looked at before them. The remaining tests call the static helpers
 * directly, with an open descriptor, an encoding number or a single UTF-8 sequence.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "codec/EncodingDetector.h"
#include "tests/support/TempFolder.h"

namespace {

using testsupport::TempFolder;

// The content is a std::string so that zero bytes can be part of it. A plain literal would end at
// its first zero, which is why such rows use Bytes() or std::string(count, '\0').
struct DetectCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    int bomLength;
    int nul;
};

// GoogleTest finds this by argument lookup and prints the row name in a failure message instead of
// a dump of the struct.
void PrintTo(const DetectCase& c, std::ostream* os) {
    *os << c.name;
}

// Taking int lets a row write 0xFF in braces without a narrowing error where char is signed.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

const std::string kPlain = "plain text here";

class DetectTable : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, ClassifiesTheFile) {
    const DetectCase& c = GetParam();
    TempFolder folder;
    CEncodingDetector detector;
    // ASSERT stops here on failure, since the getters below would otherwise be compared with
    // results that no detection produced.
    ASSERT_EQ(detector.Detect(folder.Write("sample", c.bytes).c_str()), 1);
    EXPECT_EQ(detector.GetResult().first, c.encoding);
    EXPECT_EQ(detector.GetResult().second, c.bomLength);
    EXPECT_EQ(detector.ContainsNul(), c.nul);
}

// Several rows differ in one detail. FF FE 00 00 is a UTF-32 mark of 4 bytes, but FF FE 41 00 is a
// UTF-16 mark of 2, so the longer mark has to be tried first. "+/v8-" counts 5 bytes because the
// dash belongs to the mark, "+/v8A" only 4. In Utf8OnlyInLastSixBytes the 19-byte file has its
// two-byte character at offsets 17 and 18 and stays ANSI, while the same character in front gives
// UTF-8. A zero behind 0x1A does not set the NUL flag.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, DetectTable,
    ::testing::Values(
        DetectCase{"Empty", "", ENCODING_UTF16LE, 0, 0}, DetectCase{"OneByte", "A", ENCODING_UTF16LE, 0, 0},
        DetectCase{"Utf16LeMarkOnly", Bytes({0xFF, 0xFE}), ENCODING_UTF16LE, 2, 0},
        DetectCase{"Utf32LeMark", Bytes({0xFF, 0xFE, 0, 0}), ENCODING_UTF32LE, 4, 0},
        DetectCase{"Utf16LeMarkThenText", Bytes({0xFF, 0xFE, 0x41, 0}), ENCODING_UTF16LE, 2, 0},
        DetectCase{"Utf16BeMark", Bytes({0xFE, 0xFF, 0, 0x41}), ENCODING_UTF16BE, 2, 0},
        DetectCase{"Utf8MarkThenIllFormed", Bytes({0xEF, 0xBB, 0xBF, 0xC0, 0x80, 0xFF, 0xFE, 0x41, 0x42}),
                   ENCODING_UTF8, 3, 0},
        DetectCase{"Utf32BeMark", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0, 0x41}), ENCODING_UTF32BE, 4, 0},
        DetectCase{"ScsuMark", Bytes({0x0E, 0xFE, 0xFF, 0x41}), ENCODING_SCSU, 3, 0},
        DetectCase{"Bocu1Mark", Bytes({0xFB, 0xEE, 0x28, 0x41}), ENCODING_BOCU1, 3, 0},
        DetectCase{"Utf7MarkWithDash", "+/v8-abc", ENCODING_UTF7, 5, 0},
        DetectCase{"Utf7MarkWithoutDash", "+/v8Aabc", ENCODING_UTF7, 4, 0},
        DetectCase{"Utf7Mark9", "+/v9abc", ENCODING_UTF7, 4, 0},
        DetectCase{"Utf7MarkPlus", "+/v+abc", ENCODING_UTF7, 4, 0},
        DetectCase{"Utf7MarkSlash", "+/v/abc", ENCODING_UTF7, 4, 0},
        DetectCase{"Utf7ShortIsNoMark", "+/v", ENCODING_ANSI, 0, 0},
        DetectCase{"UtfEbcdicMark", Bytes({0xDD, 0x73, 0x66, 0x73, 0x41}), ENCODING_UTFEBCDIC, 4, 0},
        DetectCase{"OddLengthBigEndian", Bytes({0, 0x41, 0}), ENCODING_UTF16BE, 0, 0},
        DetectCase{"ZerosOnlyAreBinary", std::string(2000, '\0'), ENCODING_ANSI, 0, 1},
        DetectCase{"OneZeroIsBinary", std::string(1, '\0'), ENCODING_ANSI, 0, 1},
        DetectCase{"ZerosThenTextBeyondTheSampleAreBinary", std::string(1024, '\0') + "text", ENCODING_ANSI,
                   0, 1},
        DetectCase{"LittleEndianWithoutMark", Bytes({0x41, 0, 0x42, 0, 0x43, 0}), ENCODING_UTF16LE, 0, 0},
        DetectCase{"SevenBitText", kPlain, ENCODING_ANSI, 0, 0},
        DetectCase{"Utf8AtStart", "\xC3\xA9" + kPlain, ENCODING_UTF8, 0, 0},
        DetectCase{"Utf8OnlyInLastSixBytes", kPlain + "ab\xC3\xA9", ENCODING_ANSI, 0, 0},
        DetectCase{"Utf8FourByte", "\xF0\x9F\x98\x80" + kPlain, ENCODING_UTF8, 0, 0},
        DetectCase{"OverlongIsAnsi", "\xC0\x80" + kPlain, ENCODING_ANSI, 0, 0},
        DetectCase{"SurrogateFormIsAnsi", "\xED\xA0\x80" + kPlain, ENCODING_ANSI, 0, 0},
        DetectCase{"BeyondUnicodeIsAnsi", "\xF4\x90\x80\x80" + kPlain, ENCODING_ANSI, 0, 0},
        DetectCase{"FiveByteFormIsAnsi", "\xF8\x88\x80\x80\x80" + kPlain, ENCODING_ANSI, 0, 0},
        DetectCase{"LoneContinuationIsAnsi", "\x80" + kPlain, ENCODING_ANSI, 0, 0},
        DetectCase{"NulInText", "ab" + std::string(1, '\0') + "cdefgh", ENCODING_ANSI, 0, 1},
        DetectCase{"NulAfterEndOfText", "ab\x1A" + std::string(1, '\0') + "cdefgh", ENCODING_ANSI, 0, 0},
        DetectCase{"NulInUtf8IsNotFlagged", "\xC3\xA9" + std::string(1, '\0') + kPlain, ENCODING_UTF8, 0, 0}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(EncodingDetector, SampleDeliversCrLfAsLfAndStopsAtEndOfText) {
    TempFolder folder;
    std::string crlf;
    // These 2200 raw bytes must yield 1024 line feeds, so the sample limit counts delivered bytes
    // and not bytes read. In the next row a CR goes away only directly before an LF: "b\r\r\n"
    // becomes "b\r\n", and the CR at the very end stays.
    for (int i = 0; i < 1100; ++i) crlf += "\r\n";
    struct Case {
        std::string bytes;
        std::string sample;
    } cases[] = {
        {crlf, std::string(1024, '\n')},
        {"a\rb\r\r\nc\r", "a\rb\r\nc\r"},
        {"abc\x1A"
         "def",
         "abc"},
        {std::string(2000, 'x'), std::string(1024, 'x')},
    };
    for (const Case& c : cases) {
        const std::string file = folder.Write("sample", c.bytes);
        int fd = ::open(file.c_str(), O_RDONLY);
        // The extra byte has room for the terminating zero that is checked at buffer[n] when the
        // sample is full.
        uint8_t buffer[CEncodingDetector::DETECT_SAMPLE_SIZE + 1];
        size_t n = CEncodingDetector::ReadTextSample(fd, buffer);
        ::close(fd);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), n), c.sample);
        EXPECT_EQ(buffer[n], 0);
    }
}

TEST(EncodingDetector, FailedDetectionKeepsTheLastResults) {
    TempFolder folder;
    CEncodingDetector detector;
    ASSERT_EQ(detector.Detect(folder.Write("a", "\xEF\xBB\xBFtext").c_str()), 1);
    EXPECT_EQ(detector.Detect(folder.Path("missing").c_str()), 0);
    EXPECT_EQ(detector.GetResult(), std::make_pair(ENCODING_UTF8, 3));

    ::mkfifo(folder.Path("fifo").c_str(), 0600);
    // A blocking open of a FIFO for reading waits for a writer, and there is none, so this test
    // would hang if Detect opened the path that way.
    EXPECT_EQ(detector.Detect(folder.Path("fifo").c_str()), 0);
    EXPECT_EQ(detector.Detect(folder.Path().c_str()), 0);
    EXPECT_EQ(detector.GetResult(), std::make_pair(ENCODING_UTF8, 3));
}

TEST(EncodingDetector, BomLengthOfAChosenEncoding) {
    EXPECT_EQ(CEncodingDetector::GetBomLength(ENCODING_UTF8), 3);
    EXPECT_EQ(CEncodingDetector::GetBomLength(ENCODING_UTF16LE), 2);
    EXPECT_EQ(CEncodingDetector::GetBomLength(ENCODING_UTF16BE), 2);
    // The loop walks the enumerators by number, so the three encodings above must lie outside this
    // range. ENCODING_UTFEBCDIC gives 0 here although Detect reports 4 for its mark: this call
    // concerns a chosen encoding, not a file's content.
    for (int encoding = ENCODING_ANSI; encoding <= ENCODING_UTFEBCDIC; ++encoding) {
        EXPECT_EQ(CEncodingDetector::GetBomLength(encoding), 0) << encoding;
    }
}

// The rows sit on both sides of each limit. E0 9F 80 would be 0x7C0, which fits in two bytes, and
// E0 A0 80 is U+0800, the first that needs three. ED 9F BF is U+D7FF, directly before the
// surrogates, and F4 8F BF BF is U+10FFFF.
TEST(EncodingDetector, LegalUtf8SequenceBoundaries) {
    struct Case {
        std::string seq;
        bool legal;
    } cases[] = {
        {"\x7F", true},
        {"\x80", false},
        {"\xC1\xBF", false},
        {"\xC2\x80", true},
        {"\xDF\xC0", false},
        {"\xE0\x9F\x80", false},
        {"\xE0\xA0\x80", true},
        {"\xED\x9F\xBF", true},
        {"\xED\xA0\x80", false},
        {"\xEF\xBF\xBF", true},
        {"\xF0\x8F\x80\x80", false},
        {"\xF0\x90\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CEncodingDetector::IsLegalUtf8Sequence(reinterpret_cast<const uint8_t*>(c.seq.data()),
                                                         static_cast<int>(c.seq.size())),
                  c.legal)
            << ::testing::PrintToString(c.seq);
    }
}

}  // namespace
